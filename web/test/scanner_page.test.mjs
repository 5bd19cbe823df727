// The scanner page in headless chromium (puppeteer-core drives Debian's
// chromium, served from 127.0.0.1): a picture set on the file input gives
// its text and an outline on the canvas at the symbol's corners, the fake
// camera's stream of a zint symbol gives its text, and a picture without a
// symbol says so. Saves a screenshot of the page.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {createServer} from 'node:http';
import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {ecc200, zintFile, zintMatrix, greyPicture, bmpFile, fileBytes, scratch} from '../../js/test/support.js';

const site = process.env.ECC200_SITE;
const screenshot = process.env.ECC200_SCREENSHOT || path.join(scratch, 'scanner-page.png');
const chromium = process.env.ECC200_CHROMIUM || '/usr/bin/chromium';
assert.ok(site, 'ECC200_SITE names the built page (build-wasm/site)');

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.json': 'application/json'};

// The streamed symbol: 640 x 480 frames with a zint symbol at a known place.
const CAMERA_TEXT = 'Seen by the camera';
const cameraSymbol = {matrix: zintMatrix(CAMERA_TEXT, ['--square']), x: 200, y: 120, module: 10};

// A .y4m file of a few identical 4:2:0 frames of the grey picture.
function y4m({data, width, height}, frames) {
  const header = Buffer.from(`YUV4MPEG2 W${width} H${height} F10:1 Ip A1:1 C420jpeg\n`, 'latin1');
  const chroma = Buffer.alloc((width / 2) * (height / 2) * 2, 128);
  const frame = Buffer.concat([Buffer.from('FRAME\n', 'latin1'), Buffer.from(data), chroma]);
  return Buffer.concat([header, ...Array(frames).fill(frame)]);
}

let server;
let browser;
let page;
let origin;

