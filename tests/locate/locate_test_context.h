// A blank picture and a scan context over it, for the location stage tests.
#pragma once

#include <cmath>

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

}  // namespace locatetest
}  // namespace ecc200
