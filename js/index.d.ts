// Types of the ecc200 package.

/** The status of a read, as the C API names it. */
export type Status =
  | 'decoded' | 'no symbol' | 'time limit'
  | 'cannot load' | 'out of memory' | 'invalid argument' | 'too large';

export type Effort = 'fast' | 'balanced' | 'thorough';
export type SizeFamily = 'square' | 'rectangle' | 'dmre';
export type StrategyName =
  | 'margin' | 'smooth' | 'contrast' | 'upscale' | 'mirror' | 'invert'
  | 'timing-grid' | 'wide-angle' | 'pattern-fit' | 'damaged';

/** Pixels, top row first: RGBA (4 bytes a pixel) or grey (1 byte a pixel). */
export interface Pixels {
  data: Uint8Array | Uint8ClampedArray | ArrayBuffer;
  width: number;
  height: number;
  /** 1 or 4; by default told from the data's length. */
  channels?: 1 | 4;
}

/** Pixels, or the bytes of a PNG, JPEG, GIF or BMP file. */
export type Input = Pixels | ImageDataLike | Uint8Array | ArrayBuffer | ArrayBufferView | Blob;

export interface ImageDataLike {
  readonly data: Uint8ClampedArray;
  readonly width: number;
  readonly height: number;
}

export interface Region { x: number; y: number; width: number; height: number; }

export interface ReadOptions {
  /** Default 'balanced'. */
  effort?: Effort;
  /** Symbols at most; 0 for every symbol. Default 1. */
  maxSymbols?: number;
  /** Milliseconds for the whole read, 0 or more. Default 5000. */
  timeLimitMs?: number;
  /** Size families, or their ECC200_SIZES_* mask. Default all. */
  sizes?: SizeFamily[] | number | 'all';
  /** Strategies after the first search, or their mask. Default all. */
  strategies?: StrategyName[] | number | 'all';
  /** Read only this rectangle of the picture; corners stay in picture pixels. */
  region?: Region;
  /** Pictures with more pixels are 'too large'. Default 100 000 000. */
  maxPixels?: number;
  /** Threads of a threaded build; 0 (default) the build's own. */
  threads?: number;
  /** Cancels the read: it rejects with the signal's reason (an AbortError). */
  signal?: AbortSignal;
  /**
   * Print-quality figures of each symbol, measured on the picture: true or
   * 'iso15415' (ISO/IEC 15415), 'dpm' (ISO/IEC TR 29158). Default false.
   */
  quality?: boolean | QualityMethod;
}

export type QualityMethod = 'iso15415' | 'dpm';

/** A measured value and its grade: 4 (A) ... 0 (F), null when not graded. */
export interface QualityParameter {
  value: number;
  grade: number | null;
}

/** One graded segment of the fixed pattern (finder L, timing, quiet zone). */
export interface QualitySegment {
  /** 'L1', 'QZL1', ... */
  name: string;
  modules: number;
  damagedModules: number;
  grade: number | null;
  /** Its ends, in picture pixels like the corners. */
  from: [number, number];
  to: [number, number];
}

/**
 * Print-quality figures of one symbol. The picture's grey levels stand in
 * for reflectance, so they are an estimate, not a certified verification
 * (notice says so). measured is false, with the reason and no grades, when
 * the symbol cannot be measured reliably (modules under 3 pixels).
 */
export interface Quality {
  method: QualityMethod;
  measured: boolean;
  reason: string | null;
  notice: string;
  /** The lowest grade, 4 (A) ... 0 (F); null when not measured. */
  overallGrade: number | null;
  /** The key of the parameter that set it ('modulation', 'symbolContrast', ...). */
  overallParameter: string | null;
  /** Pixels per module. */
  moduleSize: number;
  /** Diameter of the synthetic aperture, pixels. */
  aperture: number;
  /** Percent. */
  reflectanceMax: number;
  reflectanceMin: number;
  globalThreshold: number;
  decode: QualityParameter;
  /** Percent; cell contrast for the DPM method. */
  symbolContrast: QualityParameter;
  modulation: QualityParameter;
  reflectanceMargin: QualityParameter;
  fixedPatternDamage: QualityParameter;
  axialNonuniformity: QualityParameter;
  /** Modules. */
  gridNonuniformity: QualityParameter;
  unusedErrorCorrection: QualityParameter;
  /** The DPM method only. */
  minimumReflectance: QualityParameter;
  /** Modules; reported, not graded. */
  printGrowthHorizontal: QualityParameter;
  printGrowthVertical: QualityParameter;
  segments: QualitySegment[];
}

export interface Gs1Element {
  ai: string;
  title: string | null;
  value: string;
  /** Byte offset of the AI in the data. */
  position: number;
}

export interface Gs1Error {
  ai: string | null;
  position: number;
  /** The fault's fixed name ('check_digit', 'bad_month', ...). */
  error: string;
  /** An English sentence naming the AI and the fault. */
  message: string;
}

export interface Gs1Data {
  valid: boolean;
  digitalLink: boolean;
  /** '(01)09521234543213(17)261231', null when the data does not split into elements. */
  bracketed: string | null;
  elements: Gs1Element[];
  errors: Gs1Error[];
}

export interface FoundSymbol {
  /** The data as transmitted (GS1 separators, Macro header and trailer). */
  bytes: Uint8Array;
  length: number;
  /** The data as text by its ECIs; null when it cannot be converted. */
  text: string | null;
  rows: number;
  columns: number;
  /** Top-left, top-right, bottom-right, bottom-left, in picture pixels. */
  corners: [[number, number], [number, number], [number, number], [number, number]];
  gs1: boolean;
  readerProgramming: boolean;
  macro: 5 | 6 | null;
  mirrored: boolean;
  eci: {position: number; eci: number}[];
  structuredAppend: {position: number; count: number | null; fileId: number} | null;
  /** ']d1' ... ']d6'. */
  symbologyIdentifier: string | null;
  errorsCorrected: number;
  errorCapacity: number;
  /** How the symbol was found ('sparse', 'exact', a strategy's name, ...). */
  strategy: string;
  textEncoding: string | null;
  textEncodingGuessed: boolean | null;
  gs1Data: Gs1Data | null;
  /** The print-quality figures when the read asked for them, else null. */
  quality: Quality | null;
}

export interface ReadResult {
  /** 'decoded', 'no symbol' or 'time limit'; the others reject. */
  status: 'decoded' | 'no symbol' | 'time limit';
  /** In reading order: top to bottom, then left to right; empty when none. */
  symbols: FoundSymbol[];
}

/** Why a read could not be made. */
export class ReadError extends Error {
  readonly status: 'cannot load' | 'out of memory' | 'invalid argument' | 'too large';
}

export interface Reader {
  read(input: Input, options?: ReadOptions): Promise<ReadResult>;
}

/** A reader with its own WebAssembly instance; memoryLimit (bytes, 16 MiB to 2 GiB) caps its memory. */
export function createReader(options?: {memoryLimit?: number}): Promise<Reader>;

/** Reads with a reader shared by every caller of this function. */
export function read(input: Input, options?: ReadOptions): Promise<ReadResult>;

export const STATUSES: readonly Status[];
export const EFFORTS: Readonly<Record<Effort, number>>;
export const SIZES: Readonly<Record<SizeFamily, number>>;
export const STRATEGIES: Readonly<Record<StrategyName, number>>;
export const QUALITY_METHODS: Readonly<Record<QualityMethod, number>>;
