// The region search: walks the grid and grows a candidate from each pixel.
#pragma once

#include <cstdint>

#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Next candidate with status 0, or a record with status 2 (budget spent) or 3
// (grid exhausted). A null budget means no time limit.
SymbolRegion findNextRegion(ScanContext& context, const TimeBudget* budget);

// One attempt at (x, y): status 0, 1 or 4 to 9.
SymbolRegion tryRegionAt(ScanContext& context, int32_t x, int32_t y);

// The search with its two collaborators replaceable: the attempt at one pixel
// and the millisecond tick. findNextRegion uses tryRegionAt and the system tick.
struct RegionSearchHooks {
    SymbolRegion (*attempt)(ScanContext& context, int32_t x, int32_t y, void* user);
    uint32_t (*tick)(void* user);
    void* user;
};

SymbolRegion findNextRegionWith(ScanContext& context, const TimeBudget* budget,
                                const RegionSearchHooks& hooks);

}  // namespace ecc200
