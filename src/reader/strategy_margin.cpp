// A light margin around the picture, or around its inverse.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "reader/strategy_pictures.h"

namespace ecc200 {

namespace {

// Pixels nearer than this to the edge that are dark make the margin worth trying.
constexpr int32_t kEdgeBand = 4;
// Grey levels below the light level that count as dark.
constexpr int kDarkBelowLight = 60;

// The margin in pixels: room for the quiet-zone checks, a module beyond the
// symbol, even for a symbol that fills the picture.
int32_t marginWidth(const PixelImage& source) {
    return std::clamp<int32_t>(std::max(source.width, source.height) / 8, 8, 160);
}

bool darkNearEdge(const PixelImage& image, bool inverted, int lightGrey) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    const int32_t band = std::min(kEdgeBand, std::min(w, h));
    for (int32_t row = 0; row < h; ++row) {
        const bool edgeRow = row < band || row >= h - band;
        const uint8_t* p = image.pixels + 3 * static_cast<size_t>(row) * w;
        for (int32_t x = 0; x < w; ++x) {
            if (!edgeRow && x == band) x = std::max(band, w - band);
            const int grey = pixelGrey(p + 3 * static_cast<size_t>(x));
            if ((inverted ? 255 - grey : grey) < lightGrey - kDarkBelowLight) return true;
        }
    }
    return false;
}

bool deriveMarginPicture(const PixelImage& source, bool inverted, DerivedPicture& out) {
    uint8_t light[3];
    borderLightColor(source, inverted, light);
    if (!darkNearEdge(source, inverted, pixelGrey(light))) return false;
    const int32_t pad = marginWidth(source);
    if (source.width > INT32_MAX - 2 * pad || source.height > INT32_MAX - 2 * pad) return false;
    if (!derivedPictureCreate(out, source.width + 2 * pad, source.height + 2 * pad)) return false;
    out.offsetX = pad;
    out.offsetY = pad;
    PixelImage& image = *out.image;
    const size_t rowBytes = 3 * static_cast<size_t>(image.width);
    for (int32_t row = 0; row < image.height; ++row) {
        uint8_t* dst = image.pixels + row * rowBytes;
        const int32_t sourceRow = row - pad;
        const bool inside = sourceRow >= 0 && sourceRow < source.height;
        for (int32_t x = 0; x < image.width; ++x) {
            if (inside && x == pad) {
                const uint8_t* src = source.pixels + 3 * static_cast<size_t>(sourceRow) * source.width;
                uint8_t* d = dst + 3 * static_cast<size_t>(x);
                const size_t bytes = 3 * static_cast<size_t>(source.width);
                if (inverted) {
                    for (size_t i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>(255 - src[i]);
                } else {
                    std::memcpy(d, src, bytes);
                }
                x += source.width - 1;
                continue;
            }
            std::memcpy(dst + 3 * static_cast<size_t>(x), light, 3);
        }
    }
    return true;
}

}  // namespace

bool deriveWithMargin(const PixelImage& source, DerivedPicture& out) { return deriveMarginPicture(source, false, out); }

bool deriveInverted(const PixelImage& source, DerivedPicture& out) { return deriveMarginPicture(source, true, out); }

}  // namespace ecc200
