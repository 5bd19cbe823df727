// Contrast stretch of a picture whose grey levels span a narrow band.
#include <algorithm>
#include <cstddef>

#include "reader/strategy_pictures.h"

namespace ecc200 {

namespace {

// Shares of the pixels (per mille) left below black and above white: few,
// since a small symbol on a large ground holds few of the pixels.
constexpr int64_t kLowPerMille = 1;
constexpr int64_t kHighPerMille = 999;
// A band at least this wide is left alone (the stretch would gain less than
// a factor 1.6); one narrower than the flat limit holds nothing to stretch.
constexpr int kWideBand = 160;
constexpr int kFlatBand = 6;

}  // namespace

bool deriveContrastStretched(const PixelImage& source, DerivedPicture& out) {
    const size_t count = static_cast<size_t>(source.width) * source.height;
    int64_t histogram[256] = {};
    for (size_t i = 0; i < count; ++i) ++histogram[pixelGrey(source.pixels + 3 * i)];
    const int64_t total = static_cast<int64_t>(count);
    int low = 0;
    int high = 255;
    int64_t seen = 0;
    for (int g = 0; g < 256; ++g) {
        seen += histogram[g];
        if (seen * 1000 < total * kLowPerMille) low = g + 1;
        if (seen * 1000 < total * kHighPerMille) high = g + 1;
    }
    const int band = high - low;
    if (band >= kWideBand || band < kFlatBand) return false;
    if (!derivedPictureCreate(out, source.width, source.height)) return false;
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(std::clamp((v - low) * 255 / band, 0, 255));
    for (size_t i = 0; i < 3 * count; ++i) out.image->pixels[i] = table[source.pixels[i]];
    return true;
}

}  // namespace ecc200
