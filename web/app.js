// The scanner page: pictures from the file input, a drop or a paste, and
// frames of the camera, read in a worker; each symbol outlined over the
// picture and listed with its text, copy buttons and GS1 data.
import {ReaderWorker} from './ecc200/worker-client.js';

const $ = (id) => document.getElementById(id);
const reader = new ReaderWorker();
const statusLine = $('status');
const picture = $('picture');
const overlay = $('overlay');
const video = $('video');
const cameraButton = $('camera');
const OUTLINE = '#00c853';

// Times for the page's test and for anyone curious: from the load event to
// the first read, and each read's own time.
const timing = {load: null, firstRead: null, reads: []};
window.ecc200Timing = timing;
window.addEventListener('load', () => { timing.load = performance.now(); });

function say(text) { statusLine.textContent = text; }
say('Ready: choose, drop or paste a picture, or start the camera.');

function drawOutlines(canvas, symbols, clear) {
  const g = canvas.getContext('2d');
  if (clear) g.clearRect(0, 0, canvas.width, canvas.height);
  g.lineWidth = Math.max(3, Math.round(canvas.width / 200));
  g.strokeStyle = OUTLINE;
  g.lineJoin = 'round';
  for (const s of symbols) {
    g.beginPath();
    s.corners.forEach(([x, y], k) => (k === 0 ? g.moveTo(x, y) : g.lineTo(x, y)));
    g.closePath();
    g.stroke();
  }
}

function gs1Verdict(gs1) {
  if (gs1.valid) return gs1.digitalLink ? 'Valid GS1 Digital Link.' : 'Valid GS1 data.';
  const why = gs1.errors.length ? gs1.errors[0].message.replace(/\.$/, '') : 'the elements do not follow the rules';
  return `Not valid GS1 data: ${why}.`;
}

async function copy(text, button) {
  try {
    await navigator.clipboard.writeText(text);
    button.textContent = 'Copied';
  } catch {
    button.textContent = 'Copy failed';
  }
  setTimeout(() => { button.textContent = button.dataset.label; }, 1500);
}

function listSymbols(symbols) {
  const list = $('results');
  list.replaceChildren();
  for (const s of symbols) {
    const item = $('symbol-template').content.firstElementChild.cloneNode(true);
    const shown = s.gs1Data && s.gs1Data.bracketed && !s.gs1Data.digitalLink ? s.gs1Data.bracketed : s.text;
    item.querySelector('.text').textContent = shown !== null ? shown : `(${s.length} bytes that are not text)`;
    item.querySelector('.facts').textContent = `${s.rows} × ${s.columns} modules` +
      (s.errorsCorrected ? `, ${s.errorsCorrected} codewords corrected` : '') + (s.mirrored ? ', mirrored' : '');
    const copyText = item.querySelector('.copy-text');
    copyText.dataset.label = copyText.textContent;
    copyText.disabled = s.text === null;
    copyText.addEventListener('click', () => copy(s.text, copyText));
    if (s.gs1Data) {
      const gs1 = s.gs1Data;
      const box = item.querySelector('.gs1');
      box.hidden = false;
      const verdict = box.querySelector('.verdict');
      verdict.textContent = gs1Verdict(gs1);
      verdict.classList.add(gs1.valid ? 'valid' : 'invalid');
      for (const e of gs1.elements) {
        const row = document.createElement('tr');
        for (const cell of [`(${e.ai})`, e.title || 'unknown AI', e.value]) {
          const td = document.createElement('td');
          td.textContent = cell;
          row.append(td);
        }
        box.querySelector('tbody').append(row);
      }
      for (const e of gs1.errors) {
        const li = document.createElement('li');
        li.textContent = e.message;
        box.querySelector('.gs1-errors').append(li);
      }
      if (gs1.bracketed) {
        const copyGs1 = item.querySelector('.copy-gs1');
        copyGs1.hidden = false;
        copyGs1.dataset.label = copyGs1.textContent;
        copyGs1.addEventListener('click', () => copy(gs1.bracketed, copyGs1));
      }
    }
    list.append(item);
  }
}

function noted(ms) {
  if (timing.firstRead === null && timing.load !== null) timing.firstRead = performance.now() - timing.load;
  timing.reads.push(ms);
}

