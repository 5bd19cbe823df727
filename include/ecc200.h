/*
 * ecc200 — reader for Data Matrix ECC 200 symbols.
 *
 * Every decode function searches one picture for one symbol, within a time
 * limit, and on success writes the message bytes and their count.
 *
 * Output buffer rule: no capacity is passed. A message holds at most two bytes
 * per data codeword, and the largest symbol (144x144) has 1558 data codewords,
 * so the buffer must hold at least ECC200_MAX_MESSAGE (2 x 1558) bytes. No
 * terminating zero is written; the count goes to *outputLength. On failure the
 * buffer and *outputLength keep what they held.
 *
 * Time limit: milliseconds, measured with the system tick count between search
 * passes; a pass may run for up to another limit, so a call can last up to
 * about twice the limit. A negative limit makes no search at all.
 *
 * Results: 1 for success, 0 for failure. Null path, buffer or length pointers
 * give 0.
 */
#ifndef ECC200_H
#define ECC200_H

#include <stddef.h>

#ifdef _WIN32
#include <windows.h>
#else
/* Outside Windows a bitmap is an opaque in-memory object of this library. */
typedef struct Ecc200Bitmap* HBITMAP;
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define ECC200_CALL __stdcall
#else
#define ECC200_CALL
#endif

#if defined(_WIN32)
#define ECC200_API
#else
#define ECC200_API __attribute__((visibility("default")))
#endif

#define ECC200_MAX_MESSAGE (2 * 1558)

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes a symbol in a GDI bitmap (any depth). The bitmap is only read and
 * stays the caller's; it must not be selected into a device context during
 * the call, and on Windows two threads must not decode the same bitmap at
 * once (a bitmap fits in one device context at a time: one call fails). */
ECC200_API int ECC200_CALL DataMatrixDecodeBitmap(HBITMAP bitmap, unsigned char* output,
                                                  int* outputLength, int timeLimitMs);

/* Decodes a symbol in an uncompressed, bottom-up 24-bit BMP file. threshold > 0
 * binarises with that fixed grey level; threshold <= 0 binarises adaptively.
 * A file that cannot be opened prints "can't open PATH" on standard error. */
ECC200_API int ECC200_CALL DataMatrixDecodeBitmapFile(const char* path, unsigned char* output,
                                                      int* outputLength, int threshold,
                                                      int timeLimitMs);

/* Decodes a symbol in a picture file of any format the system picture decoder
 * reads (PNG, JPEG, GIF, BMP, TIFF, ...), in colour. */
ECC200_API int ECC200_CALL DataMatrixDecodeImageFile(const char* path, unsigned char* output,
                                                     int* outputLength, int timeLimitMs);

/* Loads a picture file into a display-compatible bitmap of its natural size,
 * or returns null. The bitmap belongs to the caller, who deletes it
 * (DeleteObject on Windows, DataMatrixDeleteBitmap elsewhere). */
ECC200_API HBITMAP ECC200_CALL LoadImageEx(const char* path);

/* Returns the process-wide count of fixed errors; it is always 0. */
ECC200_API int ECC200_CALL GetFixedError(void);

/* ------------------------------------------------------------------------
 * The full reader.
 *
 * Every symbol in a picture (up to a chosen number), each with its data as
 * ISO/IEC 16022 transmits it, its content flags, its position and its size.
 * How hard it looks is the effort (options.effort). At ECC200_EFFORT_THOROUGH
 * it starts with the same search as the functions above, so whatever they
 * read it reads; then, while the time limit lasts, it tries strategies that
 * read what that search misses. The default, ECC200_EFFORT_BALANCED, and
 * ECC200_EFFORT_FAST first search a share of the picture's pixels (a reduced
 * copy of a large picture first) and spend their strategies on the places
 * where that search saw something like a symbol, so that a picture without
 * a symbol costs little; they do not promise to read everything the
 * functions above read. It never writes to the standard streams and may be
 * called from several threads at once.
 * ---------------------------------------------------------------------- */

#define ECC200_VERSION_MAJOR 0
#define ECC200_VERSION_MINOR 5
#define ECC200_VERSION_PATCH 0

/* "MAJOR.MINOR.PATCH" of the library that is loaded. */
ECC200_API const char* ECC200_CALL ecc200_version(void);

