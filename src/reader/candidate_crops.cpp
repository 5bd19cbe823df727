#include "reader/candidate_crops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "reader/reader_memory.h"
#include "reader/shared_jobs.h"
#include "reader/symbol_reading.h"

namespace ecc200 {
namespace {

// Outlines whose corners round to the same multiple of this many pixels are
// one candidate.
constexpr double kSameOutline = 4.0;

// The margin around a candidate's outline, as a share of its longer side:
// an outline located wrongly (a damaged or tapered symbol) may miss a good
// part of the symbol. At least kMinMargin pixels.
constexpr double kMarginShare = 0.5;
constexpr int32_t kMinMargin = 12;

// A crop of more pixels is not read: a symbol that large was outlined by a
// first search that had modules of two pixels or more to read it with; such
// outlines are mostly tables and frames.
constexpr int64_t kMaxCropPixels = 600 * 600;

// Candidates of one outline: the furthest stage, the first of them that got
// there, the first of them at all, and how many attempts gave the outline.
struct Grouped {
    PlaceStage stage;
    size_t first;
    size_t earliest;
    int attempts;
};

// A candidate with its outline's corners rounded.
struct Keyed {
    std::array<long, 8> key;
    size_t index;
};

double minOf(const SymbolOutline& o, bool x) {
    double v = x ? o.corners[0].x : o.corners[0].y;
    for (const Vec2& c : o.corners) v = std::min(v, x ? c.x : c.y);
    return v;
}

double maxOf(const SymbolOutline& o, bool x) {
    double v = x ? o.corners[0].x : o.corners[0].y;
    for (const Vec2& c : o.corners) v = std::max(v, x ? c.x : c.y);
    return v;
}

bool finite(const SymbolOutline& o) {
    for (const Vec2& c : o.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    return true;
}

// The crop around an outline (source locator coordinates), clipped to the
// picture; false when nothing of it lies inside.
bool cropAround(const SymbolOutline& o, const PixelImage& source, CropRect& out) {
    const double left = minOf(o, true), right = maxOf(o, true);
    const double bottom = minOf(o, false), top = maxOf(o, false);
    const double side = std::max(right - left, top - bottom);
    if (!(side >= 1.0) || side > 4.0 * std::max(source.width, source.height)) return false;
    const double margin = std::max<double>(kMinMargin, kMarginShare * side);
    const double x0 = std::max(0.0, std::floor(left - margin));
    const double x1 = std::min(source.width - 1.0, std::ceil(right + margin));
    const double y0 = std::max(0.0, std::floor(bottom - margin));
    const double y1 = std::min(source.height - 1.0, std::ceil(top + margin));
    if (x1 - x0 < 8 || y1 - y0 < 8) return false;
    out.x0 = static_cast<int32_t>(x0);
    out.width = static_cast<int32_t>(x1 - x0) + 1;
    out.row0 = source.height - 1 - static_cast<int32_t>(y1);
    out.height = static_cast<int32_t>(y1 - y0) + 1;
    out.outlineSide = side;
    return true;
}

bool cropHolds(const CropRect& r, const PixelImage& source, const Vec2& p) {
    const double row = source.height - 1 - p.y;
    return p.x >= r.x0 && p.x <= r.x0 + r.width - 1 && row >= r.row0 && row <= r.row0 + r.height - 1;
}

Vec2 centreOf(const SymbolOutline& o) {
    Vec2 c{0, 0};
    for (const Vec2& p : o.corners) {
        c.x += p.x / 4;
        c.y += p.y / 4;
    }
    return c;
}


// What one crop read, in source coordinates.
struct CropOutcome {
    std::vector<FoundSymbol> symbols;
    bool timedOut = false;
};

struct CropWork {
    const std::vector<CropRect>* crops = nullptr;
    size_t first = 0;
    size_t count = 0;
    const PixelImage* source = nullptr;
    ReadSettings settings;
    uint32_t foundBy = 0;
    std::vector<CropOutcome>* outcomes = nullptr;
};

void readOneCrop(CropWork& work, size_t index) {
    const CropRect& r = (*work.crops)[index];
    const PixelImage& source = *work.source;
    ImagePtr crop = copyCrop(r, source);
    ReadOutcome read = readSymbols(*crop, work.settings);
    CropOutcome& out = (*work.outcomes)[index];
    out.timedOut = read.status == ECC200_STATUS_TIME_LIMIT;
    // The crop's locator coordinates (y upward from its bottom row) in the
    // source's.
    const double dx = r.x0;
    const double dy = source.height - (r.row0 + r.height);
    for (FoundSymbol& s : read.symbols) {
        for (Vec2& c : s.outline.corners) {
            c.x += dx;
            c.y += dy;
        }
        if (s.strategy == 0) s.strategy = work.foundBy;
        readerAllocationPoint();
        out.symbols.push_back(std::move(s));
    }
}

void cropJob(int index, void* user) {
    CropWork& work = *static_cast<CropWork*>(user);
    readOneCrop(work, work.first + static_cast<size_t>(index));
}

}  // namespace

ImagePtr copyCrop(const CropRect& r, const PixelImage& source) {
    readerAllocationPoint();
    ImagePtr crop(createPixelImage(r.width, r.height));
    if (crop == nullptr) throw std::bad_alloc();
    const size_t rowBytes = 3 * static_cast<size_t>(r.width);
    for (int32_t row = 0; row < r.height; ++row)
        std::memcpy(crop->pixels + static_cast<size_t>(row) * rowBytes,
                    source.pixels + 3 * ((static_cast<size_t>(r.row0 + row)) * static_cast<size_t>(source.width) +
                                         static_cast<size_t>(r.x0)),
                    rowBytes);
    return crop;
}

DerivedPicture cropPlacement(const CropRect& r, const PixelImage& source) {
    DerivedPicture placement{};
    placement.scale = 1.0;
    // A crop's point (x, y) lies at (x + x0, y + the rows below the crop).
    placement.offsetX = -r.x0;
    placement.offsetY = -(source.height - (r.row0 + r.height));
    return placement;
}

std::vector<size_t> orderedCandidates(const std::vector<SparseCandidate>& candidates) {
    // Sorted by rounded outline, so that each outline's candidates lie
    // together; each run becomes one group.
    readerAllocationPoint();
    std::vector<Keyed> keyed;
    keyed.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const SparseCandidate& c = candidates[i];
        if (!finite(c.outline)) continue;
        Keyed k{};
        for (int n = 0; n < 4; ++n) {
            k.key[2 * n] = std::lround(c.outline.corners[n].x / kSameOutline);
            k.key[2 * n + 1] = std::lround(c.outline.corners[n].y / kSameOutline);
        }
        k.index = i;
        keyed.push_back(k);
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    std::vector<Grouped> groups;
    groups.reserve(keyed.size());
    for (size_t n = 0; n < keyed.size(); ++n) {
        const SparseCandidate& c = candidates[keyed[n].index];
        if (n == 0 || keyed[n].key != keyed[n - 1].key) {
            groups.push_back(Grouped{c.stage, keyed[n].index, keyed[n].index, 1});
            continue;
        }
        Grouped& g = groups.back();
        if (c.stage > g.stage) {
            g.stage = c.stage;
            g.first = keyed[n].index;
        }
        ++g.attempts;
    }
    std::sort(groups.begin(), groups.end(), [](const Grouped& a, const Grouped& b) {
        if (a.stage != b.stage) return a.stage > b.stage;
        if (a.attempts != b.attempts) return a.attempts > b.attempts;
        return a.earliest < b.earliest;
    });
    // Sized up front: a vector of the library's own type grows without
    // putting the standard library's growth code among the exports.
    std::vector<size_t> order(groups.size());
    for (size_t n = 0; n < groups.size(); ++n) order[n] = groups[n].first;
    return order;
}

std::vector<CropRect> planCrops(const std::vector<SparseCandidate>& candidates, const PixelImage& source,
                                const KnownSymbols& known, int maxCrops, PlaceStage minStage) {
    std::vector<CropRect> crops;
    for (size_t i : orderedCandidates(candidates)) {
        if (static_cast<int>(crops.size()) >= maxCrops) break;
        if (candidates[i].stage < minStage) break;
        const SymbolOutline& outline = candidates[i].outline;
        const Vec2 centre = centreOf(outline);
        if (known.covers(centre)) continue;
        bool inside = false;
        for (const CropRect& r : crops) inside = inside || cropHolds(r, source, centre);
        if (inside) continue;
        CropRect r{};
        if (cropAround(outline, source, r) && static_cast<int64_t>(r.width) * r.height <= kMaxCropPixels)
            crops.push_back(r);
    }
    return crops;
}

bool readCrops(const std::vector<CropRect>& crops, const PixelImage& source, const ReadSettings& settings,
               const TimeBudget& budget, uint32_t foundBy, KnownSymbols& known) {
    if (crops.empty()) return false;
    const int threads = effectiveThreads(settings);
    readerAllocationPoint();
    std::vector<CropOutcome> outcomes(crops.size());
    // Crops are read a round of one per thread at a time, and taken in their
    // order, so that a symbol in the first crops costs no more than their round.
    for (size_t first = 0; first < crops.size(); first += static_cast<size_t>(threads)) {
        if (known.enough(settings.maxSymbols)) return false;
        const int64_t left = static_cast<int64_t>(budget.limitMs) - static_cast<int64_t>(budget.clock.now() - budget.startTick);
        if (left < 0) return true;
        CropWork work;
        work.crops = &crops;
        work.first = first;
        work.count = std::min(crops.size() - first, static_cast<size_t>(threads));
        work.source = &source;
        work.settings = settings;
        work.foundBy = foundBy;
        work.outcomes = &outcomes;
        work.settings.threads = 1;
        work.settings.timeLimitMs = static_cast<int32_t>(left);
        if (settings.maxSymbols > 0) work.settings.maxSymbols = settings.maxSymbols - static_cast<int>(known.found.size());
        runJobs(threads, static_cast<int>(work.count), cropJob, &work);
        for (size_t k = first; k < first + work.count; ++k) {
            for (FoundSymbol& s : outcomes[k].symbols) {
                if (known.enough(settings.maxSymbols)) return false;
                known.add(std::move(s));
            }
            if (outcomes[k].timedOut) return true;
        }
    }
    return false;
}

}  // namespace ecc200
