// The in-memory picture every stage works on: three bytes a pixel (blue,
// green, red), top row stored first, y counted upward from the bottom row,
// and the storage of the locator's per-pixel edge cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ecc200 {

// Edge-cache storage, one entry per pixel in the pixels' order. An entry
// holds the three channel sums of each of the four gradient directions, each
// sum biased by 1024 into 11 bits: direction d is word 4n + d of `edgeSums`
// (bits 0-31 of its 33) and bit d of `edgeState[n]` (bit 32); bit 7 of
// `edgeState[n]` says that the entry is filled. The words are written first
// and the state byte last with release order, and read back with acquire
// order, so that threads sharing a picture never see half an entry; two
// threads that fill the same entry write the same values.
using EdgeSumWord = std::atomic<uint32_t>;
using EdgeStateByte = std::atomic<uint8_t>;
constexpr uint8_t kEdgeEntryFilled = 0x80;

static_assert(sizeof(EdgeSumWord) == 4 && sizeof(EdgeStateByte) == 1,
              "edge cache entries are packed words and bytes");

struct PixelImage {
    int32_t width;
    int32_t height;
    int32_t xMin;
    int32_t xMax;
    int32_t yMin;
    int32_t yMax;
    int32_t scale;
    int32_t pageWidth;
    int32_t pageHeight;
    int32_t xMinScaled;
    int32_t xMaxScaled;
    int32_t yMinScaled;
    int32_t yMaxScaled;
    uint8_t* pixels;          // width * height * 3 bytes
    EdgeSumWord* edgeSums;    // 4 words a pixel, valid where the state says filled
    EdgeStateByte* edgeState; // width * height bytes, zero while not filled
    // True while no scan context has used the cache since it was zeroed, so
    // that a fresh picture need not be wiped again. Only the scan context
    // writes it, never a cache lookup.
    bool cacheIsClear;
};

enum ImageAttributeId {
    imgWidth = 5,
    imgHeight = 6,
    imgPixelCount = 7,
    imgXMin = 8,
    imgXMax = 9,
    imgYMin = 10,
    imgYMax = 11,
    imgScale = 12,
    imgScaledWidth = 13,
    imgScaledHeight = 14,
    imgScaledPixelCount = 15,
    imgXMinScaled = 16,
    imgXMaxScaled = 17,
    imgYMinScaled = 18,
    imgYMaxScaled = 19,
};

PixelImage* createPixelImage(int32_t width, int32_t height);
// 1 if there was an image to free; sets the pointer to null.
int destroyPixelImage(PixelImage*& image);

// The owner of a picture made by createPixelImage (or the readers of files
// and bitmaps, which answer one).
struct PixelImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};
using ImagePtr = std::unique_ptr<PixelImage, PixelImageDeleter>;
// -1 for a null image or an id that is not an attribute.
int32_t imageAttribute(const PixelImage* image, int id);
// Sets every edge-cache entry to not filled.
void clearEdgeCacheStorage(PixelImage& image);

// The helpers below run for every probe of the search, so they are inline.

inline int imageContains(const PixelImage& image, int32_t margin, int32_t x, int32_t y) {
    // 64-bit sums so that no margin or coordinate can overflow.
    const int64_t m = margin;
    return (x - m >= image.xMinScaled && x + m <= image.xMaxScaled &&
            y - m >= image.yMinScaled && y + m <= image.yMaxScaled)
               ? 1
               : 0;
}

inline int imageContainsReal(const PixelImage& image, double x, double y) {
    return (x >= static_cast<double>(image.xMinScaled) &&
            x <= static_cast<double>(image.xMaxScaled) &&
            y >= static_cast<double>(image.yMinScaled) &&
            y <= static_cast<double>(image.yMaxScaled))
               ? 1
               : 0;
}

// Pixel number of (x, y), or -1 outside the addressable rectangle.
inline int32_t pixelIndex(const PixelImage& image, int32_t x, int32_t y) {
    if (!imageContains(image, 0, x, y)) return -1;
    return ((image.pageHeight - 1 - y) * image.width + x) * image.scale;
}

// 1 after copying the three bytes; 0 outside (out untouched).
inline int readPixel(const PixelImage& image, int32_t x, int32_t y, uint8_t out[3]) {
    const int32_t n = pixelIndex(image, x, y);
    if (n < 0) return 0;
    std::memcpy(out, image.pixels + static_cast<size_t>(n) * 3, 3);
    return 1;
}

}  // namespace ecc200
