// The WebAssembly build beside the native reader (and, when installed, the
// zxing-wasm package as a program) over the benchmark corpus, in one node
// process: pictures read per category and the time each reader spent.
//
//   node bench/wasm/compare.mjs --corpus build/bench-corpus [--native build/ecc200]
//        [--package build-wasm/js] [--zxing bench/wasm/node_modules/zxing-wasm]
//        [--pixels yes] [--out FILE.md] [--plot FILE.svg]
//
// Every reader gets the picture file's bytes (ours and zxing-wasm decode them
// in WebAssembly; the native reader loads the file with gdk-pixbuf), or with
// --pixels the RGBA pixels of the picture's 24-bit BMP file (the native
// reader loads that file), and reads
// one symbol with one thread at the balanced effort. A picture counts as read
// when the first symbol's bytes are the manifest's message (for a picture
// without a symbol, when nothing is read). Native times are the command-line
// reader's own per-file milliseconds, loading included.
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const corpus = args.corpus || 'build/bench-corpus';
const nativeCli = args.native || 'build/ecc200';
const packageDir = path.resolve(args.package || 'build-wasm/js');

const entries = readFileSync(path.join(corpus, 'manifest.txt'), 'utf8').trim().split('\n')
  .filter((line) => !line.startsWith('#'))
  .map((line) => {
    const [name, category, bmp, picture, width, height, hex] = line.split('\t');
    return {name, category, file: path.join(corpus, picture || bmp), bmp: path.join(corpus, bmp),
            width: +width, height: +height,
            expected: hex === '-' ? null : hex};
  });

const hexOf = (bytes) => Buffer.from(bytes).toString('hex');

// The RGBA pixels of a 24-bit BMP file, top row first.
function bmpPixels(file) {
  const bmp = readFileSync(file);
  const offset = bmp.readUInt32LE(10);
  const width = bmp.readInt32LE(18);
  const rows = bmp.readInt32LE(22);
  const height = Math.abs(rows);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const from = offset + (rows > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      data[at] = bmp[from + x * 3 + 2];
      data[at + 1] = bmp[from + x * 3 + 1];
      data[at + 2] = bmp[from + x * 3];
      data[at + 3] = 255;
    }
  }
  return {data, width, height};
}
const pixels = args.pixels !== undefined;
const inputOf = (entry) => (pixels ? bmpPixels(entry.bmp) : readFileSync(entry.file));
const isRead = (entry, hex) => (entry.expected === null ? hex === null : hex === entry.expected);

async function ours() {
  const {read} = await import(pathToFileURL(path.join(packageDir, 'index.js')).href);
  await read(inputOf(entries[0]));  // instantiation outside the times
  const rows = [];
  for (const entry of entries) {
    const bytes = inputOf(entry);
    const started = performance.now();
    const result = await read(bytes, {timeLimitMs: 5000});
    const ms = performance.now() - started;
    const first = result.symbols[0];
    rows.push({ms, hex: first ? hexOf(first.bytes) : null, corners: first ? first.corners : null});
  }
  return rows;
}

function native() {
  const files = entries.map((e) => (pixels ? e.bmp : e.file));
  let out = '';
  try {
    out = execFileSync(nativeCli, ['-j', '--threads', '1', ...files], {encoding: 'utf8', maxBuffer: 1 << 28});
  } catch (error) {
    out = error.stdout;  // exit status 1 when a picture did not decode
  }
  const lines = out.trim().split('\n').map((l) => JSON.parse(l)).filter((j) => 'file' in j);
  return lines.map((j) => ({ms: j.ms, hex: j.symbols.length ? j.symbols[0].hex : null,
                            corners: j.symbols.length ? j.symbols[0].corners : null}));
}

async function zxing() {
  // Node has no ImageData, which is zxing-wasm's pixel input: files only.
  if (!args.zxing || pixels) return null;
  const dir = path.resolve(args.zxing);
  const {readBarcodes, prepareZXingModule} = await import(pathToFileURL(path.join(dir, 'dist/es/reader/index.js')).href);
  const wasmBinary = new Uint8Array(readFileSync(path.join(dir, 'dist/reader/zxing_reader.wasm'))).buffer;
  await prepareZXingModule({overrides: {wasmBinary}, fireImmediately: true});
  const rows = [];
  for (const entry of entries) {
    const bytes = new Uint8Array(readFileSync(entry.file));
    const started = performance.now();
    const found = await readBarcodes(bytes, {formats: ['DataMatrix'], maxNumberOfSymbols: 1, tryHarder: true});
    const ms = performance.now() - started;
    rows.push({ms, hex: found.length && found[0].isValid ? hexOf(found[0].bytes) : null});
  }
  return rows;
}