// A picture file (from the input, a drop or a paste).
async function readFile(file) {
  if (!file) return;
  stopCamera();
  say(`Reading ${file.name || 'the picture'}…`);
  let bitmap = null;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    // Not a picture the browser shows; the reader says what it is.
  }
  const started = performance.now();
  let result;
  try {
    result = await reader.read(new Uint8Array(await file.arrayBuffer()), {maxSymbols: 0});
  } catch (error) {
    listSymbols([]);
    picture.hidden = overlay.hidden = true;
    say(error.status === 'cannot load' ? 'This file is not a PNG, JPEG, GIF or BMP picture that can be read.'
        : `The picture could not be read (${error.status || error.message}).`);
    return;
  }
  const ms = performance.now() - started;
  noted(ms);
  if (bitmap) {
    picture.width = overlay.width = bitmap.width;
    picture.height = overlay.height = bitmap.height;
    picture.getContext('2d').drawImage(bitmap, 0, 0);
    picture.hidden = false;
    overlay.hidden = true;
    drawOutlines(picture, result.symbols, false);
  }
  listSymbols(result.symbols);
  const n = result.symbols.length;
  say(n === 0 ? `No Data Matrix symbol found in this picture (read in ${ms.toFixed(0)} ms).`
      : `${n === 1 ? 'One symbol' : `${n} symbols`} found, read in ${ms.toFixed(0)} ms.`);
}

$('file').addEventListener('change', (event) => readFile(event.target.files[0]));
const drop = $('drop');
drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  readFile(event.dataTransfer.files[0]);
});
document.addEventListener('paste', (event) => {
  const item = [...event.clipboardData.items].find((i) => i.type.startsWith('image/'));
  if (item) readFile(item.getAsFile());
});

// The camera: frames read one after the other, outlines over the video.
let stream = null;
let frameCanvas = null;

function stopCamera() {
  if (stream === null) return;
  for (const track of stream.getTracks()) track.stop();
  stream = null;
  video.hidden = overlay.hidden = true;
  cameraButton.textContent = 'Start the camera';
  cameraButton.setAttribute('aria-pressed', 'false');
}

async function scanFrames() {
  while (stream !== null) {
    if (video.readyState < 2 || video.videoWidth === 0) {
      await new Promise((r) => setTimeout(r, 50));
      continue;
    }
    const w = video.videoWidth;
    const h = video.videoHeight;
    if (frameCanvas === null) frameCanvas = document.createElement('canvas');
    // Resizing clears a canvas: the overlay keeps the last outlines until
    // the next frame's are drawn.
    if (frameCanvas.width !== w || frameCanvas.height !== h) {
      frameCanvas.width = overlay.width = w;
      frameCanvas.height = overlay.height = h;
    }
    const g = frameCanvas.getContext('2d', {willReadFrequently: true});
    g.drawImage(video, 0, 0, w, h);
    const started = performance.now();
    let result;
    try {
      result = await reader.read(g.getImageData(0, 0, w, h), {timeLimitMs: 500, maxSymbols: 0, transfer: true});
    } catch (error) {
      say(`The camera frame could not be read (${error.status || error.message}).`);
      break;
    }
    const ms = performance.now() - started;
    noted(ms);
    drawOutlines(overlay, result.symbols, true);
    if (result.symbols.length > 0) {
      listSymbols(result.symbols);
      say(`${result.symbols.length === 1 ? 'One symbol' : `${result.symbols.length} symbols`} in the camera picture, read in ${ms.toFixed(0)} ms.`);
    } else {
      say(`Scanning… (last frame read in ${ms.toFixed(0)} ms)`);
    }
    await new Promise((r) => requestAnimationFrame(r));
  }
}

cameraButton.addEventListener('click', async () => {
  if (stream !== null) {
    stopCamera();
    say('Camera stopped.');
    return;
  }
  try {
    stream = await navigator.mediaDevices.getUserMedia({video: {facingMode: 'environment'}, audio: false});
  } catch (error) {
    say(`The camera cannot be used: ${error.message}`);
    return;
  }
  video.srcObject = stream;
  await video.play();
  picture.hidden = true;
  video.hidden = overlay.hidden = false;
  cameraButton.textContent = 'Stop the camera';
  cameraButton.setAttribute('aria-pressed', 'true');
  say('Scanning…');
  scanFrames();
});