/* What a read call reports (ecc200_result.status and its return value). */
enum {
    ECC200_STATUS_DECODED = 0,          /* at least one symbol */
    ECC200_STATUS_NO_SYMBOL = 1,        /* the search ended without a symbol */
    ECC200_STATUS_TIME_LIMIT = 2,       /* the time limit ended the search first */
    ECC200_STATUS_CANNOT_LOAD = 3,      /* no such file, or not a picture */
    ECC200_STATUS_OUT_OF_MEMORY = 4,
    ECC200_STATUS_INVALID_ARGUMENT = 5, /* null or inconsistent arguments */
    ECC200_STATUS_TOO_LARGE = 6         /* more pixels than options.max_pixels */
};

/* Fixed English text for a status ("decoded", "no symbol", ...); "unknown
 * status" for any other value. */
ECC200_API const char* ECC200_CALL ecc200_status_text(int status);

/* Pixel formats of an ecc200_image. */
enum {
    ECC200_GRAY8 = 1,
    ECC200_RGB24 = 2,
    ECC200_BGR24 = 3,
    ECC200_RGBA32 = 4, /* alpha is composited on white */
    ECC200_BGRA32 = 5
};

/* A picture in the caller's memory, top row first; only read during the call. */
typedef struct ecc200_image {
    const unsigned char* pixels;
    int width;  /* at least 1 */
    int height; /* at least 1 */
    int stride; /* bytes from one row to the next, at least width x bytes per
                   pixel; 0 for exactly that */
    int format; /* ECC200_GRAY8 ... ECC200_BGRA32 */
} ecc200_image;

/* Size families (options.sizes). */
#define ECC200_SIZES_SQUARE 1u    /* 10x10 ... 144x144 */
#define ECC200_SIZES_RECTANGLE 2u /* 8x18 ... 16x48 */
#define ECC200_SIZES_DMRE 4u      /* ISO/IEC 21471 rectangles, 8x48 ... 26x64 */
#define ECC200_SIZES_ALL 7u

/* Strategies tried after the exact search (options.strategies, and
 * ecc200_symbol.strategy: which one read the symbol; 0 for the exact search). */
#define ECC200_STRATEGY_MARGIN 0x01u      /* a light margin added around the picture */
#define ECC200_STRATEGY_SMOOTH 0x02u      /* Gaussian smoothing against noise */
#define ECC200_STRATEGY_CONTRAST 0x04u    /* contrast stretch of low-contrast pictures */
#define ECC200_STRATEGY_UPSCALE 0x08u     /* upscaling for small modules */
#define ECC200_STRATEGY_MIRROR 0x10u      /* the mirror image */
#define ECC200_STRATEGY_INVERT 0x20u      /* light modules on a dark ground */
#define ECC200_STRATEGY_TIMING_GRID 0x40u /* module centres from the timing pattern */
#define ECC200_STRATEGY_WIDE_ANGLE 0x80u  /* a wider corner-angle tolerance */
#define ECC200_STRATEGY_PATTERN_FIT 0x100u /* corners fitted to the finder and timing modules (1-2 px modules) */
#define ECC200_STRATEGY_DAMAGED 0x200u     /* a few wrong modules on the finder and timing lines */
#define ECC200_STRATEGY_ALL 0xFFFFu /* every strategy, those of later versions too */

/* How a symbol was found besides the strategies (ecc200_symbol.strategy,
 * never in options.strategies): the sparse first search of the balanced and
 * fast efforts, on the picture itself or on a copy reduced to a half, a
 * third or a quarter. ecc200_strategy_name names every value. */
#define ECC200_FOUND_SPARSE 0x10000u
#define ECC200_FOUND_REDUCED_2 0x20000u
#define ECC200_FOUND_REDUCED_3 0x40000u
#define ECC200_FOUND_REDUCED_4 0x80000u

/* Print-quality methods (options.quality, ecc200_quality.method). The
 * figures are measured on the picture as given, after the search, once per
 * reported symbol; they take part of the call's time (time_limit_ms bounds
 * the search only). */
#define ECC200_QUALITY_OFF 0
#define ECC200_QUALITY_ISO15415 1 /* ISO/IEC 15415, two-dimensional matrix symbols */
#define ECC200_QUALITY_DPM 2      /* ISO/IEC TR 29158: the lighting-independent figures
                                     of direct part marks (cell contrast, cell
                                     modulation, minimum reflectance) */

