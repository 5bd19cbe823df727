// A blank picture and a scan context over it, for the location stage tests.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "image/pixel_image.h"
#include "locate/scan_context.h"

namespace ecc200 {
namespace locatetest {

// Owns a zero-filled picture and a context with the fixed thresholds.
struct BlankContext {
    PixelImage* image = nullptr;
    ScanContext context{};

    BlankContext(int width, int height) {
        image = createPixelImage(width, height);
        context.image = image;
        context.edgeMin = 10;
        context.squareDevnCos = std::cos(0.6981317007977318);
    }
    ~BlankContext() { destroyPixelImage(image); }
    BlankContext(const BlankContext&) = delete;
    BlankContext& operator=(const BlankContext&) = delete;
};

// Stores a cell that the cache answers as it stands for the axis question (10)
// and for a question of its own direction.
inline void setCell(PixelImage& image, int x, int y, double magnitude, uint8_t edgeDir = 2,
                    uint8_t scanDir = 2) {
    EdgeCacheCell& c = image.cache[pixelIndex(image, x, y)];
    c = EdgeCacheCell{};
    c.testedMask = 10;
    c.edgeDir = edgeDir;
    c.scanDir = scanDir;
    c.magnitude = magnitude;
    image.cacheIsClear = false;
}

// A white picture with one dark axis-aligned rectangle [x0, x1) x [y0, y1)
// (pixel coordinates, y up).
inline void paintRectangle(PixelImage& image, int x0, int y0, int x1, int y1) {
    std::memset(image.pixels, 255, static_cast<size_t>(image.width) * image.height * 3);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            std::memset(image.pixels + static_cast<size_t>(pixelIndex(image, x, y)) * 3, 0, 3);
}

}  // namespace locatetest
}  // namespace ecc200
