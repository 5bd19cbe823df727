// Contrast stretch of a picture whose grey levels span a narrow band.
#include <algorithm>
#include <cstddef>
#include <vector>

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
// The widest band in which the balanced and fast efforts search the
// stretched picture: a symbol whose dark and light modules differ by this
// much (two and a half times the sharp grey step of 26 levels that the
// search's edge test takes for an edge, so a blurred one too) gave their
// first search its sides already, while a texture or a grid of this
// contrast becomes a picture of edges everywhere, as costly to search as
// the first.
constexpr int kEdgeVisibleBand = 64;

// The test for steps the stretch makes edges of: tiles of kStepTile pixels,
// every kStepRowSpacing-th row; a step is a kStepBandDivisor-th of the band
// and kStepNoiseFactor times the noise; a tile holds a place worth
// stretching when one sample in kSteepTileShareInverse is a step.
constexpr int32_t kStepTile = 32;
constexpr int32_t kStepRowSpacing = 4;
constexpr int kStepBandDivisor = 4;
constexpr double kStepNoiseFactor = 5.0;
constexpr int32_t kSteepTileShareInverse = 20;

// The grey levels below which and above which the stretch puts black and
// white.
struct StretchBand {
    int low = 0;
    int high = 255;
};

StretchBand stretchBandOf(const PixelImage& source) {
    const size_t count = static_cast<size_t>(source.width) * source.height;
    int64_t histogram[256] = {};
    for (size_t i = 0; i < count; ++i) ++histogram[pixelGrey(source.pixels + 3 * i)];
    const int64_t total = static_cast<int64_t>(count);
    StretchBand b;
    int64_t seen = 0;
    for (int g = 0; g < 256; ++g) {
        seen += histogram[g];
        if (seen * 1000 < total * kLowPerMille) b.low = g + 1;
        if (seen * 1000 < total * kHighPerMille) b.high = g + 1;
    }
    return b;
}

// The pixel noise's standard deviation, from the median of the second
// difference along every fourth row (0.674 of its standard deviation, which
// is sqrt(6) times the noise's); 0 where most pixels lie on a flat ground.
double rowNoiseDeviation(const PixelImage& picture) {
    int64_t histogram[2 * 255 + 1] = {};
    int64_t count = 0;
    const size_t row = 3 * static_cast<size_t>(picture.width);
    for (int32_t y = 0; y < picture.height; y += kStepRowSpacing) {
        const uint8_t* p = picture.pixels + static_cast<size_t>(y) * row;
        for (int32_t x = 1; x + 1 < picture.width; ++x) {
            const int d = 2 * pixelGrey(p + 3 * x) - pixelGrey(p + 3 * (x - 1)) - pixelGrey(p + 3 * (x + 1));
            ++histogram[d < 0 ? -d : d];
            ++count;
        }
    }
    int64_t seen = 0;
    for (int d = 0; d <= 2 * 255; ++d) {
        seen += histogram[d];
        if (2 * seen >= count) return d / (0.674 * 2.449);
    }
    return 0;
}

}  // namespace

bool deriveContrastStretched(const PixelImage& source, DerivedPicture& out) {
    const StretchBand b = stretchBandOf(source);
    const int band = b.high - b.low;
    if (band >= kWideBand || band < kFlatBand) return false;
    if (!derivedPictureCreate(out, source.width, source.height)) return false;
    const size_t count = static_cast<size_t>(source.width) * source.height;
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(std::clamp((v - b.low) * 255 / band, 0, 255));
    for (size_t i = 0; i < 3 * count; ++i) out.image->pixels[i] = table[source.pixels[i]];
    return true;
}

bool holdsStretchableSteps(PixelImage& picture) {
    const StretchBand b = stretchBandOf(picture);
    const int band = b.high - b.low;
    if (band >= kEdgeVisibleBand || band < kFlatBand) return false;
    // A step between the neighbours two pixels apart: a quarter of the band
    // at least, and well above the noise.
    const double noise = rowNoiseDeviation(picture);
    const int minStep = std::max({band / kStepBandDivisor, static_cast<int>(kStepNoiseFactor * noise) + 1, 2});
    const int32_t tilesAcross = (picture.width + kStepTile - 1) / kStepTile;
    const int32_t tilesDown = (picture.height + kStepTile - 1) / kStepTile;
    std::vector<int32_t> steps(static_cast<size_t>(tilesAcross), 0);
    const size_t row = 3 * static_cast<size_t>(picture.width);
    int32_t best = 0;
    for (int32_t ty = 0; ty < tilesDown; ++ty) {
        std::fill(steps.begin(), steps.end(), 0);
        const int32_t yEnd = std::min(picture.height, (ty + 1) * kStepTile);
        for (int32_t y = ty * kStepTile; y < yEnd; y += kStepRowSpacing) {
            const uint8_t* p = picture.pixels + static_cast<size_t>(y) * row;
            for (int32_t x = 1; x + 1 < picture.width; ++x) {
                const int d = pixelGrey(p + 3 * (x + 1)) - pixelGrey(p + 3 * (x - 1));
                if (d >= minStep || d <= -minStep) ++steps[static_cast<size_t>(x / kStepTile)];
            }
        }
        for (int32_t s : steps) best = std::max(best, s);
    }
    const int32_t samples = kStepTile * (kStepTile / kStepRowSpacing);
    return best * kSteepTileShareInverse >= samples;
}

}  // namespace ecc200
