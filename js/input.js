// What read() accepts: pixels (ImageData or {data, width, height}, RGBA or
// grey) or an encoded picture (bytes of a PNG, JPEG, GIF or BMP file).

import {invalidArgument} from './errors.js';


function bytesOf(data) {
  if (data instanceof Uint8Array || data instanceof Uint8ClampedArray)
    return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  return null;
}

// {kind: 'pixels', bytes, width, height, channels} or {kind: 'picture', bytes}.
export async function inputOf(input) {
  if (input === null || input === undefined) throw invalidArgument('no input');
  if (typeof Blob !== 'undefined' && input instanceof Blob)
    return {kind: 'picture', bytes: new Uint8Array(await input.arrayBuffer())};
  const encoded = bytesOf(input);
  if (encoded !== null) {
    if (encoded.length === 0) throw invalidArgument('an empty picture');
    return {kind: 'picture', bytes: encoded};
  }
  if (typeof input !== 'object' || !('data' in input)) throw invalidArgument('expected pixels {data, width, height} or picture bytes');
  const {width, height} = input;
  if (!Number.isInteger(width) || !Number.isInteger(height) || width < 1 || height < 1)
    throw invalidArgument(`width and height must be positive integers, not ${width} x ${height}`);
  const bytes = bytesOf(input.data);
  if (bytes === null) throw invalidArgument('pixel data must be a Uint8Array, Uint8ClampedArray or ArrayBuffer');
  const pixels = width * height;
  const channels = input.channels !== undefined ? input.channels : bytes.length / pixels;
  if (channels !== 1 && channels !== 4)
    throw invalidArgument(`${bytes.length} bytes are neither grey nor RGBA pixels for ${width} x ${height}`);
  if (bytes.length !== pixels * channels)
    throw invalidArgument(`${bytes.length} bytes for ${width} x ${height} pixels of ${channels} channels`);
  return {kind: 'pixels', bytes, width, height, channels};
}
