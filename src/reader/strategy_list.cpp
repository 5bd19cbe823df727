// The strategies in the order the reader tries them, and the decoder that
// follows their tuning.
#include <cstddef>

#include "decode/region_decoder.h"
#include "ecc200.h"
#include "reader/decoders/damaged_reading.h"
#include "reader/decoders/timing_grid_sampling.h"
#include "reader/pattern_fit_search.h"
#include "reader/place_map.h"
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

// The near misses (by seeds, most first) whose sides the damaged reading
// measures again; the real symbol's near misses come first on all but the
// most cluttered pictures.
constexpr int kNearMissRefits = 16;

// The upscaled picture's finest grid step: lines 4 pixels apart there, 2 in
// the source, as densely as the exact search's finest step covers the
// source, for about half the seeds of the full grid.
constexpr int32_t kUpscaledGridStep = 3;

// The finest grid step of the searches over pictures of the source's size:
// lines 4 pixels apart still cross every side of a symbol of 2-pixel modules
// several times, for half the seeds of the full grid (the exact pass has
// already tried every pixel).
constexpr int32_t kStrategyGridStep = 4;

// Seeds within this many pixels of the source's border: a symbol cut tight
// by the picture's edge has its solid sides or its timing there.
constexpr int32_t kMarginBand = 8;

// Shares of seeds on an edge around a seed: the modules of a symbol put an
// edge at one pixel in seven or more, even modules of 6 pixels; modules of
// one pixel at nearly every pixel.
constexpr double kTexture = 0.15;
constexpr double kFineTexture = 0.3;

// The share of noisy pixels (noisyPixelShare) from which the balanced effort
// smooths the whole picture: pixel noise of a standard deviation of about 20
// grey levels; print and clutter stay well below.
constexpr double kNoisyPicture = 0.5;


// The gates, by where the exact pass's attempts stand near the symbols each
// strategy reads (rendered cases of each strategy, harder ones than it needs
// to read, and the benchmark corpus) against where they stand in clutter and
// on blank ground. Smoothing and upscaling create no edge where the source
// has none, so they need one somewhere; a noisy symbol and one of one-pixel
// modules may still stop the exact attempts at once, but they are textured,
// one-pixel modules densely. The mirror image changes what a candidate
// becomes once its outline stands (a mirrored symbol is located as a
// transposed one); the wide corner tolerance once the top edge is sought (a
// symbol sheared to 145 degrees still gets its right edge). The inverse with a margin
// and the margin alone read symbols whose ground ends at the picture's edge,
// and those give the exact pass a first side there.
constexpr SeedGate kTextured{placeEdge, kTexture, 0};
constexpr SeedGate kFinelyTextured{placeEdge, kFineTexture, 0};
constexpr SeedGate kPastRightEdges{placeRightEdge, kTexture, 0};
constexpr SeedGate kNearOutlines{placeOutline, kTexture, 0};
constexpr SeedGate kFirstSidesAtTheBorder{placeFirstSide, 0, kMarginBand};
constexpr SeedGate kTexturedFirstSidesAtTheBorder{placeFirstSide, kTexture, kMarginBand};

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
// pass), and so does the damaged reading of the near misses that pass
// located and could not calibrate or size;
// upscaling searches four times the pixels, on a coarser grid; the pattern
// fit, on small pictures only, needs no search either: it fits the largest
// outlines that the exact pass located and could not read.
// At the balanced and fast efforts: contrast, margin and inversion search
// a picture derived from the first search's, sparsely (they test the picture
// themselves, and margin and inversion seed only near its border, where
// their symbols lie, and only where the first search got past a second side
// near it), and so does smoothing on a noisy picture, within crops around
// the places where the first search got past a second side (it makes no
// edge where there was none) unless those add up to a fourth of it; the
// contrast stretch only in a narrow band of grey levels where some place
// holds steps that it makes edges of. The
// others work within the crops around the first search's candidates
// (upscaling only in a finely textured crop), and at the fast effort only
// the timing grid and the damaged reading do.
constexpr EffortGate kOnSteps{EffortUse::picture, true, 0, 0, holdsStretchableSteps};
constexpr EffortGate kAtTheBorder{EffortUse::picture, true, 2 * kMarginBand};
constexpr EffortGate kAtTheBorderBalanced{EffortUse::picture, false, 2 * kMarginBand};
constexpr EffortGate kOnNoisyPicture{EffortUse::picture, false, 0, kNoisyPicture, nullptr, placeSecondSide};
constexpr EffortGate kInCrops{EffortUse::crops, true};
constexpr EffortGate kInCropsBalanced{EffortUse::crops, false};
constexpr EffortGate kInFineCropsBalanced{EffortUse::crops, false, 0, 0, holdsFineTexture};

