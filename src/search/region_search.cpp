// The region search: the loop that joins locating and decoding. Each seed
// runs through the locator's stages, and size detection is a candidate's last.
// Pinned: its results are fixed by bench/golden/exact.txt (src/README.md);
// check any change with ctest --preset default -L golden.
#include "search/region_search.h"

#include "decode/size_detection.h"
#include "locate/edge_cache.h"
#include "locate/edge_calibration.h"
#include "locate/edge_trail.h"
#include "locate/first_edge.h"
#include "locate/second_edge.h"

namespace ecc200 {

namespace {

// A candidate needs this many trail votes in its strongest direction.
constexpr int32_t kMinDirectionVotes = 8;

SymbolRegion attemptThroughStages(ScanContext& context, int32_t x, int32_t y, void*) {
    return tryRegionAt(context, x, y);
}

// The record of an attempt that ended at its seed: every field zero but the
// status, as a value-initialised record has them. Set field by field, which
// compiles to a few plain stores; clearing the whole record at once becomes a
// string instruction whose start-up costs more than the stores, and most of
// a picture's seeds end here.
SymbolRegion seedFailure(int32_t status) {
    SymbolRegion r;
    r.status = status;
    r.offColor = 0.0;
    r.onColor = 0.0;
    r.colorAxis = ColorAxis{};
    r.cornerMask = 0;
    r.bottomLeft = r.bottomRight = r.topRight = r.topLeft = Vec2{0.0, 0.0};
    r.raw2fit = Mat3{};
    r.fit2raw = Mat3{};
    r.sizeIdx = 0;
    r.symbolRows = 0;
    r.symbolCols = 0;
    return r;
}

}  // namespace

bool budgetTestDue(int32_t status, int32_t& quickSinceTick) {
    if (status != regionNoEdge && status != regionOutside && status != regionAlreadyTraced) return true;
    const bool due = quickSinceTick == 0;
    if (++quickSinceTick == kQuickAttemptsPerTick) quickSinceTick = 0;
    return due;
}

SymbolRegion findNextRegionWith(ScanContext& context, const TimeBudget* budget,
                                const RegionSearchHooks& hooks) {
    GridPosition pos = searchGridCurrent(context.grid);
    if (pos.status == 2) {
        SymbolRegion exhausted{};
        exhausted.status = regionGridExhausted;
        return exhausted;
    }
    int32_t quickSinceTick = 0;
    for (;;) {
        // The grid moves on first, so the next search starts after this pixel
        // whatever the attempt gives.
        const GridPosition next = searchGridAdvance(context.grid);
        // Most attempts end at their seed's entry: the next one's loads start now.
        if (next.status != 2) edgeCachePrefetch(*context.image, next.x, next.y);
        SymbolRegion region = hooks.attempt(context, pos.x, pos.y, hooks.user);
        if (region.status == regionFound) return region;
        if (budget != nullptr && budgetTestDue(region.status, quickSinceTick) && budget->spent()) {
            region.status = regionBudgetSpent;
            return region;
        }
        pos = next;
        if (pos.status == 2) {
            region.status = regionGridExhausted;
            return region;
        }
    }
}

SymbolRegion findNextRegion(ScanContext& context, const TimeBudget* budget) {
    const RegionSearchHooks hooks{attemptThroughStages, nullptr};
    return findNextRegionWith(context, budget, hooks);
}

SymbolRegion tryRegionAt(ScanContext& context, int32_t x, int32_t y) {
    if (!imageContains(*context.image, 0, x, y)) return seedFailure(regionOutside);

    // Most seeds are too weak for an edge, which their strength alone tells,
    // without the unit gradient that edgeStepAt works out for its answer.
    const double minMagnitude = context.edgeMin * kEdgeMagnitudePerUnit;
    if (!(edgeCacheMagnitude(*context.image, x, y, 15) >= minMagnitude))
        return seedFailure(regionNoEdge);
    const EdgeStep seed = edgeStepAt(context, x, y, nullptr);
    if (!seed.found) return seedFailure(regionNoEdge);
    if (context.traceMarks != nullptr && tracedNear(*context.traceMarks, x, y))
        return seedFailure(regionAlreadyTraced);

    SymbolRegion region{};
    region.status = regionOutside;

    // Both trails vote into one histogram of edge directions.
    int32_t histogram[kAngleBins] = {};
    int32_t bestBin = 0;
    const PlaneRay rayPlus = followTrail(context, seed, +1, histogram, bestBin);
    const PlaneRay rayMinus = followTrail(context, seed, -1, histogram, bestBin);
    if (bestBin < 0 || bestBin >= kAngleBins || histogram[bestBin] < kMinDirectionVotes) {
        region.status = regionNoFirstEdge;
        return region;
    }
    if (alignFirstEdge(context, region, rayPlus, rayMinus) != 1) {
        region.status = regionNoFirstEdge;
        return region;
    }
    if (context.firstSideCheck != nullptr &&
        !context.firstSideCheck->passes(context, region, context.firstSideCheck->user)) {
        region.status = regionFirstSideRejected;
        return region;
    }
    if (findSecondEdge(context, region) != 1) {
        region.status = regionNoSecondEdge;
        return region;
    }
    if (context.secondSideCheck != nullptr &&
        !context.secondSideCheck->passes(context, region, context.secondSideCheck->user)) {
        region.status = regionSecondSideRejected;
        return region;
    }
    if (calibrateRightEdge(context, region) != 1) {
        region.status = regionNoRightEdge;
        return region;
    }
    if (calibrateTopEdge(context, region) != 1) {
        region.status = regionNoTopEdge;
        return region;
    }
    const int sized = detectSymbolSize(*context.image, region, context.sizeFamilies, context.minModulePixels);
    region.status = sized == 1 ? regionFound : regionNoSize;
    return region;
}

}  // namespace ecc200
