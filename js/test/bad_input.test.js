// Bad input rejects with a ReadError that names the status; the reader goes
// on reading afterwards.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {ecc200, zintFile, fileBytes, greyPicture, zintMatrix} from './support.js';

const png = fileBytes(zintFile('good.png', 'good picture', ['--scale=3']));

function crc32(bytes) {
  let crc = ~0;
  for (const b of bytes) {
    crc ^= b;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

// The PNG with its header announcing width x height (checksum mended).
function pngAnnouncing(width, height) {
  const bytes = Uint8Array.from(png);
  const view = new DataView(bytes.buffer);
  view.setUint32(16, width);
  view.setUint32(20, height);
  view.setUint32(29, crc32(bytes.subarray(12, 29)));
  return bytes;
}

const cases = [
  ['pixels fewer than width x height', {data: new Uint8Array(99), width: 10, height: 10}, {}, 'invalid argument'],
  ['pixels of 2 channels', {data: new Uint8Array(200), width: 10, height: 10}, {}, 'invalid argument'],
  ['a zero width', {data: new Uint8Array(0), width: 0, height: 10}, {}, 'invalid argument'],
  ['a width that is not an integer', {data: new Uint8Array(40), width: 2.5, height: 16}, {}, 'invalid argument'],
  ['no input', undefined, {}, 'invalid argument'],
  ['a string', 'picture.png', {}, 'invalid argument'],
  ['an empty picture', new Uint8Array(0), {}, 'invalid argument'],
  ['bytes that are no picture', new TextEncoder().encode('not a picture at all, just text'), {}, 'cannot load'],
  ['a truncated PNG', png.subarray(0, Math.floor(png.length / 2)), {}, 'cannot load'],
  ['a PNG announcing 10240 x 10240 pixels', pngAnnouncing(10240, 10240), {}, 'too large'],
  ['a PNG announcing 50000 x 50000 pixels', pngAnnouncing(50000, 50000), {}, 'cannot load'],
  ['a picture above maxPixels', png, {maxPixels: 1000}, 'too large'],
  ['an unknown effort', png, {effort: 'hard'}, 'invalid argument'],
  ['an unknown strategy', png, {strategies: ['mirror', 'guess']}, 'invalid argument'],
  ['a negative time limit', png, {timeLimitMs: -1}, 'invalid argument'],
  ['a region outside the picture', png, {region: {x: 180, y: 0, width: 40, height: 10}}, 'invalid argument'],
  ['a region without a height', png, {region: {x: 0, y: 0, width: 10}}, 'invalid argument'],
];

for (const [what, input, options, status] of cases) {
  test(`${what} rejects with '${status}'`, async () => {
    await assert.rejects(ecc200.read(input, options), (error) => {
      assert.ok(error instanceof ecc200.ReadError, `${error}`);
      assert.equal(error.status, status);
      assert.ok(error.message.startsWith(`ecc200: ${status}`), error.message);
      return true;
    });
  });
}

test('the reader reads on after every bad input', async () => {
  for (const [, input, options] of cases) await ecc200.read(input, options).catch(() => {});
  const result = await ecc200.read(png);
  assert.equal(result.symbols[0].text, 'good picture');
});

test('an aborted signal rejects with its reason, before and after the read', async () => {
  const before = new AbortController();
  before.abort();
  await assert.rejects(ecc200.read(png, {signal: before.signal}), {name: 'AbortError'});
  const during = new AbortController();
  const picture = greyPicture(100, 100, [{matrix: zintMatrix('abort'), x: 10, y: 10, module: 5}]);
  const reading = ecc200.read(picture, {signal: during.signal});
  during.abort();
  await assert.rejects(reading, {name: 'AbortError'});
  assert.equal((await ecc200.read(picture)).symbols[0].text, 'abort');
});