constexpr Strategy kStrategies[] = {
    {ECC200_STRATEGY_CONTRAST, "contrast", deriveContrastStretched, kPlain, false, kStrategyGridStep, {}, nullptr, 0,
     false, kOnSteps},
    {ECC200_STRATEGY_SMOOTH, "smooth", deriveSmoothed, kPlain, false, kStrategyGridStep, kTextured, nullptr, 0, false,
     kOnNoisyPicture},
    {ECC200_STRATEGY_MARGIN, "margin", deriveWithMargin, kPlain, false, kStrategyGridStep, kFirstSidesAtTheBorder,
     nullptr, 0, false, kAtTheBorder},
    {ECC200_STRATEGY_MIRROR, "mirror", deriveMirrored, kPlain, false, kStrategyGridStep, kNearOutlines, nullptr, 0,
     false, kInCropsBalanced},
    {ECC200_STRATEGY_WIDE_ANGLE, "wide-angle", nullptr, {kWideCos, 0}, false, kStrategyGridStep, kPastRightEdges,
     nullptr, 0, false, kInCropsBalanced},
    {ECC200_STRATEGY_INVERT, "invert", deriveInverted, kPlain, false, kStrategyGridStep,
     kTexturedFirstSidesAtTheBorder, nullptr, 0, false, kAtTheBorderBalanced},
    {ECC200_STRATEGY_TIMING_GRID, "timing-grid", nullptr, {kSquareCos, 1}, true, 1, {}, nullptr, 0, false, kInCrops},
    {ECC200_STRATEGY_DAMAGED, "damaged", nullptr, kPlain, false, 1, {}, nullptr, 0, true, kInCrops},
    {ECC200_STRATEGY_UPSCALE, "upscale", deriveUpscaled, kPlain, false, kUpscaledGridStep, kFinelyTextured, nullptr,
     0, false, kInFineCropsBalanced},
    {ECC200_STRATEGY_PATTERN_FIT, "pattern-fit", nullptr, kPlain, false, 1, {}, searchWithPatternFit,
     kPatternFitMaxSourcePixels, false, kInCropsBalanced},
};

}  // namespace

const Strategy* strategyList(int& count) {
    count = static_cast<int>(sizeof kStrategies / sizeof kStrategies[0]);
    return kStrategies;
}

uint32_t knownStrategyBits() {
    uint32_t bits = 0;
    for (const Strategy& s : kStrategies) bits |= s.id;
    return bits;
}

const char* strategyValueName(uint32_t value) {
    switch (value) {
        case 0: return "exact";
        case ECC200_FOUND_SPARSE: return "sparse";
        case ECC200_FOUND_REDUCED_2: return "reduced 1/2";
        case ECC200_FOUND_REDUCED_3: return "reduced 1/3";
        case ECC200_FOUND_REDUCED_4: return "reduced 1/4";
        default: break;
    }
    for (const Strategy& s : kStrategies)
        if (s.id == value) return s.name;
    return nullptr;
}

DecodedMessage* decodeBeyondExact(const PixelImage& image, const SymbolRegion& region,
                                  const StrategyTuning& tuning) {
    if (tuning.moduleSampling != 1) return nullptr;
    return decodeRegionOnTimingGrid(image, region, -1);
}

DecodedMessage* decodeNearMiss(const PixelImage& image, SymbolRegion& region, uint32_t families, int rank,
                               double minModulePixels) {
    return decodeAmidDamage(image, region, families, rank < kNearMissRefits, minModulePixels);
}

DecodedMessage* decodeWithTuning(const PixelImage& image, const SymbolRegion& region,
                                 const StrategyTuning& tuning) {
    // The even grid goes first, so every tuning reads everything the exact
    // decoder reads, with the same message.
    DecodedMessage* message = decodeRegion(image, region, -1);
    return message != nullptr ? message : decodeBeyondExact(image, region, tuning);
}

}  // namespace ecc200
