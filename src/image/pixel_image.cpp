#include "image/pixel_image.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ecc200 {

PixelImage* createPixelImage(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    const size_t count = static_cast<size_t>(width);
    if (static_cast<size_t>(height) > SIZE_MAX / count) return nullptr;
    const size_t pixelCount = count * static_cast<size_t>(height);
    // Pixel numbers are 32-bit signed, so larger pictures are not addressable.
    if (pixelCount > static_cast<size_t>(INT32_MAX) || pixelCount > SIZE_MAX / 3 ||
        pixelCount > SIZE_MAX / sizeof(EdgeCacheCell))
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
    image->cache = static_cast<EdgeCacheCell*>(std::calloc(pixelCount, sizeof(EdgeCacheCell)));
    if (image->cache == nullptr) {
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
    std::free(image->cache);
    std::free(image);
    image = nullptr;
    return 1;
}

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

int imageContains(const PixelImage& image, int32_t margin, int32_t x, int32_t y) {
    // 64-bit sums so that no margin or coordinate can overflow.
    const int64_t m = margin;
    return (x - m >= image.xMinScaled && x + m <= image.xMaxScaled &&
            y - m >= image.yMinScaled && y + m <= image.yMaxScaled)
               ? 1
               : 0;
}

int imageContainsReal(const PixelImage& image, double x, double y) {
    return (x >= static_cast<double>(image.xMinScaled) &&
            x <= static_cast<double>(image.xMaxScaled) &&
            y >= static_cast<double>(image.yMinScaled) &&
            y <= static_cast<double>(image.yMaxScaled))
               ? 1
               : 0;
}

int32_t pixelIndex(const PixelImage& image, int32_t x, int32_t y) {
    if (!imageContains(image, 0, x, y)) return -1;
    return ((image.pageHeight - 1 - y) * image.width + x) * image.scale;
}

int readPixel(const PixelImage& image, int32_t x, int32_t y, uint8_t out[3]) {
    const int32_t n = pixelIndex(image, x, y);
    if (n < 0) return 0;
    std::memcpy(out, image.pixels + static_cast<size_t>(n) * 3, 3);
    return 1;
}

}  // namespace ecc200
