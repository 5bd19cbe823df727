// ecc200: Data Matrix ECC 200 reading in WebAssembly, for Node and browsers.
// The binary (ecc200.wasm) lies beside this file and is loaded from there:
// nothing is downloaded from elsewhere.
import createEcc200Module from './ecc200_wasm.mjs';
import {settingsOf, SETTING_COUNT} from './options.js';
import {inputOf} from './input.js';
import {ReadError} from './errors.js';
import {threads} from './build_info.js';

export {ReadError};

export {EFFORTS, SIZES, STRATEGIES, QUALITY_METHODS} from './options.js';

// The statuses of the C API, by their code.
export const STATUSES = ['decoded', 'no symbol', 'time limit', 'cannot load', 'out of memory',
                         'invalid argument', 'too large'];
// Statuses that are answers; the others reject the read.
const ANSWERS = new Set(['decoded', 'no symbol', 'time limit']);

const PAGE = 65536;
const INITIAL_MEMORY = 16 * 1024 * 1024;  // the build's initial heap

const isNode = typeof process === 'object' && process.versions != null && process.versions.node != null;

async function loadBinary() {
  const url = new URL('./ecc200.wasm', import.meta.url);
  if (isNode && url.protocol === 'file:') {
    const {readFile} = await import('node:fs/promises');
    return new Uint8Array(await readFile(url));
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`ecc200: cannot fetch ${url}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

let binaryPromise = null;
function binary() {
  if (binaryPromise === null) binaryPromise = loadBinary().catch((e) => { binaryPromise = null; throw e; });
  return binaryPromise;
}

function abortError(signal) {
  if (signal.reason instanceof Error) return signal.reason;
  return new DOMException('The read was aborted', 'AbortError');
}

function bytesFromHex(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(i * 2, 2), 16);
  return bytes;
}

function resultOf(json) {
  const parsed = JSON.parse(json);
  for (const symbol of parsed.symbols) {
    symbol.bytes = bytesFromHex(symbol.hex);
    delete symbol.hex;
  }
  return {status: parsed.status, symbols: parsed.symbols};
}

// A reader with its own WebAssembly instance. memoryLimit (bytes, at least
// 16 MiB) caps its memory: a read that needs more gives 'out of memory'.
export async function createReader({memoryLimit} = {}) {
  const maximum = memoryLimit === undefined ? 32768 : Math.floor(memoryLimit / PAGE);
  if (!Number.isFinite(maximum) || maximum < INITIAL_MEMORY / PAGE || maximum > 32768)
    throw new ReadError('invalid argument', `memoryLimit must be 16 MiB to 2 GiB, not ${memoryLimit}`);
  const wasmBinary = await binary();
  let module = null;
  const here = (name) => new URL(name, import.meta.url).href;
  const instantiate = () => createEcc200Module({
    wasmBinary,
    // A threaded build shares its memory with its workers, which load the
    // plain script beside this module (ecc200.js, ecc200.worker.js).
    wasmMemory: new WebAssembly.Memory({initial: INITIAL_MEMORY / PAGE, maximum, shared: threads > 0}),
    ...(threads > 0 ? {mainScriptUrlOrBlob: here('./ecc200.js'), locateFile: here} : {}),
    print: () => {},
    printErr: () => {},
  });
  module = await instantiate();
  let queue = Promise.resolve();

  function call(input, settings) {
    const m = module;
    const settingsPtr = m._malloc(SETTING_COUNT * 4);
    const dataPtr = settingsPtr === 0 ? 0 : m._malloc(input.bytes.length);
    let jsonPtr = 0;
    try {
      if (dataPtr === 0) throw new ReadError('out of memory', `${input.bytes.length} bytes of input`);
      m.HEAP32.set(settings, settingsPtr >> 2);
      m.HEAPU8.set(input.bytes, dataPtr);
      jsonPtr = input.kind === 'pixels'
        ? m._ecc200js_read_pixels(dataPtr, input.width, input.height, input.channels, settingsPtr)
        : m._ecc200js_read_picture(dataPtr, input.bytes.length, settingsPtr);
      if (jsonPtr === 0) throw new ReadError('out of memory', 'the result');
      return resultOf(m.UTF8ToString(jsonPtr));
    } finally {
      if (jsonPtr !== 0) m._ecc200js_free(jsonPtr);
      if (dataPtr !== 0) m._free(dataPtr);
      if (settingsPtr !== 0) m._free(settingsPtr);
    }
  }

  async function readNow(input, options) {
    const signal = options.signal;
    if (signal && signal.aborted) throw abortError(signal);
    const settings = settingsOf(options);
    const prepared = await inputOf(input);
    if (signal && signal.aborted) throw abortError(signal);
    let result;
    try {
      result = call(prepared, settings);
    } catch (error) {
      if (error instanceof ReadError) throw error;
      // A trap leaves the instance unusable: the next read gets a new one.
      module = await instantiate();
      throw new ReadError('out of memory', String(error && error.message ? error.message : error));
    }
    if (signal && signal.aborted) throw abortError(signal);
    if (!ANSWERS.has(result.status)) throw new ReadError(result.status, detailOf(result.status, prepared));
    return result;
  }

  return {
    // One read at a time per instance; later calls wait their turn.
    read(input, options = {}) {
      const next = queue.then(() => readNow(input, options || {}));
      queue = next.catch(() => {});
      return next;
    },
  };
}

function detailOf(status, input) {
  if (input.kind === 'pixels') return `${input.width} x ${input.height} pixels`;
  switch (status) {
    case 'cannot load': return `${input.bytes.length} bytes that are not a whole PNG, JPEG, GIF or BMP picture`;
    case 'too large': return 'the picture\'s header announces more pixels than maxPixels';
    default: return `a picture of ${input.bytes.length} bytes`;
  }
}

let sharedReader = null;

// Reads the symbols of a picture: pixels ({data, width, height} or
// ImageData, RGBA or grey) or the bytes of a PNG, JPEG, GIF or BMP file.
// Resolves to {status, symbols}; rejects with a ReadError for bad input.
export function read(input, options = {}) {
  if (sharedReader === null) sharedReader = createReader().catch((e) => { sharedReader = null; throw e; });
  return sharedReader.then((reader) => reader.read(input, options));
}
