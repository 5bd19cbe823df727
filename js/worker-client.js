// Reading off the page's main thread: a ReaderWorker runs the reader in a
// module worker (worker.js). An AbortSignal ends a read at once by ending
// the worker; the next read starts a new one.
import {ReadError} from './errors.js';

export class ReaderWorker {
  constructor(url = new URL('./worker.js', import.meta.url)) {
    this.url = url;
    this.worker = null;
    this.pending = new Map();
    this.nextId = 1;
  }

  start() {
    if (this.worker !== null) return this.worker;
    this.worker = new Worker(this.url, {type: 'module'});
    this.worker.onmessage = (event) => {
      const {id, result, error} = event.data;
      const waiting = this.pending.get(id);
      if (!waiting) return;
      this.pending.delete(id);
      if (error) {
        waiting.reject(error.status ? new ReadError(error.status, error.message.replace(/^ecc200: [^:]*: ?/, ''))
                                    : Object.assign(new Error(error.message), {name: error.name}));
      } else {
        waiting.resolve(result);
      }
    };
    this.worker.onerror = (event) => this.fail(new Error(`ecc200 worker: ${event.message || 'failed'}`));
    return this.worker;
  }

  // Reads as index.js's read() does. Pixels are copied to the worker, or
  // moved with transfer: true (the caller's buffer is then empty).
  read(input, {signal, transfer = false, ...options} = {}) {
    if (signal && signal.aborted) return Promise.reject(signal.reason);
    const id = this.nextId++;
    const worker = this.start();
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      if (signal) {
        signal.addEventListener('abort', () => {
          if (!this.pending.has(id)) return;
          // The read is synchronous inside the worker: ending it is the only
          // way to stop it. Other reads in flight end with it.
          this.fail(signal.reason);
        }, {once: true});
      }
      const buffers = transfer && input && input.data && input.data.buffer ? [input.data.buffer] : [];
      worker.postMessage({id, input, options}, buffers);
    });
  }

  // Rejects every read in flight with reason and ends the worker.
  fail(reason) {
    if (this.worker !== null) this.worker.terminate();
    this.worker = null;
    const waiting = [...this.pending.values()];
    this.pending.clear();
    for (const w of waiting) w.reject(reason);
  }

  terminate() {
    this.fail(new DOMException('The reader worker was ended', 'AbortError'));
  }
}