before(async () => {
  server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(site, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(site)) return response.writeHead(403).end();
    try {
      const body = await readFile(file);
      response.writeHead(200, {'content-type': TYPES[path.extname(file)] || 'application/octet-stream'}).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  const video = path.join(scratch, 'camera.y4m');
  await writeFile(video, y4m(greyPicture(640, 480, [cameraSymbol]), 5));
  browser = await puppeteer.launch({
    executablePath: chromium,
    args: ['--no-sandbox', '--headless=new', '--use-fake-device-for-media-stream',
           '--use-fake-ui-for-media-stream', `--use-file-for-fake-video-capture=${video}`],
  });
  page = await browser.newPage();
  await page.setViewport({width: 900, height: 1000});
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(`${origin}/`, {waitUntil: 'load'});
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Ready'));
  assert.deepEqual(errors, []);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

const statusText = () => page.$eval('#status', (e) => e.textContent);

async function setFile(file, until) {
  const input = await page.$('#file');
  await input.uploadFile(file);
  await page.waitForFunction((text) => document.getElementById('status').textContent.includes(text), {}, until);
}

test('a picture set on the file input gives its text, outlined at its corners', async (t) => {
  const text = 'Read in the browser';
  const file = zintFile('page.png', text, ['--scale=6', '--square', '--quietzones']);
  await setFile(file, 'read in');
  assert.match(await statusText(), /^One symbol found, read in \d+ ms\.$/);
  assert.deepEqual(await page.$$eval('#results .text', (es) => es.map((e) => e.textContent)), [text]);
  // The corners as the package reads them in node; the page's outline must
  // cover each of them, and not the middle of the symbol.
  const {symbols: [symbol]} = await ecc200.read(fileBytes(file));
  const colours = await page.$eval('#picture', (canvas, points) => {
    const g = canvas.getContext('2d');
    return points.map(([x, y]) => [...g.getImageData(Math.floor(x), Math.floor(y), 1, 1).data]);
  }, [...symbol.corners, [(symbol.corners[0][0] + symbol.corners[2][0]) / 2,
                          (symbol.corners[0][1] + symbol.corners[2][1]) / 2]]);
  const isOutline = ([r, g, b]) => r < 40 && g > 170 && b < 120;
  colours.slice(0, 4).forEach((c, k) => assert.ok(isOutline(c), `corner ${k} at ${symbol.corners[k]} is ${c}`));
  assert.ok(!isOutline(colours[4]), `the middle is ${colours[4]}`);
  const timing = await page.evaluate(() => window.ecc200Timing);
  t.diagnostic(`load event to the first read: ${timing.firstRead.toFixed(0)} ms; read ${timing.reads[0].toFixed(1)} ms`);
});

const gs1Pages = [
  ['valid GS1 data', '[01]09521234543213[10]ABC123', [], /^Valid GS1 data\.$/],
  ['a month 13', '[01]09521234543213[17]261331[10]ABC123', ['--gs1nocheck'], /^Not valid GS1 data: .*\(17\).*[^.]\.$/],
];

for (const [what, data, extra, verdict] of gs1Pages) {
  test(`a GS1 symbol with ${what} lists its elements and its verdict in plain words`, async () => {
    const file = zintFile(`page-gs1-${extra.length}.png`, data, ['--gs1', '--scale=5', '--quietzones', ...extra]);
    await setFile(file, 'read in');
    const bracketed = data.replace(/\[/g, '(').replace(/\]/g, ')');
    assert.equal(await page.$eval('#results .text', (e) => e.textContent), bracketed);
    assert.match(await page.$eval('#results .verdict', (e) => e.textContent), verdict);
    const cells = await page.$$eval('#results .gs1 tbody td', (es) => es.map((e) => e.textContent));
    const elements = [...data.matchAll(/\[(\d+)\]([^[]*)/g)].flatMap(([, ai, value]) => [`(${ai})`, value]);
    assert.deepEqual(cells.filter((_, k) => k % 3 !== 1), elements);
  });
}

test('a picture without a symbol says so', async () => {
  const file = bmpFile('blank.bmp', greyPicture(300, 200, []));
  await setFile(file, 'No Data Matrix symbol');
  assert.match(await statusText(), /^No Data Matrix symbol found in this picture/);
  assert.equal(await page.$$eval('#results li', (es) => es.length), 0);
});

test('the fake camera\'s stream gives the streamed text, outlined over the video', async (t) => {
  const readsBefore = await page.evaluate(() => window.ecc200Timing.reads.length);
  await page.click('#camera');
  await page.waitForFunction((text) => [...document.querySelectorAll('#results .text')]
    .some((e) => e.textContent === text), {timeout: 20000}, CAMERA_TEXT);
  assert.equal(await page.$eval('#camera', (e) => e.getAttribute('aria-pressed')), 'true');
  // Where the symbol lies in the frame: its outline on the overlay near each
  // of its four corners.
  const side = cameraSymbol.matrix.length * cameraSymbol.module;
  const {x, y} = cameraSymbol;
  const corners = [[x, y], [x + side, y], [x + side, y + side], [x, y + side]];
  const found = await page.$eval('#overlay', (canvas, points) => {
    const g = canvas.getContext('2d');
    return points.map(([cx, cy]) => {
      const d = g.getImageData(cx - 4, cy - 4, 9, 9).data;
      for (let i = 0; i < d.length; i += 4) if (d[i + 3] > 200 && d[i + 1] > 170 && d[i] < 40) return true;
      return false;
    });
  }, corners);
  assert.deepEqual(found, [true, true, true, true]);
  await page.screenshot({path: screenshot, fullPage: true});
  const timing = await page.evaluate(() => window.ecc200Timing);
  const frames = timing.reads.slice(readsBefore);
  t.diagnostic(`camera frames read: ${frames.length}, ${frames.map((ms) => ms.toFixed(1)).join(', ')} ms each`);
  await page.click('#camera');
  assert.equal(await page.$eval('#camera', (e) => e.getAttribute('aria-pressed')), 'false');
});