const columns = [['wasm', await ours()], ['native', native()]];
const z = await zxing();
if (z) columns.push(['zxing-wasm', z]);

const categories = [...new Set(entries.map((e) => e.category))];
const header = `| category | pictures | ${columns.map(([n]) => `${n} read | ${n} ms`).join(' | ')} |`;
const rule = `|---|---:|${columns.map(() => '---:|---:').join('|')}|`;
const line = (label, picked) => {
  const cells = columns.map(([, rows]) => {
    const read = picked.filter((i) => isRead(entries[i], rows[i].hex)).length;
    const ms = picked.reduce((sum, i) => sum + rows[i].ms, 0);
    return `${read} | ${ms.toFixed(0)}`;
  });
  return `| ${label} | ${picked.length} | ${cells.join(' | ')} |`;
};
const table = [header, rule,
  ...categories.map((c) => line(c, entries.map((e, i) => i).filter((i) => entries[i].category === c))),
  line('**all**', entries.map((e, i) => i))].join('\n');
// The native JSON gives corners to three decimals.
const sameCorners = (a, b) => (a === null ? b === null
  : b !== null && a.every(([x, y], k) => Math.abs(x - b[k][0]) <= 0.0006 && Math.abs(y - b[k][1]) <= 0.0006));
const differing = entries.filter((e, i) => !(columns[0][1][i].hex === columns[1][1][i].hex &&
                                               sameCorners(columns[0][1][i].corners, columns[1][1][i].corners)));
const same = entries.length - differing.length;
const report = `${table}\n\nwasm and native give the same first symbol (bytes and corners) on ${same} of ` +
               `${entries.length} pictures${pixels ? ' given as pixels' : ''}` +
               (differing.length ? `; they differ on ${[...new Set(differing.map((e) => e.category))].map((c) =>
                 `${differing.filter((e) => e.category === c).length} ${c}`).join(', ')}` : '') + '.\n';
console.log(report);
if (args.out) writeFileSync(args.out, report);

// Milliseconds per category and reader as bars on a logarithmic scale, with
// the pictures read beside each bar.
function plot() {
  const colours = ['#0b6bcb', '#7a7a7a', '#d9822b'];
  const barH = 12;
  const groupH = columns.length * barH + 10;
  const left = 110;
  const width = 560;
  const top = 30;
  const labels = [...categories, 'all'];
  const height = top + labels.length * groupH + 30;
  const maxMs = Math.max(...columns.map(([, rows]) => rows.reduce((sum, r) => sum + r.ms, 0)));
  const x = (ms) => (Math.log10(Math.max(ms, 1)) / Math.log10(maxMs * 1.5)) * width;
  const parts = [`<svg xmlns="http://www.w3.org/2000/svg" width="${left + width + 80}" height="${height}" font-family="sans-serif" font-size="10">`,
    `<rect width="100%" height="100%" fill="white"/>`,
    `<text x="${left}" y="14" font-size="12">milliseconds per category (log scale), pictures read at the bar's end</text>`];
  columns.forEach(([name], c) => parts.push(
    `<rect x="${left + c * 110}" y="18" width="8" height="8" fill="${colours[c]}"/><text x="${left + c * 110 + 12}" y="26">${name}</text>`));
  labels.forEach((label, g) => {
    const picked = entries.map((e, i) => i).filter((i) => label === 'all' || entries[i].category === label);
    const y0 = top + g * groupH;
    parts.push(`<text x="${left - 6}" y="${y0 + groupH / 2}" text-anchor="end">${label}</text>`);
    columns.forEach(([, rows], c) => {
      const ms = picked.reduce((sum, i) => sum + rows[i].ms, 0);
      const read = picked.filter((i) => isRead(entries[i], rows[i].hex)).length;
      const w = x(ms);
      parts.push(`<rect x="${left}" y="${y0 + c * barH}" width="${w.toFixed(1)}" height="${barH - 1}" fill="${colours[c]}"/>`,
                 `<text x="${left + w + 3}" y="${y0 + c * barH + 9}">${ms.toFixed(0)} ms, ${read}/${picked.length}</text>`);
    });
  });
  parts.push('</svg>');
  return parts.join('\n');
}
if (args.plot) writeFileSync(args.plot, plot());
