/*
 * Owns the life of a picture: creation, attribute queries, cache wiping and release. A picture is
 * three heap blocks: the struct, the pixel bytes, and one block shared by both edge-cache arrays.
 * Creation either delivers all three or frees what it had obtained and returns null. The size
 * limits checked there keep later pixel counts within 32 bits.
 */
#include "image/pixel_image.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace ecc200 {

namespace {

// Edge-cache bytes of one pixel: four sum words and the state byte.
constexpr size_t kSumBytes = 4 * sizeof(EdgeSumWord);
// 17 bytes a pixel: a picture of 100 pixels takes 1700, with its state bytes starting at offset
// 1600. Putting the words first keeps them aligned.
constexpr size_t kEntryBytes = kSumBytes + sizeof(EdgeStateByte);

static_assert(std::is_trivially_default_constructible<EdgeSumWord>::value &&
                  std::is_trivially_default_constructible<EdgeStateByte>::value,
              "zeroed storage holds the cache's atomics without construction");

}  // namespace

PixelImage* createPixelImage(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    const size_t count = static_cast<size_t>(width);
    // Dividing tests the product before it is formed, so it cannot wrap; count is at least 1 here.
    if (static_cast<size_t>(height) > SIZE_MAX / count) return nullptr;
    const size_t pixelCount = count * static_cast<size_t>(height);
    // Pixel numbers are 32-bit signed, so larger pictures are not addressable.
    if (pixelCount > static_cast<size_t>(INT32_MAX) || pixelCount > SIZE_MAX / 3 ||
        pixelCount > SIZE_MAX / kEntryBytes)
        return nullptr;

    // Zeroed memory also supplies the lower bounds, xMin, yMin and their scaled forms, which are
    // not assigned below.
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
    // One block: the sum words, then the state bytes. Zeroed memory is an
    // empty cache; pages that the search never reaches are never touched.
    auto* block = static_cast<unsigned char*>(std::calloc(pixelCount, kEntryBytes));
    if (block == nullptr) {
        std::free(image->pixels);
        std::free(image);
        return nullptr;
    }
    image->edgeSums = reinterpret_cast<EdgeSumWord*>(block);
    image->edgeState = reinterpret_cast<EdgeStateByte*>(block + pixelCount * kSumBytes);
    image->cacheIsClear = true;
    return image;
}

// edgeState points into the block that edgeSums starts, so it must not be freed separately.
// Because the caller's pointer becomes null, a second call through it returns 0; other copies of
// the pointer are left dangling.
int destroyPixelImage(PixelImage*& image) {
    if (image == nullptr) return 0;
    std::free(image->pixels);
    std::free(static_cast<void*>(image->edgeSums));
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
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // Clearing the state bytes is enough, since the old sum words count only while the filled bit
    // is set. This is a plain, non-atomic write, so no other thread may be using the cache
    // meanwhile. cacheIsClear is left as it was.
    std::memset(static_cast<void*>(image.edgeState), 0, count);
}

}  // namespace ecc200