/* Effort levels (options.effort). */
#define ECC200_EFFORT_FAST 1     /* the sparse search and the cheapest strategies */
#define ECC200_EFFORT_BALANCED 2 /* the default: the sparse search, then the strategies on its places */
#define ECC200_EFFORT_THOROUGH 3 /* the exhaustive search first: reads whatever the decode functions read */

/* Options of a read call. ecc200_options_init fills the defaults; set size
 * to sizeof(ecc200_options) of the header you compiled with. Fields beyond
 * size take their defaults, so a caller built against an older, shorter
 * struct keeps working; a size below the end of time_limit_ms or above this
 * header's struct is an invalid argument. A null options pointer means all
 * defaults. */
typedef struct ecc200_options {
    unsigned int size;
    int time_limit_ms;       /* whole call, strategies included, loading excluded;
                                default 5000; negative: no search (TIME_LIMIT).
                                With exact set, the decode functions' rule instead:
                                each search pass may use the whole limit */
    int threads;             /* 0 (default): the machine's cores, at most 64;
                                1: the calling thread only; above 64: 64 */
    int max_symbols;         /* default 1; 0: every symbol in the picture */
    unsigned int sizes;      /* ECC200_SIZES_*; default ECC200_SIZES_ALL */
    unsigned int strategies; /* ECC200_STRATEGY_*; default ECC200_STRATEGY_ALL; 0: none;
                                a mask that names no strategy this library has is
                                an invalid argument */
    int exact;               /* 1: the decode functions' algorithm only: one symbol,
                                the 30 sizes, plain data bytes (content flags 0,
                                symbology_identifier empty), on the calling
                                thread (max_symbols, sizes, strategies and threads
                                are then not used); default 0 */
    long long max_pixels;    /* pictures with more pixels are refused (TOO_LARGE)
                                before anything is allocated; default 100000000 */
    int effort;              /* ECC200_EFFORT_*; default ECC200_EFFORT_BALANCED;
                                any other value is an invalid argument (since 0.3) */
    int quality;             /* ECC200_QUALITY_*: print-quality figures of every
                                symbol reported (ecc200_symbol_details.quality);
                                default ECC200_QUALITY_OFF; any other value is an
                                invalid argument (since 0.5) */
} ecc200_options;

ECC200_API void ECC200_CALL ecc200_options_init(ecc200_options* options);

/* The strategies of this library, in the order it tries them: for index 0,
 * 1, ... the strategy's ECC200_STRATEGY_* bit, with its fixed name ("margin",
 * "smooth", ...) in *name when name is not null; 0 past the last one (and
 * *name untouched). Since 0.3. */
ECC200_API unsigned int ECC200_CALL ecc200_strategy_info(int index, const char** name);

/* The fixed name of an ecc200_symbol.strategy value: "exact" for 0, a
 * strategy's name, "sparse", "reduced 1/2", "reduced 1/3" or "reduced 1/4";
 * null for any other value. Since 0.3. */
ECC200_API const char* ECC200_CALL ecc200_strategy_name(unsigned int strategy);

typedef struct ecc200_point {
    /* Picture pixels, origin at the top-left corner of the picture, y
     * downward; pixel (i, j) covers [i, i + 1] x [j, j + 1], so its centre
     * is (i + 0.5, j + 0.5). */
    double x, y;
} ecc200_point;

/* An ECI designator: the data from byte position on is in that ECI. */
typedef struct ecc200_eci {
    int position;
    int eci; /* 0 ... 999999; -1 when the designator codewords name no ECI */
} ecc200_eci;

