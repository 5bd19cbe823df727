import type {Input, ReadOptions, ReadResult} from './index.js';

/** The reader in a module worker, off the page's main thread. */
export class ReaderWorker {
  constructor(url?: URL | string);
  /** As read(); signal ends the worker at once. transfer moves the pixels' buffer. */
  read(input: Input, options?: ReadOptions & {transfer?: boolean}): Promise<ReadResult>;
  terminate(): void;
}
