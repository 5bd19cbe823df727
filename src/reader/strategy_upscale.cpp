// A light margin, then twice the size: modules of one pixel become two.
#include <cstddef>

#include "locate/edge_cache.h"
#include "locate/scan_context.h"
#include "reader/strategy_pictures.h"

namespace ecc200 {

namespace {

// Margin in source pixels, added before the doubling.
constexpr int32_t kMargin = 8;

// The share of pixels on an edge (as the search's seeds find one) from which
// a picture is finely textured: modules of one or two pixels put an edge at
// nearly every other pixel, modules of four or more at one in four or fewer.
// The thorough effort opens the upscaled search by the same share near the
// exact pass's seeds.
constexpr double kFineTextureShare = 0.3;
// Every second pixel of every second row is tested.
constexpr int32_t kTextureSampleStep = 2;

// Pixel of the picture with its margin: a source pixel, or the light colour.
struct PaddedPicture {
    const PixelImage& source;
    const uint8_t* light;
    const uint8_t* row(int32_t paddedRow) const {
        const int32_t r = paddedRow - kMargin;
        return r >= 0 && r < source.height ? source.pixels + 3 * static_cast<size_t>(r) * source.width : nullptr;
    }
    const uint8_t* at(const uint8_t* row, int32_t paddedCol) const {
        const int32_t c = paddedCol - kMargin;
        return row != nullptr && c >= 0 && c < source.width ? row + 3 * static_cast<size_t>(c) : light;
    }
};

bool deriveDoubled(const PixelImage& source, DerivedPicture& out, bool bilinear) {
    if (static_cast<int64_t>(source.width) * source.height > kUpscaleMaxSourcePixels) return false;
    uint8_t light[3];
    borderLightColor(source, false, light);
    const int32_t paddedW = source.width + 2 * kMargin;
    const int32_t paddedH = source.height + 2 * kMargin;
    if (!derivedPictureCreate(out, 2 * paddedW, 2 * paddedH)) return false;
    // Derived pixel j has its centre at padded coordinate (j - 0.5) / 2.
    out.scale = 2.0;
    out.offsetX = out.offsetY = 2.0 * kMargin + 0.5;
    const PaddedPicture padded{source, light};
    PixelImage& image = *out.image;
    for (int32_t row = 0; row < image.height; ++row) {
        uint8_t* dst = image.pixels + 3 * static_cast<size_t>(row) * image.width;
        const int32_t near = row >> 1;
        const uint8_t* rowNear = padded.row(near);
        if (!bilinear) {
            for (int32_t x = 0; x < image.width; ++x) {
                const uint8_t* p = padded.at(rowNear, x >> 1);
                for (int k = 0; k < 3; ++k) dst[3 * x + k] = p[k];
            }
            continue;
        }
        // Each derived pixel lies a quarter pixel from its nearest padded
        // pixel towards one neighbour: weights 3/4 and 1/4 along each axis.
        const uint8_t* rowFar = padded.row((row & 1) ? near + 1 : near - 1);
        for (int32_t x = 0; x < image.width; ++x) {
            const int32_t col = x >> 1;
            const int32_t farCol = (x & 1) ? col + 1 : col - 1;
            const uint8_t* a = padded.at(rowNear, col);
            const uint8_t* b = padded.at(rowNear, farCol);
            const uint8_t* c = padded.at(rowFar, col);
            const uint8_t* d = padded.at(rowFar, farCol);
            for (int k = 0; k < 3; ++k)
                dst[3 * x + k] = static_cast<uint8_t>((9 * a[k] + 3 * (b[k] + c[k]) + d[k] + 8) >> 4);
        }
    }
    return true;
}

}  // namespace

bool deriveUpscaled(const PixelImage& source, DerivedPicture& out) { return deriveDoubled(source, out, true); }

bool deriveUpscaledNearest(const PixelImage& source, DerivedPicture& out) {
    return deriveDoubled(source, out, false);
}

bool holdsFineTexture(PixelImage& picture) {
    const ScanContext context = scanContextInit(picture);
    const double minMagnitude = context.edgeMin * kEdgeMagnitudePerUnit;
    const int32_t x0 = picture.width / 4, x1 = picture.width - picture.width / 4;
    const int32_t y0 = picture.height / 4, y1 = picture.height - picture.height / 4;
    int64_t edges = 0;
    int64_t samples = 0;
    for (int32_t y = y0; y < y1; y += kTextureSampleStep)
        for (int32_t x = x0; x < x1; x += kTextureSampleStep) {
            edges += edgeCacheMagnitude(picture, x, y, 15) >= minMagnitude;
            ++samples;
        }
    return samples > 0 && static_cast<double>(edges) >= kFineTextureShare * static_cast<double>(samples);
}

}  // namespace ecc200