typedef struct ecc200_symbol {
    /* The data as ISO/IEC 16022 transmits it: FNC1 after the first position
     * as GS (0x1D); a Macro 05/06 symbol as "[)>" RS "05" GS (or "06") before
     * and RS EOT after the data; ECI designators left out (see ecis). A zero
     * byte follows the data (not counted in length, which may itself hold
     * zero bytes). */
    const unsigned char* data;
    int length;
    /* The data as UTF-8 text, converted by the ECIs in force (ISO/IEC 8859-1
     * where none is); null when a part cannot be converted. A zero byte
     * follows it, but the text may hold zero bytes of its own (a NUL in the
     * data): text_length counts its bytes, the terminating zero not included,
     * and is 0 when text is null. */
    const char* text;
    int text_length;
    const ecc200_eci* ecis;
    int eci_count;
    int gs1;                 /* FNC1 in the first position */
    int reader_programming;
    int macro;               /* 5 or 6 for a Macro symbol, else 0 */
    int mirrored;            /* read from the mirror image */
    int structured_append;   /* 1 when part of a Structured Append sequence */
    int sa_position;         /* 1 ... 16 */
    int sa_count;            /* 2 ... 16; 0 when the symbol names no count */
    int sa_file_id;          /* the two file-identification codewords, high first */
    char symbology_identifier[4]; /* "]d1" ... "]d6" */
    int rows;
    int columns;
    /* The symbol's corners as read: top-left, top-right, bottom-right,
     * bottom-left; the bottom-left one is the corner of the solid finder L. */
    ecc200_point corners[4];
    int errors_corrected;    /* codewords corrected */
    int error_capacity;      /* codewords the symbol can correct */
    unsigned int strategy;   /* 0: the exhaustive exact search; else one ECC200_STRATEGY_*
                                or ECC200_FOUND_* bit (ecc200_strategy_name) */
} ecc200_symbol;

/* Symbols in reading order: top to bottom, then left to right. */
typedef struct ecc200_result {
    int status;
    int symbol_count;
    const ecc200_symbol* symbols;
} ecc200_result;

/* The read calls return the status and set *result to a new result (free it
 * with ecc200_result_free), or to null when not even that could be
 * allocated. A null result pointer gives ECC200_STATUS_INVALID_ARGUMENT.
 * Pictures of more than options.max_pixels pixels (or more than 2^31 - 1)
 * are TOO_LARGE, told from a file's header before it is decoded. */
ECC200_API int ECC200_CALL ecc200_read_image(const ecc200_image* image,
                                             const ecc200_options* options,
                                             ecc200_result** result);
/* A picture file, loaded like DataMatrixDecodeImageFile loads it. */
ECC200_API int ECC200_CALL ecc200_read_file(const char* path, const ecc200_options* options,
                                            ecc200_result** result);
/* A bitmap, captured like DataMatrixDecodeBitmap captures it. A handle that
 * is not a bitmap is an invalid argument; a bitmap that cannot be copied
 * (memory or graphics resources exhausted) is OUT_OF_MEMORY. */
ECC200_API int ECC200_CALL ecc200_read_bitmap(HBITMAP bitmap, const ecc200_options* options,
                                              ecc200_result** result);
/* Frees a result and everything it points to; null is ignored. */
ECC200_API void ECC200_CALL ecc200_result_free(ecc200_result* result);

/* ------------------------------------------------------------------------
 * Results that grow (since 0.4).
 *
 * ecc200_result and ecc200_symbol keep the layout they had in 0.3 for good:
 * callers step through result->symbols by sizeof(ecc200_symbol), so no field
 * is ever added to either. What later versions tell about a result or a
 * symbol is in a details record that a function hands out: the record
 * belongs to the result and is freed with it. Its first field, size, is set
 * by the library to the size of the record it fills; fields are only ever
 * appended, so a caller reads a field only when size reaches past it:
 *
 *     const ecc200_symbol_details* d = ecc200_get_symbol_details(result, i);
 *     if (ECC200_HAS_FIELD(ecc200_symbol_details, d, gs1) && d->gs1) ...
 *
 * A caller built against an older header sees a size at least as large as
 * its own struct and reads the fields it knows. The records that come as
 * arrays (ecc200_gs1_element, ecc200_gs1_error) keep their layout; what
 * later versions add about them comes in new fields of the record that
 * holds the array.
 * ---------------------------------------------------------------------- */

#define ECC200_HAS_FIELD(type, record, field) \
    ((record) != 0 && (record)->size >= offsetof(type, field) + sizeof(((type*)0)->field))

