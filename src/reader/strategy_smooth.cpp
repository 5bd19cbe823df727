// Gaussian smoothing, sigma 0.7 pixel, as two passes of a five-tap kernel.
#include <algorithm>
#include <cstddef>

#include "reader/strategy_pictures.h"

namespace ecc200 {

namespace {

// exp(-i^2 / (2 * 0.7^2)) for i = 0, 1, 2, normalised to a sum of 256.
constexpr int kCentre = 146;
constexpr int kNear = 53;
constexpr int kFar = 2;

}  // namespace

bool deriveSmoothed(const PixelImage& source, DerivedPicture& out) {
    const int32_t w = source.width;
    const int32_t h = source.height;
    if (w < 3 || h < 3) return false;
    if (!derivedPictureCreate(out, w, h)) return false;
    uint8_t* const dst = out.image->pixels;
    const uint8_t* const src = source.pixels;
    const size_t rowBytes = 3 * static_cast<size_t>(w);

    // Down the columns from the source, rows beyond the border repeat it.
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* r0 = src + std::max(row - 2, 0) * rowBytes;
        const uint8_t* r1 = src + std::max(row - 1, 0) * rowBytes;
        const uint8_t* r2 = src + row * rowBytes;
        const uint8_t* r3 = src + std::min(row + 1, h - 1) * rowBytes;
        const uint8_t* r4 = src + std::min(row + 2, h - 1) * rowBytes;
        uint8_t* d = dst + row * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i)
            d[i] = static_cast<uint8_t>((kFar * (r0[i] + r4[i]) + kNear * (r1[i] + r3[i]) + kCentre * r2[i] + 128) >> 8);
    }
    // Along each row in place: the two values to the left are kept before
    // they are overwritten.
    for (int32_t row = 0; row < h; ++row) {
        uint8_t* d = dst + row * rowBytes;
        for (int k = 0; k < 3; ++k) {
            int left2 = d[k];
            int left1 = d[k];
            for (int32_t x = 0; x < w; ++x) {
                const int here = d[3 * x + k];
                const int right1 = d[3 * std::min(x + 1, w - 1) + k];
                const int right2 = d[3 * std::min(x + 2, w - 1) + k];
                d[3 * x + k] = static_cast<uint8_t>(
                    (kFar * (left2 + right2) + kNear * (left1 + right1) + kCentre * here + 128) >> 8);
                left2 = left1;
                left1 = here;
            }
        }
    }
    return true;
}

}  // namespace ecc200
