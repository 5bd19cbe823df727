// The strategies in the order the reader tries them, and the decoder that
// follows their tuning.
#include <cstddef>

#include "decode/region_decoder.h"
#include "decode/timing_grid_sampling.h"
#include "ecc200.h"
#include "reader/pattern_fit_search.h"
#include "reader/strategy.h"
#include "reader/strategy_pictures.h"

namespace ecc200 {

namespace {

// cos 40 degrees, the exact search's corner tolerance, as the scan context
// computes it (a constant, so that the list is ready before any dynamic
// initialisation that may ask for it).
constexpr double kSquareCos = 0.76604444311897801;
// cos 60 degrees: a finder corner opened by strong shear, up to 150 degrees
// (the exact search stops near 130).
constexpr double kWideCos = 0.5;

constexpr StrategyTuning kPlain{kSquareCos, 0};

// The upscaled picture's finest grid step: lines 4 pixels apart there, 2 in
// the source, as densely as the exact search's finest step covers the
// source, for about half the seeds of the full grid.
constexpr int32_t kUpscaledGridStep = 3;

// By pictures recovered per millisecond, each after those before it, over
// the rendered corpus of the strategies benchmark and the benchmark corpus
// together: the contrast stretch skips all but low-contrast pictures and
// reads those at once; smoothing reads noisy pictures and searches faster
// than the source (fewer edges); the margin reads symbols cut tight by the
// picture's edge and is skipped where nothing dark lies near it; the mirror
// and the wide angle search the whole picture again for rarer cases; the
// inverse with a margin adds little once the margin and smoothing have run;
// the timing grid costs only decodes of the exact pass's failed candidates
// (it needs no search of its own, and what it reads comes right after that
// pass);
// upscaling searches four times the pixels, on a coarser grid; the pattern
// fit, on small pictures only, needs no search either: it fits the largest
// outlines that the exact pass located and could not read.
constexpr Strategy kStrategies[] = {
    {ECC200_STRATEGY_CONTRAST, "contrast", deriveContrastStretched, kPlain},
    {ECC200_STRATEGY_SMOOTH, "smooth", deriveSmoothed, kPlain},
    {ECC200_STRATEGY_MARGIN, "margin", deriveWithMargin, kPlain},
    {ECC200_STRATEGY_MIRROR, "mirror", deriveMirrored, kPlain},
    {ECC200_STRATEGY_WIDE_ANGLE, "wide-angle", nullptr, {kWideCos, 0}},
    {ECC200_STRATEGY_INVERT, "invert", deriveInverted, kPlain},
    {ECC200_STRATEGY_TIMING_GRID, "timing-grid", nullptr, {kSquareCos, 1}, true},
    {ECC200_STRATEGY_UPSCALE, "upscale", deriveUpscaled, kPlain, false, kUpscaledGridStep},
    {ECC200_STRATEGY_PATTERN_FIT, "pattern-fit", nullptr, kPlain, false, 1, searchWithPatternFit,
     kPatternFitMaxSourcePixels},
};

}  // namespace

const Strategy* strategyList(int& count) {
    count = static_cast<int>(sizeof kStrategies / sizeof kStrategies[0]);
    return kStrategies;
}

DecodedMessage* decodeBeyondExact(const PixelImage& image, const SymbolRegion& region,
                                  const StrategyTuning& tuning) {
    if (tuning.moduleSampling != 1) return nullptr;
    return decodeRegionOnTimingGrid(image, region, -1);
}

DecodedMessage* decodeWithTuning(const PixelImage& image, const SymbolRegion& region,
                                 const StrategyTuning& tuning) {
    // The even grid goes first, so every tuning reads everything the exact
    // decoder reads, with the same message.
    DecodedMessage* message = decodeRegion(image, region, -1);
    return message != nullptr ? message : decodeBeyondExact(image, region, tuning);
}

}  // namespace ecc200