/* Why an element string is not valid (ecc200_gs1_error.code). */
enum {
    ECC200_GS1_UNKNOWN_AI = 1,        /* no such AI in the GS1 syntax dictionary */
    ECC200_GS1_BAD_STRUCTURE = 2,     /* the data does not split into AIs and values
                                         (no data, no AI where one must start, an AI
                                         without a value) */
    ECC200_GS1_TOO_SHORT = 3,         /* a value or one of its components is too short */
    ECC200_GS1_TOO_LONG = 4,          /* a value is too long */
    ECC200_GS1_BAD_CHARACTER = 5,     /* a character outside the component's set */
    ECC200_GS1_MISSING_SEPARATOR = 6, /* a variable-length value runs into the next AI */
    ECC200_GS1_CHECK_FAILED = 7,      /* a named check of the dictionary fails: check
                                         digit, date, time, country or currency code, ... */
    ECC200_GS1_REQUIRED_AI = 8,       /* an AI that the dictionary requires is missing */
    ECC200_GS1_EXCLUDED_AI = 9,       /* two AIs that must not appear together */
    ECC200_GS1_DUPLICATE_AI = 10,     /* one AI twice, with different values */
    ECC200_GS1_BAD_LINK = 11          /* a Digital Link URI whose path or query is wrong */
};

/* One element: an Application Identifier and its value. */
typedef struct ecc200_gs1_element {
    const char* ai;    /* the AI's digits, "01" */
    const char* title; /* the dictionary's title ("GTIN"), null for an unknown AI */
    const char* value; /* the value's bytes, zero-terminated */
    int value_length;
    int position;      /* byte offset of the AI (or, in a URI, of its path or
                          query part) in the data the elements were read from */
} ecc200_gs1_element;

/* One reason why the data is not valid. */
typedef struct ecc200_gs1_error {
    const char* ai;      /* the AI it belongs to, "" for the data as a whole */
    int position;        /* byte offset of the fault in the data */
    int code;            /* ECC200_GS1_*: the kind of fault */
    const char* name;    /* the fault itself, a short fixed name ("check_digit",
                            "bad_month", "value_too_long", ...) */
    const char* message; /* an English sentence naming the AI and the fault */
} ecc200_gs1_error;

/* GS1 element strings and their verdict, by the GS1 Barcode Syntax
 * Dictionary. The company-prefix and package-type checks are made only in
 * part, for want of their tables (see the README). */
typedef struct ecc200_gs1_data {
    unsigned int size;
    int valid;        /* 1: every element and the AIs' associations pass */
    int digital_link; /* 1: the elements came from a GS1 Digital Link URI */
    /* The human-readable form, "(01)09521234543213(17)261231"; null when the
     * data does not split into elements. */
    const char* bracketed;
    int element_count;
    const ecc200_gs1_element* elements;
    /* The first error of each element, in the elements' order, then those
     * of the whole message (required and excluded AIs). */
    int error_count;
    const ecc200_gs1_error* errors;
} ecc200_gs1_data;

/* One parameter of ecc200_quality: its measured value and its grade, 4 (A),
 * 3 (B), 2 (C), 1 (D) or 0 (F); -1 when it is reported, not graded (print
 * growth; what the method does not measure; everything when not measured). */
typedef struct ecc200_quality_parameter {
    double value;
    int grade;
} ecc200_quality_parameter;

/* One graded segment of the fixed pattern: a stretch of the solid finder L,
 * of the alternating timing pattern, or of the quiet zone beside them. */
typedef struct ecc200_quality_segment {
    const char* name;      /* "L1", "L2", "QZL1", "QZL2", "clock track", ... */
    int modules;           /* modules in the segment */
    int damaged_modules;   /* those that read as the wrong colour */
    int grade;             /* 4 ... 0, as ecc200_quality_parameter.grade */
    ecc200_point from;     /* the segment's ends, picture pixels as corners */
    ecc200_point to;
} ecc200_quality_segment;

/* Print-quality figures of one symbol (options.quality). The picture's grey
 * levels stand in for reflectance (grey 255 = 100 %): without calibrated
 * lighting and optics these are an estimate, not a certified verification,
 * and notice says so. A symbol whose modules are under 3 pixels, or that
 * cannot be measured for another reason, has measured 0, the reason, and no
 * grades. Since 0.5. */
