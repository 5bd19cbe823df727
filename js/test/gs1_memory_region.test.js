// GS1 data, a memory cap, the region of interest and the number of symbols.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {ecc200, zintFile, zintMatrix, greyPicture, nativeRead, fileBytes, assertSameSymbols} from './support.js';

test('a GS1 symbol gives its elements and verdict as the native reader does', async () => {
  const file = zintFile('gs1.png', '[01]09521234543213[17]261231[10]ABC123', ['--gs1', '--scale=3']);
  const native = nativeRead(file);
  const ours = await ecc200.read(fileBytes(file));
  assertSameSymbols(ours, native);
  const gs1 = ours.symbols[0].gs1Data;
  const expected = native.symbols[0].gs1_data;
  assert.equal(ours.symbols[0].symbologyIdentifier, ']d2');
  assert.equal(gs1.valid, true);
  assert.equal(gs1.bracketed, '(01)09521234543213(17)261231(10)ABC123');
  assert.deepEqual(gs1.elements.map((e) => [e.ai, e.value]), [['01', '09521234543213'], ['17', '261231'], ['10', 'ABC123']]);
  assert.deepEqual(gs1.elements, expected.elements);
  assert.deepEqual(gs1.errors, expected.errors);
  assert.equal(gs1.digitalLink, expected.digital_link);
});

test('GS1 data that is not valid says why, as the native reader does', async () => {
  // 13 is the month of the expiry date.
  const file = zintFile('gs1-bad.png', '[01]09521234543213[17]261331', ['--gs1', '--scale=3', '--gs1nocheck']);
  const native = nativeRead(file);
  const gs1 = (await ecc200.read(fileBytes(file))).symbols[0].gs1Data;
  assert.equal(gs1.valid, false);
  assert.ok(gs1.errors.length >= 1);
  assert.equal(gs1.errors[0].ai, '17');
  assert.deepEqual(gs1.errors, native.symbols[0].gs1_data.errors);
});

test('a reader whose memory is capped gives out of memory for a large picture, then reads on', async () => {
  const reader = await ecc200.createReader({memoryLimit: 32 * 1024 * 1024});
  const large = greyPicture(3000, 3000, [{matrix: zintMatrix('far too large'), x: 100, y: 100, module: 8}]);
  await assert.rejects(reader.read(large), (error) => {
    assert.ok(error instanceof ecc200.ReadError, `${error}`);
    assert.equal(error.status, 'out of memory');
    return true;
  });
  const small = greyPicture(160, 160, [{matrix: zintMatrix('small enough', ['--square']), x: 20, y: 20, module: 6}]);
  assert.equal((await reader.read(small)).symbols[0].text, 'small enough');
  // Uncapped, the large picture reads.
  assert.equal((await ecc200.read(large)).symbols[0].text, 'far too large');
});

test('a region of interest reads its symbol in picture coordinates, and only there', async () => {
  const picture = greyPicture(500, 300, [
    {matrix: zintMatrix('in the corner'), x: 340, y: 180, module: 5},
    {matrix: zintMatrix('elsewhere'), x: 30, y: 30, module: 5},
  ]);
  const whole = await ecc200.read(picture, {maxSymbols: 0});
  assert.equal(whole.symbols.length, 2);
  const inCorner = whole.symbols.find((s) => s.text === 'in the corner');
  const region = await ecc200.read(picture, {region: {x: 300, y: 150, width: 200, height: 150}, maxSymbols: 0});
  assert.deepEqual(region.symbols.map((s) => s.text), ['in the corner']);
  region.symbols[0].corners.forEach(([x, y], k) => {
    assert.ok(Math.abs(x - inCorner.corners[k][0]) < 0.5 && Math.abs(y - inCorner.corners[k][1]) < 0.5,
              `corner ${k}: ${x},${y} against ${inCorner.corners[k]}`);
    assert.ok(x >= 300 && y >= 150);
  });
  const empty = await ecc200.read(picture, {region: {x: 150, y: 150, width: 150, height: 150}});
  assert.equal(empty.status, 'no symbol');
});

test('maxSymbols 1, the default, gives one of two symbols; sizes leave out a family', async () => {
  const picture = greyPicture(400, 200, [
    {matrix: zintMatrix('square one', ['--square']), x: 20, y: 30, module: 6},
    {matrix: zintMatrix('RECT', ['--vers=27']), x: 200, y: 60, module: 6},
  ]);
  assert.equal((await ecc200.read(picture)).symbols.length, 1);
  const squares = await ecc200.read(picture, {maxSymbols: 0, sizes: ['square']});
  assert.deepEqual(squares.symbols.map((s) => s.text), ['square one']);
  const rectangles = await ecc200.read(picture, {maxSymbols: 0, sizes: ['rectangle']});
  assert.deepEqual(rectangles.symbols.map((s) => s.text), ['RECT']);
});
