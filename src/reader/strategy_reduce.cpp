// A copy of the picture reduced by a whole factor, each pixel the mean of a
// square of source pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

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
    // The rounded mean of every sum a square can have, and one row of sums,
    // filled source row by source row so that the source is read in order.
    const size_t sumCount = 3 * static_cast<size_t>(w);
    std::unique_ptr<uint8_t[]> mean(new (std::nothrow) uint8_t[static_cast<size_t>(255 * area + 1)]);
    std::unique_ptr<uint32_t[]> sums(new (std::nothrow) uint32_t[sumCount]);
    if (mean == nullptr || sums == nullptr) {
        destroyPixelImage(out.image);
        return false;
    }
    for (int v = 0; v <= 255 * area; ++v) mean[static_cast<size_t>(v)] = static_cast<uint8_t>((v + area / 2) / area);
    for (int32_t y = 0; y < h; ++y) {
        std::fill(sums.get(), sums.get() + sumCount, 0u);
        const uint8_t* top = source.pixels + static_cast<size_t>(y) * static_cast<size_t>(factor) * sourceRow;
        for (int j = 0; j < factor; ++j) {
            const uint8_t* p = top + static_cast<size_t>(j) * sourceRow;
            for (size_t x = 0; x < sumCount; x += 3)
                for (int i = 0; i < factor; ++i, p += 3) {
                    sums[x] += p[0];
                    sums[x + 1] += p[1];
                    sums[x + 2] += p[2];
                }
        }
        uint8_t* d = out.image->pixels + 3 * static_cast<size_t>(y) * static_cast<size_t>(w);
        for (size_t i = 0; i < sumCount; ++i) d[i] = mean[sums[i]];
    }
    return true;
}

}  // namespace ecc200
