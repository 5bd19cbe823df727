// The region search: walks the grid and grows a candidate from each pixel.
#pragma once

#include <cstdint>

#include "locate/scan_context.h"
#include "locate/symbol_region.h"
#include "search/time_budget.h"

namespace ecc200 {

// Next candidate with status 0, or a record with status 2 (budget spent) or 3
// (grid exhausted). A null budget means no time limit; the budget's clock is
// read after failed attempts as budgetTestDue says.
SymbolRegion findNextRegion(ScanContext& context, const TimeBudget* budget);

// One attempt at (x, y): status 0, 1 or 4 to 9.
SymbolRegion tryRegionAt(ScanContext& context, int32_t x, int32_t y);

// The search with the attempt at one pixel replaceable. findNextRegion uses
// tryRegionAt.
struct RegionSearchHooks {
    SymbolRegion (*attempt)(ScanContext& context, int32_t x, int32_t y, void* user);
    void* user;
};

// Quick failed attempts between two readings of the clock.
constexpr int32_t kQuickAttemptsPerTick = 64;

// Whether the budget is tested after a failed attempt with this status. Most
// attempts end at once, without an edge at the seed (or outside); after those
// the clock is read only at the first and then every kQuickAttemptsPerTick-th,
// so that a run of them costs almost no clock reads and overshoots the limit
// by a few microseconds at most. After every other failed attempt it is read.
// quickSinceTick is the caller's counter, 0 at the start of a search.
bool budgetTestDue(int32_t status, int32_t& quickSinceTick);

SymbolRegion findNextRegionWith(ScanContext& context, const TimeBudget* budget,
                                const RegionSearchHooks& hooks);

}  // namespace ecc200