typedef struct ecc200_quality {
    unsigned int size;
    int method;                 /* ECC200_QUALITY_ISO15415 or ECC200_QUALITY_DPM */
    int measured;               /* 1: the figures below were measured */
    const char* reason;         /* why not measured; null when measured */
    const char* notice;         /* one line: an estimate from the picture, not a
                                   certified verification */
    int overall_grade;          /* the lowest grade of the graded parameters,
                                   4 ... 0; -1 when not measured */
    const char* overall_parameter; /* the parameter that set it, by its field's
                                      name below ("modulation", "symbol_contrast",
                                      ...); the first of them when several share
                                      the grade; null when not measured */
    double module_size;         /* pixels per module, the mean of both axes */
    double aperture;            /* diameter of the synthetic aperture, pixels */
    double reflectance_max;     /* percent */
    double reflectance_min;     /* percent */
    double global_threshold;    /* percent, from the reflectance histogram */
    ecc200_quality_parameter decode;
    ecc200_quality_parameter symbol_contrast;       /* percent; cell contrast (DPM) */
    ecc200_quality_parameter modulation;            /* cell modulation (DPM) */
    ecc200_quality_parameter reflectance_margin;
    ecc200_quality_parameter fixed_pattern_damage;
    ecc200_quality_parameter axial_nonuniformity;
    ecc200_quality_parameter grid_nonuniformity;    /* modules */
    ecc200_quality_parameter unused_error_correction;
    ecc200_quality_parameter minimum_reflectance;   /* percent; DPM only */
    ecc200_quality_parameter print_growth_horizontal; /* modules; not graded */
    ecc200_quality_parameter print_growth_vertical;   /* modules; not graded */
    int segment_count;
    const ecc200_quality_segment* segments; /* null when segment_count is 0 */
} ecc200_quality;

/* What a symbol has beyond its ecc200_symbol record. */
typedef struct ecc200_symbol_details {
    unsigned int size;
    /* The character set that made symbol.text: "ISO-8859-1" (where no ECI
     * is given), "UTF-8", the set of its ECI ("SHIFT_JIS", "CP1252", ...), or "mixed"
     * when several ECIs apply; null when text is null, or empty under an
     * ECI that names no character set. */
    const char* text_encoding;
    /* 1 when no ECI named it: the data had no ECI, and its bytes are valid
     * UTF-8 with multi-byte sequences, so they were read as UTF-8. */
    int text_encoding_guessed;
    /* The elements of a GS1 symbol (FNC1 in the first position) or of a GS1
     * Digital Link URI in the data; null for other symbols. For a part of a
     * Structured Append sequence, required and excluded AIs are checked over
     * the joined message (ecc200_sequence.gs1), not here. */
    const ecc200_gs1_data* gs1;
    /* The symbol's print-quality figures when options.quality asked for them,
     * else null. Since 0.5. */
    const ecc200_quality* quality;
} ecc200_symbol_details;

/* The parts of one Structured Append sequence that a call found. */
typedef struct ecc200_sequence {
    unsigned int size;
    int file_id;      /* the parts' sa_file_id */
    int count;        /* the parts' sa_count (0 when they name none) */
    int part_count;   /* parts found */
    const int* parts; /* their indexes in result->symbols, by sa_position */
    int complete;     /* 1: every position 1 ... count was found */
    /* The parts' data joined in sa_position order (the parts found, each
     * position once), a zero byte after it; the text likewise, joined from
     * the parts' texts, null when a part has none. */
    const unsigned char* data;
    int length;
    const char* text;
    int text_length;
    /* As in ecc200_symbol_details, over the joined data, when part 1 was
     * found (null without it); required and excluded AIs are checked only
     * when complete is 1. */
    const ecc200_gs1_data* gs1;
} ecc200_sequence;

/* What a result has beyond its ecc200_result record. */
typedef struct ecc200_result_details {
    unsigned int size;
    int sequence_count; /* Structured Append sequences among the symbols */
} ecc200_result_details;

/* The details of symbol index of result (from 0), or null for a null result
 * or an index out of range. result must come from a read call. */
ECC200_API const ecc200_symbol_details* ECC200_CALL ecc200_get_symbol_details(const ecc200_result* result, int index);

/* The details of result, or null for a null result. */
ECC200_API const ecc200_result_details* ECC200_CALL ecc200_get_result_details(const ecc200_result* result);

/* Structured Append sequence index (from 0, in the order of their first part
 * in result->symbols), or null for a null result or an index out of range. */
ECC200_API const ecc200_sequence* ECC200_CALL ecc200_get_sequence(const ecc200_result* result, int index);

