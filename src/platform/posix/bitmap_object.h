// The in-memory bitmap that stands behind HBITMAP outside Windows: a
// device-independent bitmap with its own pixel memory, laid out as a DIB
// (rows padded to 4 bytes, bottom row first unless the bitmap is top-down).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ecc200.h"

struct Ecc200Bitmap {
    int32_t width;         // pixels, >= 1
    int32_t height;        // rows, >= 1 (always positive here; see topDown)
    bool topDown;          // true: first stored row is the top row
    int32_t bitsPerPixel;  // 1, 4, 8, 16 (5-5-5), 24 or 32
    size_t stride;         // bytes between stored rows, a multiple of 4
    uint8_t palette[256][4];  // blue, green, red, reserved; unused entries black
    int32_t paletteEntries;   // entries the creator gave (0 without a palette)
    uint8_t* bits;            // height * stride bytes, owned
};

namespace ecc200 {

// What a bitmap is made of. height < 0 describes a top-down bitmap, as in a
// DIB header. stride 0 asks for the DIB stride; otherwise the source rows are
// stride bytes apart in the same order as the bitmap's rows. palette holds
// paletteEntries blue/green/red/reserved quads.
struct BitmapSource {
    int width;
    int height;
    int bitsPerPixel;
    const void* bits;
    int stride;
    const unsigned char* palette;
    int paletteEntries;
};

// Bytes a row of pixels occupies without padding, and with DIB padding to a
// multiple of 4; 0 when the width or depth is unusable or the size overflows.
size_t bitmapRowBytes(int width, int bitsPerPixel);
size_t bitmapDibStride(int width, int bitsPerPixel);

// A new bitmap holding a copy of the source, or null when any argument is
// invalid (see ecc200.h: DataMatrixCreateBitmap) or memory runs out. The new
// bitmap is registered as a live handle.
Ecc200Bitmap* createBitmapObject(const BitmapSource& source);

// A new, registered bitmap whose pixels are left zeroed for the caller to
// fill (bits per pixel 24 or 32, no palette), or null.
Ecc200Bitmap* createBlankBitmapObject(int width, int height, int bitsPerPixel, bool topDown);

// Unregisters and frees a live bitmap. False for null or a handle that is not
// a live bitmap (never created, or already deleted); nothing is touched then.
bool destroyBitmapObject(Ecc200Bitmap* bitmap);

}  // namespace ecc200
