/*
 * Builds and frees the bitmap records behind HBITMAP. Both creation paths go through
 * allocateBitmap for the size limits and zeroed memory, then through publish, which makes the
 * handle live in the registry or frees the record. Destruction runs the other way: the handle
 * leaves the registry under the mutex first, and only then is its memory freed.
 */
#include "platform/posix/bitmap_object.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/bitmap_registry.h"

namespace ecc200 {
namespace {

bool isSupportedDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1: case 4: case 8: case 16: case 24: case 32: return true;
        default: return false;
    }
}

// At 8 bits or fewer a pixel is an index into the colour table; deeper pixels hold their colour
// themselves.
bool hasPalette(int bitsPerPixel) { return bitsPerPixel <= 8; }

// Allocates the record and zeroed pixel memory for width x rows; null when
// the sizes are unusable or memory runs out.
Ecc200Bitmap* allocateBitmap(int width, int rows, int bitsPerPixel, bool topDown) {
    if (!isSupportedDepth(bitsPerPixel) || width < 1 || rows < 1) return nullptr;
    // No more pixels than a captured image can address.
    if (static_cast<int64_t>(width) * rows > INT32_MAX) return nullptr;
    const size_t stride = bitmapDibStride(width, bitsPerPixel);
    // Dividing SIZE_MAX tests the product without computing it, so the multiplication on the next
    // line cannot wrap.
    if (stride == 0 || static_cast<size_t>(rows) > SIZE_MAX / stride) return nullptr;
    const size_t total = stride * static_cast<size_t>(rows);
    if (total > static_cast<size_t>(PTRDIFF_MAX)) return nullptr;

    // Zeroed memory leaves the palette black and paletteEntries 0, which createBlankBitmapObject
    // relies on because it sets neither.
    auto* bitmap = static_cast<Ecc200Bitmap*>(std::calloc(1, sizeof(Ecc200Bitmap)));
    if (bitmap == nullptr) return nullptr;
    bitmap->bits = static_cast<uint8_t*>(std::calloc(total, 1));
    if (bitmap->bits == nullptr) {
        std::free(bitmap);
        return nullptr;
    }
    bitmap->width = width;
    bitmap->height = rows;
    bitmap->topDown = topDown;
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->stride = stride;
    return bitmap;
}

void freeBitmap(Ecc200Bitmap* bitmap) {
    std::free(bitmap->bits);
    std::free(bitmap);
}

// Registers a finished bitmap, or frees it when it cannot be registered.
Ecc200Bitmap* publish(Ecc200Bitmap* bitmap) {
    if (bitmap == nullptr) return nullptr;
    bool registered = false;
    // Locking a mutex can throw; the handler turns that into a failed registration, so the bitmap
    // is freed below and no exception leaves.
    try {
        std::lock_guard<std::mutex> guard(bitmapRegistryMutex());
        registered = registerBitmap(bitmap);
    } catch (...) {
        registered = false;
    }
    if (!registered) {
        freeBitmap(bitmap);
        return nullptr;
    }
    return bitmap;
}

}  // namespace

// Rounds the bits up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2.
size_t bitmapRowBytes(int width, int bitsPerPixel) {
    if (width < 1 || !isSupportedDepth(bitsPerPixel)) return 0;
    const size_t depth = static_cast<size_t>(bitsPerPixel);
    if (static_cast<size_t>(width) > (SIZE_MAX - 31) / depth) return 0;
    return (static_cast<size_t>(width) * depth + 7) / 8;
}

// Rounds up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
// 12 bytes for 9 bytes of pixels.
size_t bitmapDibStride(int width, int bitsPerPixel) {
    if (width < 1 || !isSupportedDepth(bitsPerPixel)) return 0;
    const size_t depth = static_cast<size_t>(bitsPerPixel);
    if (static_cast<size_t>(width) > (SIZE_MAX - 31) / depth) return 0;
    return (static_cast<size_t>(width) * depth + 31) / 32 * 4;
}

Ecc200Bitmap* createBitmapObject(const BitmapSource& source) {
    const int depth = source.bitsPerPixel;
    if (!isSupportedDepth(depth) || source.width < 1 || source.bits == nullptr) return nullptr;
    // INT_MIN has no positive counterpart in int, so negating it below would overflow.
    if (source.height == 0 || source.height == INT_MIN) return nullptr;
    if (hasPalette(depth)) {
        // The table may be shorter than the depth allows but not longer: 1 to 16 entries at 4
        // bits.
        if (source.palette == nullptr || source.paletteEntries < 1 ||
            source.paletteEntries > (1 << depth))
            return nullptr;
    } else if (source.palette != nullptr || source.paletteEntries != 0) {
        return nullptr;
    }

    const bool topDown = source.height < 0;
    const int rows = topDown ? -source.height : source.height;
    const size_t rowBytes = bitmapRowBytes(source.width, depth);
    if (rowBytes == 0 || source.stride < 0) return nullptr;
    const size_t sourceStride =
        source.stride == 0 ? bitmapDibStride(source.width, depth) : static_cast<size_t>(source.stride);
    if (sourceStride < rowBytes) return nullptr;
    // The caller's memory must span (rows - 1) strides and one last row.
    if (static_cast<size_t>(rows - 1) > (SIZE_MAX - rowBytes) / sourceStride) return nullptr;

    Ecc200Bitmap* bitmap = allocateBitmap(source.width, rows, depth, topDown);
    if (bitmap == nullptr) return nullptr;
    const auto* from = static_cast<const uint8_t*>(source.bits);
    // Rows keep their order, and topDown alone records which end is the top. Copying rowBytes
    // rather than a stride avoids reading past a last source row that has no padding.
    for (int row = 0; row < rows; ++row) {
        std::memcpy(bitmap->bits + static_cast<size_t>(row) * bitmap->stride,
                    from + static_cast<size_t>(row) * sourceStride, rowBytes);
    }
    if (hasPalette(depth)) {
        std::memcpy(bitmap->palette, source.palette, static_cast<size_t>(source.paletteEntries) * 4);
        bitmap->paletteEntries = source.paletteEntries;
    }
    // Registered last, so the handle is not live until pixels and palette are complete.
    return publish(bitmap);
}

// Direction comes from topDown alone; a height below 1 is refused, not read as top-down. The
// handle is live before the caller has filled the pixels.
Ecc200Bitmap* createBlankBitmapObject(int width, int height, int bitsPerPixel, bool topDown) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
    return publish(allocateBitmap(width, height, bitsPerPixel, topDown));
}

bool destroyBitmapObject(Ecc200Bitmap* bitmap) {
    bool wasLive = false;
    try {
        std::lock_guard<std::mutex> guard(bitmapRegistryMutex());
        wasLive = unregisterBitmap(bitmap);
    } catch (...) {
        wasLive = false;
    }
    // When two threads delete one handle, only the one whose unregistering succeeded frees it.
    // Readers hold the mutex while they read, so none is still using the memory here.
    if (wasLive) freeBitmap(bitmap);
    return wasLive;
}

bool deleteBitmap(HBITMAP bitmap) { return destroyBitmapObject(bitmap); }

}  // namespace ecc200