/* Parses and validates GS1 data that came from elsewhere, given as bytes:
 * element strings as a symbol transmits them (AIs and values, GS 0x1D after
 * a variable-length value), the bracketed form with square brackets
 * ("[01]09521234543213[17]261231"), or a GS1 Digital Link URI. Required
 * and excluded AIs are checked over the whole data. Sets *gs1 to a new
 * record (free it with ecc200_gs1_free), or to null when not even that could
 * be allocated; returns ECC200_STATUS_DECODED (0), INVALID_ARGUMENT for a
 * null gs1 pointer, null data with a length above 0 or a negative length,
 * or OUT_OF_MEMORY. Data that is not valid is still parsed: the record's
 * valid field and errors say why. */
ECC200_API int ECC200_CALL ecc200_gs1_parse(const unsigned char* data, int length,
                                            ecc200_gs1_data** gs1);

/* Frees a record of ecc200_gs1_parse; null is ignored. */
ECC200_API void ECC200_CALL ecc200_gs1_free(ecc200_gs1_data* gs1);

/* Writes the picture of path as a PNG file at outputPath with each symbol of
 * result outlined, its finder corner marked and its number (from 1, in result
 * order) in its middle. Returns ECC200_STATUS_DECODED (0) on success,
 * CANNOT_LOAD when the picture cannot be read or the file cannot be written,
 * TOO_LARGE for a picture of more than 100000000 pixels, OUT_OF_MEMORY, or
 * INVALID_ARGUMENT for a null argument or a result whose symbols are null
 * while its count is not 0. */
ECC200_API int ECC200_CALL ecc200_annotate_file(const char* path, const ecc200_result* result,
                                                const char* outputPath);

#ifndef _WIN32
/*
 * Bitmaps outside Windows. An HBITMAP is a bitmap object of this library,
 * laid out like a device-independent bitmap; these helpers make, describe
 * and delete one. A handle that was never returned by this library, or was
 * already deleted, is recognised and refused (null or 0), never read.
 */

/* Makes a bitmap from a copy of the caller's pixels; the caller's memory is
 * not kept. Returns null if any argument is invalid or memory runs out.
 *  width          pixels, at least 1.
 *  height         rows; positive for a bottom-up bitmap (the first row in
 *                 memory is the picture's bottom row, as in a DIB), negative
 *                 for a top-down one; not 0. width x rows is at most
 *                 2^31 - 1 pixels.
 *  bitsPerPixel   1, 4 or 8 (indices into the palette; with 1 and 4 bits the
 *                 leftmost pixel is in the most significant bits), 16 (little-
 *                 endian 5-5-5 words, blue in the low bits, bit 15 unused), 24
 *                 (blue, green, red) or 32 (blue, green, red, unused byte).
 *  bits           the rows, in the order height gives; not null.
 *  stride         bytes from one row to the next in bits; 0 for the DIB
 *                 stride (each row padded to a multiple of 4 bytes), otherwise
 *                 at least the row's unpadded size. The last row needs only
 *                 its unpadded size.
 *  palette        paletteEntries quads of blue, green, red, unused byte:
 *                 required for 1, 4 and 8 bits with 1 to 2^bitsPerPixel
 *                 entries (a pixel index past the last entry reads as black);
 *                 null with 0 entries for 16, 24 and 32 bits. */
ECC200_API HBITMAP ECC200_CALL DataMatrixCreateBitmap(int width, int height, int bitsPerPixel,
                                                      const void* bits, int stride,
                                                      const unsigned char* palette,
                                                      int paletteEntries);

/* Deletes a bitmap made by DataMatrixCreateBitmap or LoadImageEx. Returns 1,
 * or 0 (and does nothing) for null or a handle that is not a live bitmap. */
ECC200_API int ECC200_CALL DataMatrixDeleteBitmap(HBITMAP bitmap);

/* Describes a live bitmap: its width, its height (negative for a top-down
 * bitmap) and its bits per pixel; null pointers are skipped. A bitmap from
 * LoadImageEx is 32 bits per pixel, bottom-up. Returns 1, or 0 without
 * writing for a handle that is not a live bitmap. */
ECC200_API int ECC200_CALL DataMatrixGetBitmapInfo(HBITMAP bitmap, int* width, int* height,
                                                   int* bitsPerPixel);
#endif

#ifdef __cplusplus
}
#endif

#endif
