// Print quality through the package: the quality option, each symbol's
// quality object in camelCase, the same figures as the native reader's.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {ecc200, zintMatrix, greyPicture, bmpFile, nativeRead} from './support.js';

// zint's 16x16 symbol: 12 error-correction codewords, 6 of them correctable.
const matrix = zintMatrix('QUALITY 0123', ['--vers=4']);
const PARAMETERS = ['decode', 'symbolContrast', 'modulation', 'reflectanceMargin', 'fixedPatternDamage',
                    'axialNonuniformity', 'gridNonuniformity', 'unusedErrorCorrection', 'minimumReflectance',
                    'printGrowthHorizontal', 'printGrowthVertical'];

// The symbol alone at module pixels a module, a quiet zone of three, its
// dark modules at grey level dark, the listed [row, column] modules flipped.
function symbolPicture(module, {dark = 0, flips = []} = {}) {
  const drawn = matrix.map((row) => row.slice());
  for (const [r, c] of flips) drawn[r][c] = !drawn[r][c];
  const side = (drawn.length + 6) * module;
  const picture = greyPicture(side, side, [{matrix: drawn, x: 3 * module, y: 3 * module, module}]);
  if (dark !== 0) picture.data.forEach((v, i) => { if (v === 0) picture.data[i] = dark; });
  return picture;
}

async function qualityOf(picture, quality = true) {
  const result = await ecc200.read(picture, {quality, effort: 'thorough'});
  assert.equal(result.status, 'decoded');
  assert.equal(result.symbols.length, 1);
  return result.symbols[0].quality;
}

test('a clean symbol grades A, with every figure the native reader gives', async () => {
  const picture = symbolPicture(8);
  const q = await qualityOf(picture);
  assert.equal(q.method, 'iso15415');
  assert.equal(q.measured, true);
  assert.equal(q.reason, null);
  assert.match(q.notice, /not a certified verification/);
  assert.equal(q.overallGrade, 4);
  assert.equal(q[q.overallParameter].grade, 4, 'overallParameter is the key of its parameter');
  for (const name of PARAMETERS) assert.deepEqual(Object.keys(q[name]).sort(), ['grade', 'value'], name);
  assert.ok(q.segments.length > 0);
  // The native reader's JSON, snake_case, to its three decimals.
  const native = nativeRead(bmpFile('quality-clean.bmp', picture), ['--quality', '--effort=thorough']).symbols[0].quality;
  const snake = (name) => name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
  for (const name of ['moduleSize', 'aperture', 'reflectanceMax', 'reflectanceMin', 'globalThreshold'])
    assert.ok(Math.abs(q[name] - native[snake(name)]) <= 0.0006, name);
  for (const name of PARAMETERS) {
    assert.ok(Math.abs(q[name].value - native[snake(name)].value) <= 0.0006, name);
    assert.equal(q[name].grade, native[snake(name)].grade, name);
  }
  assert.equal(snake(q.overallParameter), native.overall_parameter);
  assert.deepEqual(q.segments.map((s) => [s.name, s.grade]), native.segments.map((s) => [s.name, s.grade]));
});

test('a lowered contrast lowers the symbol contrast to its grade', async () => {
  // Grey 140 on white: 115 / 255 = 45 %, grade C (40 to 55 %).
  const q = await qualityOf(symbolPicture(8, {dark: 140}));
  assert.ok(Math.abs(q.symbolContrast.value - 100 * 115 / 255) <= 2, String(q.symbolContrast.value));
  assert.equal(q.symbolContrast.grade, 2);
  assert.ok(q.overallGrade <= 2);
  assert.equal(q[q.overallParameter].grade, q.overallGrade, q.overallParameter);
});

test('wrong codewords use up the error correction', async () => {
  // Four modules far apart, each in a codeword of its own: 1 - 4 / 6 unused, grade D.
  const q = await qualityOf(symbolPicture(8, {flips: [[2, 3], [5, 10], [8, 5], [11, 12]]}));
  assert.ok(Math.abs(q.unusedErrorCorrection.value - (1 - 4 / 6)) < 1e-6, String(q.unusedErrorCorrection.value));
  assert.equal(q.unusedErrorCorrection.grade, 1);
  assert.ok(q.overallGrade <= 1);
});

test('modules of two pixels are not measured', async () => {
  const q = await qualityOf(symbolPicture(2));
  assert.equal(q.measured, false);
  assert.ok(q.reason.length > 0);
  assert.equal(q.overallGrade, null);
  assert.equal(q.overallParameter, null);
  for (const name of PARAMETERS) assert.equal(q[name].grade, null, name);
});

test('quality is null unless asked for, and the DPM method names itself', async () => {
  const picture = symbolPicture(8);
  assert.equal((await ecc200.read(picture)).symbols[0].quality, null);
  for (const off of [false, null]) assert.equal(await qualityOf(picture, off), null);
  assert.equal((await qualityOf(picture, 'dpm')).method, 'dpm');
  assert.equal((await qualityOf(picture, 'iso15415')).method, 'iso15415');
});

test('a region of interest moves the segments with the corners', async () => {
  const whole = symbolPicture(8);
  const all = (await ecc200.read(whole, {quality: true})).symbols[0];
  const region = {x: 8, y: 8, width: whole.width - 8, height: whole.height - 8};
  const part = (await ecc200.read(whole, {quality: true, region})).symbols[0];
  assert.equal(part.quality.segments.length, all.quality.segments.length);
  part.quality.segments.forEach((s, k) => {
    const w = all.quality.segments[k];
    assert.ok(Math.abs(s.from[0] - w.from[0]) < 0.5 && Math.abs(s.to[1] - w.to[1]) < 0.5, s.name);
  });
});

test('bad quality values reject', async () => {
  const picture = symbolPicture(8);
  for (const quality of ['iso', 'DPM', 1, {}]) {
    await assert.rejects(ecc200.read(picture, {quality}), (e) => e.status === 'invalid argument',
                         JSON.stringify(quality));
  }
});
