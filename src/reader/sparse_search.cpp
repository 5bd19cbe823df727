#include "reader/sparse_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

#include "decode/region_decoder.h"
#include "geometry/mat3.h"
#include "locate/search_grid.h"
#include "reader/first_side_check.h"
#include "reader/reader_memory.h"
#include "reader/shared_jobs.h"
#include "search/seed_search.h"

namespace ecc200 {
namespace {

// Rows of the searched picture in one band: enough that a band's start-up
// costs little against its seeds, few enough that the bands of a small
// picture keep several threads busy.
// Bands: at most kMaxBands, of at least kMinBandRows rows of the searched
// picture. A long straight edge that crosses several bands is followed once
// in each; fewer, taller bands follow it fewer times, more bands keep more
// threads busy on a small picture.
constexpr int32_t kMinBandRows = 64;

// The finest steps of the coarse rounds: lines 256, 128, ... 8 pixels apart.
constexpr int32_t kRoundSteps[] = {255, 127, 63, 31, 15, 7};
constexpr int32_t kMaxBands = 8;

// Attempts that found a first side (they trace the edges around it, which
// costs far more than a seed that finds no edge) one band makes at most, in
// all its rounds: a band of a checkerboard, a table or a page of speckles
// ends there, while a band's symbols are met in the first few dozen (on a
// page of text, after its letters' corners: hence the share by pixels). The
// count follows from the band's seeds alone, so the result does not depend
// on the threads.
constexpr int32_t kMaxCostlyAttempts = 384;
// A large band may make one such attempt for every so many of its pixels.
constexpr int64_t kPixelsPerCostlyAttempt = 512;
// An attempt counts as one more for every kSideLengthPerExtraAttempt pixels
// that its first side is longer than kPlainSideLength (as far as
// kLongestWeighedSide), in units of 1 / kAttemptUnits.
constexpr int64_t kAttemptUnits = 64;
constexpr double kPlainSideLength = 32.0;
constexpr double kSideLengthPerExtraAttempt = 256.0;
constexpr double kLongestWeighedSide = 4096.0;
// Each symbol a band finds grants it this many more: symbols come in
// groups (a sheet of labels, a rack of tubes), and the band's next ones lie
// beyond clutter that its share by pixels was not meant to pass.
constexpr int32_t kCostlyAttemptsPerFoundSymbol = kMaxCostlyAttempts / 2;
// A strip along the border makes fewer: the symbol it looks for lies across
// the picture's edge, and the strip's seeds meet its solid side or its
// timing among their first costly attempts (at the first one, on every
// symbol of the benchmark corpus cut tight by the edge), while a
// checkerboard or a table that runs into the edge offers hundreds.
constexpr int32_t kMaxBorderCostlyAttempts = 16;


// Pictures of at least this many pixels (about 316 x 316) have their first
// and second sides looked at before the costly stages
// (reader/first_side_check.h), and their seeds whose trails give no first
// side count too. The look needs a finder bar a few pixels wide; a smaller
// picture costs little to search in full, and the symbols whose modules are
// a pixel or two across come in small pictures (in the benchmark's, of at
// most 126 x 126 pixels, the look lost three of them).
constexpr int64_t kMinPixelsForSideCheck = 100000;
// A seed whose trails were followed without giving a first side counts as
// this many kAttemptUnits: on noise or fine texture, where every pixel has
// an edge, nearly all seeds end so, each with two short trails and their
// edge cache fills, and the band is to end at its cap there too. Twice as
// much lost a symbol on a printed page.
constexpr int64_t kTrailOnlyUnits = 4;

// On the same pictures, a trace of a side ends after this many probes per
// pixel of the first side (locate/scan_context.h). A trace along a side
// walks about one probe per pixel of it; the second side of an 8x64
// rectangle met at its short side is eight times as long (with four probes
// a pixel, such symbols went unread). On clutter the walk strays across
// edge after edge.
constexpr int32_t kTraceProbesPerSidePixel = 8;

// Candidates one band keeps at most (a picture full of clutter makes many).
constexpr size_t kMaxBandCandidates = 1024;

// A rectangle of the searched picture (locator coordinates) and what its
// search found.
struct Band {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
    KnownSymbols found;
    std::vector<SparseCandidate> candidates;
    std::unique_ptr<uint8_t[]> marks;  // kept from round to round
    size_t symbolsTaken = 0;     // of found, merged in earlier rounds
    size_t candidatesTaken = 0;
    int64_t costlyAttempts = 0;      // attempts that found a first side, in all rounds, in kAttemptUnits
    int32_t maxCostlyAttempts = 0;   // kMaxCostlyAttempts, or more for a large band
    bool searched = false;
    bool timedOut = false;
};

int32_t costlyAttemptsOf(const Band& b) {
    const int64_t pixels = static_cast<int64_t>(b.xMax - b.xMin + 1) * (b.yMax - b.yMin + 1);
    return static_cast<int32_t>(std::max<int64_t>(kMaxCostlyAttempts, pixels / kPixelsPerCostlyAttempt));
}

struct BandSearch {
    const SparseSearch* search = nullptr;
    const TimeBudget* budget = nullptr;
    const KnownSymbols* known = nullptr;
    const ScanContext* context = nullptr;  // the picture's context; each band copies it
    std::vector<Band>* bands = nullptr;
    int wanted = 0;  // symbols still wanted; 0: every one
    int32_t step = 1;       // this round's finest grid step
    int32_t firstStep = 0;  // the step of this round's first level; 0: the coarsest
    // Each first and second side is looked at before the costly stages, and
    // seeds whose trails gave no first side count.
    bool checkSides = false;
    // Bands above this index need not be searched: the bands up to it hold
    // the symbols wanted by themselves.
    std::atomic<int> lastNeeded{0};
};

// The hooks' view of one band.
struct BandHooks {
    const BandSearch* all;
    Band* band;
    int index;
};

Vec2 toSource(const BandSearch& all, const Vec2& p) {
    const SparseSearch& s = *all.search;
    const Vec2 onBase = s.derived != nullptr ? derivedPointToSource(*s.derived, *s.base, p) : p;
    return s.reduced != nullptr ? derivedPointToSource(*s.reduced, *s.source, onBase) : onBase;
}

// The symbol of a region of the searched picture, placed in the source.
FoundSymbol placedInSource(const BandSearch& all, const SymbolRegion& region) {
    FoundSymbol s = placedSymbol(region, nullptr, *all.search->picture);
    for (Vec2& c : s.outline.corners) c = toSource(all, c);
    s.mirrored = all.search->derived != nullptr && all.search->derived->mirrored;
    s.moduleSize = outlineModuleSize(s.outline, s.rows, s.cols);
    return s;
}

bool seedPassedOver(int32_t x, int32_t y, void* user) {
    BandHooks& h = *static_cast<BandHooks*>(user);
    if (h.index > h.all->lastNeeded.load(std::memory_order_relaxed)) return true;
    // A band whose costly attempts are spent passes over its remaining seeds.
    if (h.band->costlyAttempts >= kAttemptUnits * h.band->maxCostlyAttempts) return true;
    if (!h.all->known->found.empty() || !h.band->found.found.empty()) {
        const Vec2 p = toSource(*h.all, Vec2{static_cast<double>(x), static_cast<double>(y)});
        if (h.all->known->covers(p) || h.band->found.covers(p)) return true;
    }
    return false;
}

void keepCandidate(BandHooks& h, const SymbolRegion& region, PlaceStage stage, bool fromTransforms) {
    if (h.band->candidates.size() >= kMaxBandCandidates) return;
    SparseCandidate c{};
    c.stage = stage;
    c.region = region;
    Vec2* corners = c.outline.corners;
    if (fromTransforms) {
        // A rejected calibration may have left other corners in the record;
        // the transforms hold the last outline that passed.
        if (!mat3ApplyPoint(corners[0], Vec2{0, 0}, region.fit2raw) ||
            !mat3ApplyPoint(corners[1], Vec2{1, 0}, region.fit2raw) ||
            !mat3ApplyPoint(corners[2], Vec2{1, 1}, region.fit2raw) ||
            !mat3ApplyPoint(corners[3], Vec2{0, 1}, region.fit2raw))
            return;
    } else {
        corners[0] = region.bottomLeft;
        corners[1] = region.bottomRight;
        corners[2] = region.topRight;
        corners[3] = region.topLeft;
    }
    c.region.bottomLeft = corners[0];
    c.region.bottomRight = corners[1];
    c.region.topRight = corners[2];
    c.region.topLeft = corners[3];
    for (Vec2& p : c.outline.corners) p = toSource(*h.all, p);
    readerAllocationPoint();
    h.band->candidates.push_back(c);
}

// The share of the band's costly attempts that one takes, in kAttemptUnits:
// one, and more for a long first side, since the second side's trace and
// the calibrations walk a frame of the first side's length. The letters of a
// page give short sides; a table, graph paper or a checkerboard long ones,
// along their lines.
int64_t attemptUnits(const SymbolRegion& region) {
    const double side = std::hypot(region.topLeft.x - region.bottomLeft.x, region.topLeft.y - region.bottomLeft.y);
    const double beyond = side - kPlainSideLength;
    return kAttemptUnits + (beyond > 0 ? static_cast<int64_t>(std::min(beyond, kLongestWeighedSide) *
                                                              kAttemptUnits / kSideLengthPerExtraAttempt)
                                       : 0);
}

void noteAttempt(int32_t, int32_t, const SymbolRegion& region, void* user) {
    BandHooks& h = *static_cast<BandHooks*>(user);
    // A second side that the look rejected has cost the second edge's
    // traces, as an attempt that found no second edge.
    if (region.status == regionFound || (region.status >= regionNoSecondEdge && region.status <= regionNoSize) ||
        region.status == regionSecondSideRejected)
        h.band->costlyAttempts += attemptUnits(region);
    // A first side that the look rejected costs its trails and the look
    // only, but counts as a plain attempt: the clutter that offers such sides
    // by the thousand still ends its band at the cap.
    if (region.status == regionFirstSideRejected) h.band->costlyAttempts += kAttemptUnits;
    if (region.status == regionNoFirstEdge && h.all->checkSides) h.band->costlyAttempts += kTrailOnlyUnits;
    if (region.status >= regionNoRightEdge && region.status <= regionNoSize)
        keepCandidate(h, region, placeStageOf(region.status), true);
}

DecodedMessage* decodeKeepingFailed(const PixelImage& image, const SymbolRegion& region, void* user) {
    BandHooks& h = *static_cast<BandHooks*>(user);
    const StrategyTuning* tuning = h.all->search->tuning;
    DecodedMessage* message = tuning != nullptr ? decodeWithTuning(image, region, *tuning) : decodeRegion(image, region, -1);
    if (message == nullptr) keepCandidate(h, region, placeCandidate, false);
    return message;
}

void searchBand(BandSearch& all, int index) {
    Band& band = (*all.bands)[static_cast<size_t>(index)];
    ScanContext context = *all.context;
    context.grid = searchGridInitWithin(all.step, band.xMin, band.xMax, band.yMin, band.yMax);
    // The band's earlier rounds walked the coarser levels.
    if (all.firstStep > 0) searchGridStartAtLevel(context.grid, all.firstStep);
    // A trail that starts in the band may leave it; only the pixels whose
    // seeds the band attempts, and one beside them, need its marks.
    readerAllocationPoint();
    if (band.marks == nullptr)
        band.marks.reset(new uint8_t[static_cast<size_t>(band.yMax - band.yMin + 3) *
                                     static_cast<size_t>(band.xMax - band.xMin + 3)]());
    TraceMarks traced{band.marks.get(), band.xMin - 1, band.xMax + 1, band.yMin - 1, band.yMax + 1};
    context.traceMarks = &traced;
    if (all.checkSides) {
        context.firstSideCheck = &kSolidFirstSide;
        context.secondSideCheck = &kSolidSecondSide;
        context.traceProbesPerSidePixel = kTraceProbesPerSidePixel;
    }
    BandHooks user{&all, &band, index};
    const SeedSearchHooks hooks{seedPassedOver, decodeKeepingFailed, &user, noteAttempt};
    for (;;) {
        if (all.wanted > 0 && static_cast<int>(band.found.found.size()) >= all.wanted) break;
        SeedSearchHit hit = searchNextDecoded(context, *all.budget, 1, hooks);
        if (hit.status != regionFound) {
            band.timedOut = hit.status == regionBudgetSpent;
            break;
        }
        addDecoded(band.found, placedInSource(all, hit.region), hit.message, all.search->foundBy, all.known);
        band.maxCostlyAttempts += kCostlyAttemptsPerFoundSymbol;
    }
    // Whether the band was cut short by a band below it that holds the
    // symbols wanted: then its findings are not used.
    band.searched = index <= all.lastNeeded.load(std::memory_order_relaxed);
    if (band.searched && all.wanted > 0 && static_cast<int>(band.found.found.size()) >= all.wanted) {
        int seen = all.lastNeeded.load();
        while (index < seen && !all.lastNeeded.compare_exchange_weak(seen, index)) {
        }
    }
}

// One band of the round, unless the bands before it hold the symbols wanted.
void bandJob(int index, void* user) {
    BandSearch& all = *static_cast<BandSearch*>(user);
    if (index <= all.lastNeeded.load()) searchBand(all, index);
}

// Bands of whole rows, from the top of the picture down (locator rows count
// upward), so that the first symbols taken are the upper ones.
std::vector<Band> rowBands(const PixelImage& picture) {
    std::vector<Band> bands;
    const int32_t rows = std::max(kMinBandRows, (picture.height + kMaxBands - 1) / kMaxBands);
    for (int32_t top = picture.height - 1; top >= 0; top -= rows) {
        Band b;
        b.xMax = picture.width - 1;
        b.yMax = top;
        b.yMin = std::max(0, top - rows + 1);
        b.maxCostlyAttempts = costlyAttemptsOf(b);
        bands.push_back(std::move(b));
    }
    return bands;
}

// The strips along base's border, borderBand pixels inside and outside it,
// in the searched picture: top, bottom, left, right (the corners in the top
// and bottom strips), each clipped to the picture.
std::vector<Band> borderBands(const SparseSearch& search) {
    const PixelImage& picture = *search.picture;
    // Where base's pixel (x, y) lies in the searched picture; no strategy
    // that searches the border mirrors or scales.
    const double dx = search.derived != nullptr ? search.derived->offsetX : 0.0;
    const double dy = search.derived != nullptr ? search.derived->offsetY : 0.0;
    const int32_t d = search.borderBand;
    const int32_t left = static_cast<int32_t>(dx), bottom = static_cast<int32_t>(dy);
    const int32_t right = left + search.base->width - 1, top = bottom + search.base->height - 1;
    const int32_t rects[4][4] = {{left - d, right + d, top - d, top + d},
                                 {left - d, right + d, bottom - d, bottom + d},
                                 {left - d, left + d, bottom + d + 1, top - d - 1},
                                 {right - d, right + d, bottom + d + 1, top - d - 1}};
    std::vector<Band> bands;
    for (const auto& r : rects) {
        Band b;
        b.xMin = std::max(0, r[0]);
        b.xMax = std::min(picture.width - 1, r[1]);
        b.yMin = std::max(0, r[2]);
        b.yMax = std::min(picture.height - 1, r[3]);
        b.maxCostlyAttempts = kMaxBorderCostlyAttempts;
        if (b.xMin <= b.xMax && b.yMin <= b.yMax) bands.push_back(std::move(b));
    }
    return bands;
}

}  // namespace

SparseResult searchSparsely(const SparseSearch& search, const ReadSettings& settings, const TimeBudget& budget,
                            const KnownSymbols& known) {
    SparseResult result;
    PixelImage& picture = *search.picture;
    ScanContext context = scanContextInit(picture);
    context.sizeFamilies = settings.sizes;
    context.minModulePixels = kSparseMinModulePixels;
    if (search.tuning != nullptr) context.squareDevnCos = search.tuning->squareDevnCos;

    readerAllocationPoint();
    std::vector<Band> bands = search.borderBand > 0 ? borderBands(search) : rowBands(picture);
    if (search.maxCostlyAttempts > 0)
        for (Band& b : bands) b.maxCostlyAttempts = std::min(b.maxCostlyAttempts, search.maxCostlyAttempts);
    const int wanted = settings.maxSymbols > 0 ? settings.maxSymbols - static_cast<int>(known.found.size()) : 0;
    if (settings.maxSymbols > 0 && wanted <= 0) return result;

    BandSearch all;
    all.search = &search;
    all.budget = &budget;
    all.known = &known;
    all.context = &context;
    all.bands = &bands;
    all.wanted = wanted;
    all.checkSides = static_cast<int64_t>(picture.width) * picture.height >= kMinPixelsForSideCheck;
    const int threads = effectiveThreads(settings);

    // Coarse rounds over every band first, so that a large symbol anywhere
    // costs what the coarse grids cost; then the finest step.
    int32_t steps[sizeof kRoundSteps / sizeof kRoundSteps[0] + 1] = {};
    int rounds = 0;
    for (int32_t step : kRoundSteps)
        if (step > search.gridStep) steps[rounds++] = step;
    steps[rounds++] = search.gridStep;
    KnownSymbols merged;
    merged.found = known.found;
    const size_t before = merged.found.size();
    auto enoughMerged = [&] {
        return settings.maxSymbols > 0 && static_cast<int>(merged.found.size()) >= settings.maxSymbols;
    };
    for (int round = 0; round < rounds && !enoughMerged() && !result.timedOut; ++round) {
        all.step = steps[round];
        all.firstStep = round > 0 ? steps[round - 1] / 2 : 0;
        all.lastNeeded.store(static_cast<int>(bands.size()));
        for (Band& band : bands) band.searched = false;
        runJobs(threads, static_cast<int>(bands.size()), bandJob, &all);

        // In band order; a band that was passed over is searched now (all its
        // rounds so far) should the bands before it, once their overlaps are
        // dropped, not hold enough.
        for (size_t i = 0; i < bands.size() && !enoughMerged(); ++i) {
            Band& band = bands[i];
            if (!band.searched) {
                Band fresh;
                fresh.xMin = band.xMin;
                fresh.xMax = band.xMax;
                fresh.yMin = band.yMin;
                fresh.yMax = band.yMax;
                fresh.maxCostlyAttempts = band.maxCostlyAttempts;
                band = std::move(fresh);
                all.lastNeeded.store(static_cast<int>(bands.size()));
                for (int r = 0; r <= round; ++r) {
                    all.step = steps[r];
                    all.firstStep = r > 0 ? steps[r - 1] / 2 : 0;
                    searchBand(all, static_cast<int>(i));
                }
            }
            for (size_t k = band.symbolsTaken; k < band.found.found.size() && !enoughMerged(); ++k)
                merged.add(std::move(band.found.found[k]));
            band.symbolsTaken = band.found.found.size();
            readerAllocationPoint();
            result.candidates.insert(result.candidates.end(),
                                     band.candidates.begin() + static_cast<std::ptrdiff_t>(band.candidatesTaken),
                                     band.candidates.end());
            band.candidatesTaken = band.candidates.size();
            result.timedOut = result.timedOut || band.timedOut;
        }
    }
    result.symbols.assign(std::make_move_iterator(merged.found.begin() + static_cast<std::ptrdiff_t>(before)),
                          std::make_move_iterator(merged.found.end()));
    scanContextClear(context);
    return result;
}

}  // namespace ecc200
