// The C functions the JavaScript package calls in the WebAssembly build. Each
// read returns a JSON text (result_json.h) that the caller frees with
// ecc200js_free, or null when not even that could be allocated.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The settings array, in this order (int each).
enum {
    ECC200JS_EFFORT = 0,       // ECC200_EFFORT_*
    ECC200JS_MAX_SYMBOLS = 1,  // 0: every symbol
    ECC200JS_TIME_LIMIT = 2,   // milliseconds
    ECC200JS_SIZES = 3,        // ECC200_SIZES_*
    ECC200JS_STRATEGIES = 4,   // ECC200_STRATEGY_*
    ECC200JS_ROI_X = 5,        // region of interest; width 0: the whole picture
    ECC200JS_ROI_Y = 6,
    ECC200JS_ROI_WIDTH = 7,
    ECC200JS_ROI_HEIGHT = 8,
    ECC200JS_MAX_PIXELS = 9,   // pictures with more pixels are TOO_LARGE
    ECC200JS_THREADS = 10,     // 0: the build's default
    ECC200JS_QUALITY = 11,     // ECC200_QUALITY_*
    ECC200JS_SETTING_COUNT = 12
};

// Pixels top row first, rows width x channels bytes apart: 1 channel is
// grey, 3 red, green, blue, 4 red, green, blue, alpha (composited on white).
char* ecc200js_read_pixels(const unsigned char* pixels, int width, int height, int channels,
                           const int* settings);

// An encoded picture (PNG, JPEG, GIF, BMP) of length bytes; its size is read
// from its header and checked before its pixels are decoded.
char* ecc200js_read_picture(const unsigned char* bytes, int length, const int* settings);

void ecc200js_free(char* json);

#ifdef __cplusplus
}
#endif
