// The reader in a Web Worker (a module worker): each message {id, input,
// options} is read and answered {id, result} or {id, error: {name, message,
// status}}. Use it through worker-client.js.
import {read} from './index.js';

self.onmessage = async (event) => {
  const {id, input, options} = event.data;
  try {
    const result = await read(input, options);
    self.postMessage({id, result}, result.symbols.map((s) => s.bytes.buffer));
  } catch (error) {
    self.postMessage({id, error: {name: error.name, message: error.message, status: error.status}});
  }
};
