// What the package's tests share: the built package, the native command-line
// reader to compare with, symbols made by zint, pictures rendered from their
// module matrices, and 24-bit BMP files of those pictures for the native side.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import assert from 'node:assert/strict';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
export const packageDir = process.env.ECC200_JS_PACKAGE || path.join(root, 'build-wasm', 'js');
export const nativeCli = process.env.ECC200_CLI || path.join(root, 'build', 'ecc200');

export const ecc200 = await import(pathToFileURL(path.join(packageDir, 'index.js')).href);

export const scratch = mkdtempSync(path.join(tmpdir(), 'ecc200-js-'));

// A zint picture file of a Data Matrix symbol; extra are more zint options.
export function zintFile(name, data, extra = []) {
  const file = path.join(scratch, name);
  const type = path.extname(name).slice(1);
  execFileSync('zint', ['-b', '71', `--filetype=${type}`, '-o', file, '-d', data, ...extra]);
  return file;
}

// The module matrix zint makes for data: rows of booleans, true = dark.
export function zintMatrix(data, extra = []) {
  const dump = execFileSync('zint', ['-b', '71', '--dump', '-d', data, ...extra], {encoding: 'utf8'});
  const bits = dump.trim().split('\n').map((line) =>
    [...line.replace(/\s/g, '')].flatMap((hex) => {
      const v = parseInt(hex, 16);
      return [8, 4, 2, 1].map((b) => (v & b) !== 0);
    }));
  // The top row alternates dark and light and ends light: its last dark
  // module is one before the last column.
  const columns = bits[0].lastIndexOf(true) + 2;
  return bits.map((row) => row.slice(0, columns));
}

// A grey picture of width x height, white, with each matrix drawn at its
// place {matrix, x, y, module} (pixels per module).
export function greyPicture(width, height, symbols) {
  const data = new Uint8Array(width * height).fill(255);
  for (const {matrix, x, y, module} of symbols) {
    matrix.forEach((row, r) => row.forEach((dark, c) => {
      if (!dark) return;
      for (let dy = 0; dy < module; ++dy)
        data.fill(0, (y + r * module + dy) * width + x + c * module, (y + r * module + dy) * width + x + (c + 1) * module);
    }));
  }
  return {data, width, height};
}

// The same picture as RGBA in two colours, dark blue on light yellow.
export function rgbaOf({data, width, height}) {
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < data.length; ++i) {
    const dark = data[i] < 128;
    rgba.set(dark ? [20, 30, 120, 255] : [250, 240, 200, 255], i * 4);
  }
  return {data: rgba, width, height};
}

// A 24-bit bottom-up BMP file of an RGBA or grey picture.
export function bmpFile(name, {data, width, height}) {
  const channels = data.length / (width * height);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const file = Buffer.alloc(54 + stride * height);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.writeUInt32LE(stride * height, 34);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * channels;
      const rgb = channels === 1 ? [data[i], data[i], data[i]] : [data[i], data[i + 1], data[i + 2]];
      const at = 54 + (height - 1 - y) * stride + x * 3;
      file[at] = rgb[2];
      file[at + 1] = rgb[1];
      file[at + 2] = rgb[0];
    }
  }
  const out = path.join(scratch, name);
  writeFileSync(out, file);
  return out;
}

// The native reader's JSON for a file (one thread, every symbol unless told).
export function nativeRead(file, args = ['--all']) {
  const out = execFileSync(nativeCli, ['-j', '--threads', '1', ...args, file], {encoding: 'utf8'});
  return JSON.parse(out.split('\n')[0]);
}

export function fileBytes(file) {
  return new Uint8Array(readFileSync(file));
}

const hexOf = (bytes) => Buffer.from(bytes).toString('hex');

// Asserts that the package's symbols are the native reader's: the same
// texts, bytes, sizes and content, and corners within the native JSON's
// three decimals.
export function assertSameSymbols(ours, native) {
  assert.equal(ours.status, native.status);
  assert.equal(ours.symbols.length, native.symbols.length);
  ours.symbols.forEach((s, k) => {
    const n = native.symbols[k];
    assert.equal(s.text, n.text);
    assert.equal(hexOf(s.bytes), n.hex);
    assert.equal(s.length, n.length);
    assert.deepEqual([s.rows, s.columns], [n.rows, n.columns]);
    assert.equal(s.symbologyIdentifier, n.symbology_identifier);
    assert.equal(s.gs1, n.gs1);
    assert.equal(s.mirrored, n.mirrored);
    assert.equal(s.errorsCorrected, n.errors_corrected);
    assert.equal(s.textEncoding, n.text_encoding);
    s.corners.forEach(([x, y], c) => {
      assert.ok(Math.abs(x - n.corners[c][0]) <= 0.0006 && Math.abs(y - n.corners[c][1]) <= 0.0006,
                `corner ${c}: ${x},${y} against ${n.corners[c]}`);
    });
  });
}
