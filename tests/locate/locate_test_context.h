// A blank picture and a scan context over it, for the location stage tests.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "image/pixel_image.h"
#include "locate/edge_cache.h"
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

// Fills the edge-cache entry of (x, y) so that the axis question (10) and
// the question of edgeDir alone answer edgeDir with the given magnitude: the
// channel sums of edgeDir are (magnitude, 0, 0) and all others zero. The
// magnitude must be a whole number from 0 to 1020 (0 answers -1, a
// degenerate gradient; with edgeDir 8 the axis question then ties to 2).
inline void setCell(PixelImage& image, int x, int y, double magnitude, uint8_t edgeDir = 2) {
    const int32_t index = pixelIndex(image, x, y);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(magnitude >= 0 && magnitude <= 1020 && magnitude == std::floor(magnitude))
        << "a planted magnitude is a channel sum";
    ASSERT_TRUE(edgeDir == 1 || edgeDir == 2 || edgeDir == 4 || edgeDir == 8);
    int32_t sums[4][3] = {};
    const int d = edgeDir == 1 ? 0 : edgeDir == 2 ? 1 : edgeDir == 4 ? 2 : 3;
    sums[d][0] = static_cast<int32_t>(magnitude);
    edgeCacheStoreSums(image, index, sums);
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
