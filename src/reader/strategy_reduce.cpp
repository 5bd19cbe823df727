// A copy of the picture reduced by a whole factor, each pixel the mean of a
// square of source pixels.
#include <cstddef>

#include "reader/strategy_pictures.h"

namespace ecc200 {

bool deriveReduced(const PixelImage& source, int factor, DerivedPicture& out) {
    if (factor < 2) return false;
    const int32_t w = source.width / factor;
    const int32_t h = source.height / factor;
    if (w < kMinReducedSide || h < kMinReducedSide) return false;
    if (!derivedPictureCreate(out, w, h)) return false;
    // The reduced picture covers the source's top h * factor rows (rows are
    // stored top first) and its left w * factor columns. Derived pixel i has
    // its centre at source pixel factor * i + (factor - 1) / 2, counted from
    // the left and, upward, from the lowest covered row.
    out.scale = 1.0 / factor;
    const double centre = (factor - 1) / 2.0;
    out.offsetX = -centre / factor;
    out.offsetY = -(centre + (source.height - static_cast<double>(factor) * h)) / factor;
    const size_t sourceRow = 3 * static_cast<size_t>(source.width);
    const int area = factor * factor;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = out.image->pixels + 3 * static_cast<size_t>(y) * static_cast<size_t>(w);
        const uint8_t* top = source.pixels + static_cast<size_t>(y) * static_cast<size_t>(factor) * sourceRow;
        for (int32_t x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int j = 0; j < factor; ++j) {
                    const uint8_t* p = top + j * sourceRow + 3 * static_cast<size_t>(x) * factor + k;
                    for (int i = 0; i < factor; ++i) sum += p[3 * i];
                }
                d[3 * x + k] = static_cast<uint8_t>((sum + area / 2) / area);
            }
    }
    return true;
}

}  // namespace ecc200
