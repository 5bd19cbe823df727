// The mirror image, left to right.
#include <cstddef>
#include <cstring>

#include "reader/strategy_pictures.h"

namespace ecc200 {

bool deriveMirrored(const PixelImage& source, DerivedPicture& out) {
    if (!derivedPictureCreate(out, source.width, source.height)) return false;
    // Set after derivedPictureCreate, which resets out and would clear it.
    out.mirrored = true;
    const int32_t w = source.width;
    for (int32_t row = 0; row < source.height; ++row) {
        const uint8_t* src = source.pixels + 3 * static_cast<size_t>(row) * w;
        uint8_t* dst = out.image->pixels + 3 * static_cast<size_t>(row) * w;
        // Whole pixels move, so channel order stays: with w = 10, column 2 lands in column 7, and
        // derivedPointToSource returns 9 - 7 = 2.
        for (int32_t x = 0; x < w; ++x) std::memcpy(dst + 3 * static_cast<size_t>(w - 1 - x), src + 3 * static_cast<size_t>(x), 3);
    }
    return true;
}

}  // namespace ecc200
