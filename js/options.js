// The reader's options as the settings array of the WebAssembly entry
// (js/native/js_entry.h), with the command-line reader's defaults.

import {invalidArgument} from './errors.js';

export const EFFORTS = {fast: 1, balanced: 2, thorough: 3};
export const SIZES = {square: 1, rectangle: 2, dmre: 4};
export const STRATEGIES = {
  margin: 0x01, smooth: 0x02, contrast: 0x04, upscale: 0x08, mirror: 0x10, invert: 0x20,
  'timing-grid': 0x40, 'wide-angle': 0x80, 'pattern-fit': 0x100, damaged: 0x200,
};
const ALL_STRATEGIES = 0xffff;
export const SETTING_COUNT = 12;
// Print-quality methods (ECC200_QUALITY_*): true is 'iso15415'.
export const QUALITY_METHODS = {iso15415: 1, dpm: 2};


function integer(value, name, min, fallback) {
  if (value === undefined) return fallback;
  if (!Number.isInteger(value) || value < min || value > 0x7fffffff)
    throw invalidArgument(`${name} must be an integer from ${min} to 2147483647, not ${value}`);
  return value;
}

function mask(value, table, all, name) {
  if (value === undefined || value === 'all') return all;
  if (Number.isInteger(value) && value >= 0) return value;
  if (!Array.isArray(value)) throw invalidArgument(`${name} must be 'all', an array of names or a bit mask`);
  let bits = 0;
  for (const item of value) {
    if (!(item in table)) throw invalidArgument(`unknown ${name} '${item}' (${Object.keys(table).join(', ')})`);
    bits |= table[item];
  }
  return bits;
}

function qualityOf(value) {
  if (value === undefined || value === null || value === false) return 0;
  if (value === true) return QUALITY_METHODS.iso15415;
  if (typeof value === 'string' && value in QUALITY_METHODS) return QUALITY_METHODS[value];
  throw invalidArgument(`quality must be true, false, 'iso15415' or 'dpm', not ${JSON.stringify(value)}`);
}

// Options -> Int32Array of the entry's settings; throws for a bad option.
export function settingsOf(options = {}) {
  if (options === null || typeof options !== 'object') throw invalidArgument('options must be an object');
  const effort = options.effort === undefined ? 'balanced' : options.effort;
  if (!(effort in EFFORTS)) throw invalidArgument(`unknown effort '${effort}' (fast, balanced or thorough)`);
  const settings = new Int32Array(SETTING_COUNT);
  settings[0] = EFFORTS[effort];
  settings[1] = integer(options.maxSymbols, 'maxSymbols', 0, 1);
  settings[2] = integer(options.timeLimitMs, 'timeLimitMs', 0, 5000);
  settings[3] = mask(options.sizes, SIZES, 7, 'sizes');
  settings[4] = mask(options.strategies, STRATEGIES, ALL_STRATEGIES, 'strategies');
  const region = options.region;
  if (region !== undefined && region !== null) {
    settings[5] = integer(region.x, 'region.x', 0, 0);
    settings[6] = integer(region.y, 'region.y', 0, 0);
    settings[7] = integer(region.width, 'region.width', 1, undefined);
    settings[8] = integer(region.height, 'region.height', 1, undefined);
    if (settings[7] === 0 || settings[8] === 0) throw invalidArgument('region needs a width and a height');
  }
  settings[9] = integer(options.maxPixels, 'maxPixels', 1, 100000000);
  settings[10] = integer(options.threads, 'threads', 0, 0);
  settings[11] = qualityOf(options.quality);
  return settings;
}
