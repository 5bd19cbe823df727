#include "image/pixel_image.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace ecc200 {

namespace {

static_assert(std::is_trivially_default_constructible<EdgeCacheWord>::value,
              "zeroed storage holds the cache's atomics without construction");

// Tables of this many bytes or more are handed back to the system when
// released (a fresh zeroed block costs nothing until it is written); smaller
// ones are wiped in place.
constexpr size_t kReturnedTableBytes = size_t{1} << 20;

size_t tableBytes(const PixelImage& image) {
    return static_cast<size_t>(image.edgeSlotCount) * kEdgeCacheWordsPerSlot * sizeof(EdgeCacheWord);
}

}  // namespace

PixelImage* createPixelImage(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    const size_t count = static_cast<size_t>(width);
    if (static_cast<size_t>(height) > SIZE_MAX / count) return nullptr;
    const size_t pixelCount = count * static_cast<size_t>(height);
    // Pixel numbers are 32-bit signed, so larger pictures are not addressable.
    if (pixelCount > static_cast<size_t>(INT32_MAX) || pixelCount > SIZE_MAX / 3 ||
        pixelCount > SIZE_MAX / sizeof(EdgeCacheWord))
        return nullptr;

    auto* image = static_cast<PixelImage*>(std::calloc(1, sizeof(PixelImage)));
    if (image == nullptr) return nullptr;
    image->width = width;
    image->height = height;
    image->xMax = width - 1;
    image->yMax = height - 1;
    image->scale = 1;
    image->pageWidth = width;
    image->pageHeight = height;
    image->xMaxScaled = width - 1;
    image->yMaxScaled = height - 1;
    image->pixels = static_cast<uint8_t*>(std::calloc(pixelCount, 3));
    if (image->pixels == nullptr) {
        std::free(image);
        return nullptr;
    }
    // Zeroed memory is an empty cache; pages that the search never reaches
    // are never touched.
    const bool slotEach = pixelCount <= kEdgeCacheMaxSlots;
    image->edgeSlotCount = slotEach ? static_cast<uint32_t>(pixelCount) : kEdgeCacheMaxSlots;
    image->edgeSlotMask = slotEach ? UINT32_MAX : kEdgeCacheMaxSlots - 1;
    image->edgeTagShift = slotEach ? 31 : kEdgeCacheMaxSlotBits;
    image->edgeEntries = static_cast<EdgeCacheWord*>(
        std::calloc(static_cast<size_t>(image->edgeSlotCount) * kEdgeCacheWordsPerSlot, sizeof(EdgeCacheWord)));
    if (image->edgeEntries == nullptr) {
        std::free(image->pixels);
        std::free(image);
        return nullptr;
    }
    image->cacheIsClear = true;
    return image;
}

int destroyPixelImage(PixelImage*& image) {
    if (image == nullptr) return 0;
    std::free(image->pixels);
    std::free(static_cast<void*>(image->edgeEntries));
    std::free(image);
    image = nullptr;
    return 1;
}

// The scaled sizes use integer division, dropping any remainder: width 101 at scale 2 gives 50.
// Scale must not be zero; creation sets it to 1.
int32_t imageAttribute(const PixelImage* image, int id) {
    if (image == nullptr) return -1;
    const PixelImage& im = *image;
    switch (id) {
        case imgWidth: return im.width;
        case imgHeight: return im.height;
        case imgPixelCount: return im.height * im.width;
        case imgXMin: return im.xMin;
        case imgXMax: return im.xMax;
        case imgYMin: return im.yMin;
        case imgYMax: return im.yMax;
        case imgScale: return im.scale;
        case imgScaledWidth: return im.width / im.scale;
        case imgScaledHeight: return im.height / im.scale;
        case imgScaledPixelCount: return (im.height / im.scale) * (im.width / im.scale);
        case imgXMinScaled: return im.xMinScaled;
        case imgXMaxScaled: return im.xMaxScaled;
        case imgYMinScaled: return im.yMinScaled;
        case imgYMaxScaled: return im.yMaxScaled;
        default: return -1;
    }
}

void clearEdgeCacheStorage(PixelImage& image) {
    image.edgeEpoch = (image.edgeEpoch + 1) % kEdgeCacheEpochs;
    // Words of the epoch that starts again are wiped.
    if (image.edgeEpoch == 0) std::memset(static_cast<void*>(image.edgeEntries), 0, tableBytes(image));
}

void releaseEdgeCacheStorage(PixelImage& image) {
    if (tableBytes(image) >= kReturnedTableBytes) {
        void* fresh = std::calloc(tableBytes(image), 1);
        if (fresh != nullptr) {
            std::free(static_cast<void*>(image.edgeEntries));
            image.edgeEntries = static_cast<EdgeCacheWord*>(fresh);
            return;
        }
    }
    clearEdgeCacheStorage(image);
}

}  // namespace ecc200
