// The exported helpers through which callers outside Windows make, inspect
// and delete the bitmaps that DataMatrixDecodeBitmap reads and LoadImageEx
// returns.
#include <mutex>

#include "ecc200.h"
#include "platform/posix/bitmap_object.h"
#include "platform/posix/bitmap_registry.h"

extern "C" {

// The DLL-style arguments become a BitmapSource, and createBitmapObject does the checking. Pixels
// and palette are copied, so the caller may release both after the call; the returned handle stays
// live until DataMatrixDeleteBitmap.
ECC200_API HBITMAP ECC200_CALL DataMatrixCreateBitmap(int width, int height, int bitsPerPixel,
                                                      const void* bits, int stride,
                                                      const unsigned char* palette,
                                                      int paletteEntries) {
    return ecc200::createBitmapObject(
        {width, height, bitsPerPixel, bits, stride, palette, paletteEntries});
}

ECC200_API int ECC200_CALL DataMatrixDeleteBitmap(HBITMAP bitmap) {
    return ecc200::destroyBitmapObject(bitmap) ? 1 : 0;
}

// Each output pointer may be null when that value is not wanted; on a 0 return none of them is
// written.
ECC200_API int ECC200_CALL DataMatrixGetBitmapInfo(HBITMAP bitmap, int* width, int* height,
                                                   int* bitsPerPixel) {
    try {
        std::lock_guard<std::mutex> guard(ecc200::bitmapRegistryMutex());
        if (!ecc200::bitmapIsLive(bitmap)) return 0;
        if (width != nullptr) *width = bitmap->width;
        // The record keeps the height positive, so the sign is put back here: a top-down bitmap of
        // 10 rows reports -10, the form DataMatrixCreateBitmap accepts.
        if (height != nullptr) *height = bitmap->topDown ? -bitmap->height : bitmap->height;
        if (bitsPerPixel != nullptr) *bitsPerPixel = bitmap->bitsPerPixel;
        return 1;
    } catch (...) {
        return 0;
    }
}
}
