// The in-memory picture every stage works on: three bytes a pixel (blue,
// green, red), top row stored first, y counted upward from the bottom row,
// and the storage of the locator's per-pixel edge cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ecc200 {

// Edge-cache storage: a table of at most kEdgeCacheMaxSlots entries. A
// picture of that many pixels or fewer has a slot for each pixel; in a larger
// one every pixel whose number leaves the same remainder modulo the table's
// size (a power of two) has the same home, so that a picture of any size
// costs at most the table. An entry holds the three channel sums of each of
// the four gradient directions, each sum biased by 1024 into 11 bits, in
// three words: word k holds one direction's 33 bits (bits 0-32), channel k of
// the fourth direction (bits 33-43), the clearing's epoch (bits 44-50) and
// the tag of its pixel among those of its slot (bits 51-63, one or more; an
// empty word is zero). Every word names its pixel and epoch, so a reader
// takes a word only when both are the ones asked for: threads that fill one
// slot for different pixels at once may leave words of both, which simply
// miss, and two threads that fill it for the same pixel write the same
// values. Clearing starts a new epoch and leaves the words in place.
using EdgeCacheWord = std::atomic<uint64_t>;
constexpr int kEdgeCacheWordsPerSlot = 3;
constexpr int kEdgeCacheEpochShift = 44;
constexpr uint32_t kEdgeCacheEpochs = 128;
constexpr int kEdgeCachePixelTagShift = 51;
constexpr uint64_t kEdgeCacheDataMask = (uint64_t{1} << kEdgeCacheEpochShift) - 1;
// 2^19 slots of 24 bytes: 12 MB for a picture of half a megapixel or more.
constexpr int kEdgeCacheMaxSlotBits = 19;
constexpr uint32_t kEdgeCacheMaxSlots = uint32_t{1} << kEdgeCacheMaxSlotBits;

static_assert(sizeof(EdgeCacheWord) == 8, "edge cache entries are packed words");
static_assert((uint64_t{1} << (64 - kEdgeCachePixelTagShift)) > (uint64_t{1} << (31 - kEdgeCacheMaxSlotBits)) + 1,
              "every pixel of a slot has a tag of its own");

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
    uint8_t* pixels;             // width * height * 3 bytes
    EdgeCacheWord* edgeEntries;  // kEdgeCacheWordsPerSlot words a slot, zero while empty
    uint32_t edgeSlotCount;      // slots in the table
    uint32_t edgeSlotMask;       // pixel number to slot
    int32_t edgeTagShift;        // pixel number to its tag, less one
    uint32_t edgeEpoch;          // below kEdgeCacheEpochs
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
// Sets every edge-cache entry to empty (a new epoch; every
// kEdgeCacheEpochs clearings the words are wiped as well).
void clearEdgeCacheStorage(PixelImage& image);
// The same, and a large table is given back to the system and taken anew, so
// that it costs memory again only where lookups fill it. For a picture whose
// cache goes unused for a while; no other thread may use it meanwhile.
void releaseEdgeCacheStorage(PixelImage& image);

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
