#include "reader/effort_reading.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "reader/candidate_crops.h"
#include "reader/candidate_decoding.h"
#include "reader/reader_clock.h"
#include "reader/sparse_search.h"
#include "reader/strategy_pictures.h"

namespace ecc200 {
namespace {

// Up to this many pixels the first search works on the picture itself; up to
// kHalfMaxPixels on a copy of half its size, beyond that on one of a third.
// A module of 4 pixels on an A4 page at 300 dpi (8.7 megapixels) is still one
// of 2 in the half; a label photographed at 12 megapixels has modules of 8
// pixels and more, 2.7 in the third.
constexpr int64_t kWholeMaxPixels = 2'200'000;
constexpr int64_t kHalfMaxPixels = 8'800'000;

// The finest step of the first search's grid: lines 8 pixels apart still
// cross each side of the smallest symbol worth reading (10 modules of 2
// pixels) twice or more, for half the seeds of lines 4 pixels apart (the
// finest round costs most: a blank sheet or a smooth scene costs its seeds
// alone). Modules of one pixel are left to the crops' upscaling.
constexpr int32_t kSparseGridStep = 7;

// Pictures of up to this many pixels are read by the thorough reader: its
// exhaustive search of them costs what a sparse one and its strategies cost.
constexpr int64_t kExhaustiveMaxPixels = 96 * 96;

// Pixels of a picture per thread of the sparse search and what follows it,
// when the caller leaves the count to the reader: a smaller picture is read
// sooner on one thread than its bands' start-up and joins cost on several,
// and on a busy machine a band that waits for a core holds up its whole
// round.
constexpr int64_t kPixelsPerThread = 256 * 1024;

// Crops read after the first search, at most: a few, and more where the
// first search found several symbols (a sheet of labels, a rack of tubes),
// whose neighbours are likely symbols too.
constexpr int kBalancedCrops = 4;
constexpr int kFastCrops = 3;
constexpr int kCropsPerFoundSymbol = 2;

// The costly attempts (sparse_search.cpp) per band when a strategy's picture
// of a crop is searched: the crop is centred on the place where the first
// search got far, the symbol it may hold covers the middle of its bands, and
// their first costly attempts meet its sides, while the edges of a table, of
// a text or of another kind of code around it offer hundreds.
constexpr int32_t kCropCostlyAttempts = 24;

// The grid lines of a strategy's search of a crop lie at most this many
// times closer than the side of the outline the crop is planned on (in the
// strategy's picture): each side of a symbol of that size is crossed eight
// times, of one half its size four, while a crop around a large outline (a
// frame, a block of text) costs its seeds at the spacing of a small one
// otherwise.
constexpr double kGridLinesPerOutlineSide = 8.0;

// Crops that add up to this inverse share of the picture or more are not
// worth planning instead of searching it whole (worthSearchingWhole).
constexpr int64_t kCropShareForWhole = 4;

// The same for the strategies that search the whole picture again (the
// contrast stretch, smoothing; the border strips have their own):
// fewer than the first search, whose attempts may have to pass a page of
// letters first, since each of them is a rescue for a picture that the
// first search saw badly as a whole, where the symbol's sides stand out as
// well as any other edge.
constexpr int32_t kPictureCostlyAttempts = 96;

int cropsWorthReading(const ReadSettings& settings, const KnownSymbols& known) {
    const int found = static_cast<int>(known.found.size());
    return (settings.effort == ECC200_EFFORT_FAST ? kFastCrops : kBalancedCrops) + kCropsPerFoundSymbol * found;
}

uint32_t reducedFoundBy(int factor) {
    return factor == 2 ? ECC200_FOUND_REDUCED_2 : factor == 3 ? ECC200_FOUND_REDUCED_3 : ECC200_FOUND_REDUCED_4;
}

struct DerivedImageOwner {
    DerivedPicture picture{};
    ~DerivedImageOwner() { destroyPixelImage(picture.image); }
};

// The sparse search of strategy's picture, derived from base (base itself,
// with its tuning, when it derives none), into known; nothing when it does
// not apply to base; each band makes at most maxCostlyAttempts costly
// attempts (0: as its size allows), on a grid whose finest lines lie
// outlineSide / kGridLinesPerOutlineSide apart at least (outlineSide in base
// pixels; 0: as the strategy's own step). True when the time limit ended it.
bool searchStrategyPicture(const Strategy& strategy, PixelImage& base, const DerivedPicture* toSource,
                           const PixelImage& source, const ReadSettings& settings, const TimeBudget& budget,
                           KnownSymbols& known, int32_t maxCostlyAttempts = 0, double outlineSide = 0) {
    DerivedImageOwner derived;
    if (strategy.derive != nullptr && !strategy.derive(base, derived.picture)) return false;
    int32_t step = strategy.gridStepLimit > 1 ? strategy.gridStepLimit : kSparseGridStep;
    const double scale = strategy.derive != nullptr ? derived.picture.scale : 1.0;
    const double outlineStep = outlineSide * scale / kGridLinesPerOutlineSide;
    if (outlineStep > step) step = static_cast<int32_t>(outlineStep);
    const SparseSearch search{strategy.derive != nullptr ? derived.picture.image : &base,
                              strategy.derive != nullptr ? &derived.picture : nullptr,
                              &base,
                              toSource,
                              &source,
                              strategy.id,
                              step,
                              &strategy.tuning,
                              strategy.effort.borderBand,
                              maxCostlyAttempts};
    SparseResult found = searchSparsely(search, settings, budget, known);
    for (FoundSymbol& s : found.symbols) known.add(std::move(s));
    return found.timedOut;
}

// The strategies of strategyBits that derive a picture, each on each crop,
// searched sparsely. True when the time limit ended it.
bool searchCropsWithStrategies(const std::vector<CropRect>& crops, PixelImage& source, const ReadSettings& settings,
                               uint32_t strategyBits, const TimeBudget& budget, KnownSymbols& known) {
    int count = 0;
    const Strategy* strategies = strategyList(count);
    for (const CropRect& r : crops) {
        ImagePtr crop = copyCrop(r, source);
        const DerivedPicture placement = cropPlacement(r, source);
        for (int i = 0; i < count; ++i) {
            const Strategy& strategy = strategies[i];
            if ((strategy.id & strategyBits) == 0 || strategy.roughOutlines != nullptr || strategy.duringExactPass ||
                strategy.fromNearMisses)
                continue;
            if (known.enough(settings.maxSymbols)) return false;
            if (strategy.effort.worthSearching != nullptr && !strategy.effort.worthSearching(*crop)) continue;
            if (searchStrategyPicture(strategy, *crop, &placement, source, settings, budget, known,
                                      kCropCostlyAttempts, r.outlineSide))
                return true;
        }
    }
    return false;
}

}  // namespace

int firstSearchReduction(int32_t width, int32_t height) {
    const int64_t pixels = static_cast<int64_t>(width) * height;
    return pixels <= kWholeMaxPixels ? 1 : pixels <= kHalfMaxPixels ? 2 : 3;
}

namespace {

// Whether an attempt of the first search got past its second side within
// band pixels of base's border (corners in the source's coordinates, base
// reduced by factor): where a symbol cut tight by the picture's edge lies,
// its solid sides at the border carry an attempt that far, while a texture
// or a grid, whose edges meet the border everywhere, gives the border
// strips' searches their cost and rarely such a place.
bool candidateAtBorder(const std::vector<SparseCandidate>& candidates, const PixelImage& source, int32_t band,
                       int factor) {
    const double reach = static_cast<double>(band) * factor;
    for (const SparseCandidate& c : candidates)
        for (const Vec2& p : c.outline.corners) {
            const double fromBorder = std::min(std::min(p.x, source.width - 1 - p.x),
                                               std::min(p.y, source.height - 1 - p.y));
            if (fromBorder < reach) return true;
        }
    return false;
}

// Whether crops cover so much of the picture (a fourth or more, added up)
// that it is searched whole instead: the outlines of a large symbol that
// the first search only partly followed (its solid sides, short of the
// timing) may plan crops that miss the rest of it, and the whole picture
// costs little more.
bool worthSearchingWhole(const std::vector<CropRect>& crops, const PixelImage& picture) {
    int64_t covered = 0;
    for (const CropRect& r : crops) covered += static_cast<int64_t>(r.width) * r.height;
    return covered * kCropShareForWhole >= static_cast<int64_t>(picture.width) * picture.height;
}

// settings with as many threads as source is worth when the caller leaves
// the count to the reader (0): one for every kPixelsPerThread pixels, up to
// the machine's cores.
ReadSettings withThreadsFor(const ReadSettings& settings, const PixelImage& source) {
    ReadSettings s = settings;
    if (settings.threads == 0) {
        const int64_t worth = static_cast<int64_t>(source.width) * source.height / kPixelsPerThread;
        s.threads = static_cast<int>(std::clamp<int64_t>(worth, 1, effectiveThreads(settings)));
    }
    return s;
}

// The strategies of the efforts' given use that settings allow.
uint32_t strategiesFor(const ReadSettings& settings, EffortUse use) {
    int count = 0;
    const Strategy* list = strategyList(count);
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
        if (list[i].effort.use == use && (settings.effort != ECC200_EFFORT_FAST || list[i].effort.fast))
            bits |= list[i].id;
    return bits & settings.strategies;
}


}  // namespace

ReadOutcome readWithEffort(PixelImage& source, const ReadSettings& requested) {
    if (requested.thoroughWhenSmall && static_cast<int64_t>(source.width) * source.height <= kExhaustiveMaxPixels) {
        // The exhaustive search's strategies keep every thread busy even on
        // the smallest pictures.
        ReadSettings thorough = requested;
        thorough.effort = ECC200_EFFORT_THOROUGH;
        thorough.smallModulesFirst = true;
        return readSymbols(source, thorough);
    }
    const ReadSettings settings = withThreadsFor(requested, source);
    ReadOutcome outcome;
    if (settings.timeLimitMs < 0) {
        outcome.status = ECC200_STATUS_TIME_LIMIT;
        return outcome;
    }
    const TimeBudget budget = TimeBudget::startingNow(readerClock(), settings.timeLimitMs);
    KnownSymbols known;
    bool timedOut = false;

    // The first search, on the picture or on its reduced copy.
    int factor = firstSearchReduction(source.width, source.height);
    DerivedImageOwner reduced;
    if (factor > 1 && !deriveReduced(source, factor, reduced.picture)) factor = 1;
    PixelImage& base = factor > 1 ? *reduced.picture.image : source;
    const DerivedPicture* toSource = factor > 1 ? &reduced.picture : nullptr;
    const SparseSearch first{&base, nullptr, &base, toSource, &source,
                             factor > 1 ? reducedFoundBy(factor) : ECC200_FOUND_SPARSE, kSparseGridStep, nullptr};
    SparseResult sparse = searchSparsely(first, settings, budget, known);
    timedOut = sparse.timedOut;
    for (FoundSymbol& s : sparse.symbols) known.add(std::move(s));

    if (!timedOut && !known.enough(settings.maxSymbols) && factor > 1) {
        // The first search saw the reduced copy: the crops around its places
        // are read whole, at full resolution, at the same effort, before any
        // strategy searches the reduced copy again, since a symbol that the
        // reduction made too fine is read sooner there.
        const std::vector<CropRect> crops =
            planCrops(sparse.candidates, source, known, cropsWorthReading(settings, known));
        ReadSettings inCrops = settings;
        inCrops.strategies = strategiesFor(settings, EffortUse::crops);
        inCrops.thoroughWhenSmall = false;
        timedOut = readCrops(crops, source, inCrops, budget, ECC200_FOUND_SPARSE, known);
    }

    // The strategies that search a picture of their own, derived from the
    // first search's.
    int count = 0;
    const Strategy* strategies = strategyList(count);
    const uint32_t onPicture = strategiesFor(settings, EffortUse::picture);
    double noise = -1;  // measured when first asked
    for (int i = 0; i < count && !timedOut && !known.enough(settings.maxSymbols); ++i) {
        const Strategy& strategy = strategies[i];
        if ((strategy.id & onPicture) == 0) continue;
        if (strategy.effort.minNoise > 0) {
            if (noise < 0) noise = noisyPixelShare(base);
            if (noise < strategy.effort.minNoise) continue;
        }
        if (strategy.effort.borderBand > 0 &&
            !candidateAtBorder(sparse.candidates, source, strategy.effort.borderBand, factor))
            continue;
        if (strategy.effort.worthSearching != nullptr && !strategy.effort.worthSearching(base)) continue;
        std::vector<CropRect> nearCrops;
        if (strategy.effort.nearStage != placeNothing && factor == 1)
            nearCrops = planCrops(sparse.candidates, source, known, cropsWorthReading(settings, known),
                                  static_cast<PlaceStage>(strategy.effort.nearStage));
        if (strategy.effort.nearStage != placeNothing && factor == 1 && !worthSearchingWhole(nearCrops, source)) {
            timedOut = searchCropsWithStrategies(nearCrops, source, settings, strategy.id, budget, known);
        } else {
            timedOut = searchStrategyPicture(strategy, base, toSource, source, settings, budget, known,
                                             kPictureCostlyAttempts);
        }
    }

    // The places it got far, at full resolution, with the strategies that
    // work on candidates.
    if (!timedOut && !known.enough(settings.maxSymbols) && factor == 1) {
        timedOut = decodeCandidatesInPlace(sparse.candidates, source, settings,
                                           strategiesFor(settings, EffortUse::crops), budget, known);
    }
    if (!timedOut && !known.enough(settings.maxSymbols) && factor == 1 &&
        settings.effort != ECC200_EFFORT_FAST) {
        // The first search saw the picture itself: each crop is searched
        // again only in the pictures of the strategies that derive one.
        const std::vector<CropRect> crops =
            planCrops(sparse.candidates, source, known, cropsWorthReading(settings, known));
        timedOut = searchCropsWithStrategies(crops, source, settings, strategiesFor(settings, EffortUse::crops),
                                             budget, known);
    }

    finishOutcome(outcome, known, timedOut, source.height);
    return outcome;
}

}  // namespace ecc200
