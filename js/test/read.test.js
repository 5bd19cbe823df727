// The package reads what the native command-line reader reads: the same
// symbols, texts and corners, from picture files and from pixels.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {ecc200, zintFile, zintMatrix, greyPicture, rgbaOf, bmpFile, nativeRead, fileBytes,
        assertSameSymbols} from './support.js';

const files = [
  ['a PNG', 'hello.png', 'Hello from the package', ['--scale=3']],
  ['a rotated GIF', 'turned.gif', 'Turned a quarter', ['--scale=4', '--rotate=90']],
  ['a BMP upside down', 'upside.bmp', 'Upside down 12345', ['--scale=3', '--rotate=180']],
  ['a rectangle', 'rect.png', 'RECT 42', ['--scale=4', '--vers=27']],
  ['a DMRE rectangle', 'dmre.png', 'Rectangular extended', ['--scale=3', '--dmre', '--vers=31']],
  ['a larger square', 'large.png', 'x'.repeat(300), ['--scale=2']],
  ['UTF-8 by ECI', 'eci.png', 'Grüße, Ελλάδα', ['--scale=3', '--eci=26']],
  ['a PNG with half-transparent modules on a clear ground', 'alpha.png', 'Composited on white',
   ['--scale=3', '--bg=ffffff00', '--fg=20104099']],
];

for (const [what, name, data, extra] of files) {
  test(`${what} reads as the native reader reads it`, async () => {
    const file = zintFile(name, data, extra);
    const native = nativeRead(file);
    assert.equal(native.status, 'decoded');
    const ours = await ecc200.read(fileBytes(file), {maxSymbols: 0});
    assertSameSymbols(ours, native);
    assert.equal(ours.symbols[0].text, data);
  });
}

const pictures = [
  ['grey pixels', (p) => p],
  ['RGBA pixels in colour', rgbaOf],
];

for (const [what, convert] of pictures) {
  test(`${what} with two symbols read as the native reader reads their BMP`, async () => {
    const picture = convert(greyPicture(400, 220, [
      {matrix: zintMatrix('Left symbol'), x: 30, y: 40, module: 6},
      {matrix: zintMatrix('Right one, lower', ['--square']), x: 230, y: 70, module: 5},
    ]));
    const native = nativeRead(bmpFile(`two-${picture.data.length}.bmp`, picture));
    assert.equal(native.symbols.length, 2);
    const ours = await ecc200.read(picture, {maxSymbols: 0});
    assertSameSymbols(ours, native);
    assert.deepEqual(ours.symbols.map((s) => s.text).sort(), ['Left symbol', 'Right one, lower']);
  });
}

test('an ImageData-like object with its Uint8ClampedArray reads', async () => {
  const picture = rgbaOf(greyPicture(120, 120, [{matrix: zintMatrix('clamped'), x: 20, y: 20, module: 5}]));
  const result = await ecc200.read({data: picture.data, width: 120, height: 120});
  assert.equal(result.status, 'decoded');
  assert.equal(result.symbols[0].text, 'clamped');
  assert.ok(result.symbols[0].bytes instanceof Uint8Array);
  assert.deepEqual([...result.symbols[0].bytes], [...Buffer.from('clamped')]);
});

test('a picture without a symbol resolves with no symbols', async () => {
  const blank = greyPicture(200, 150, []);
  const result = await ecc200.read(blank);
  assert.equal(result.status, 'no symbol');
  assert.deepEqual(result.symbols, []);
});
