// Runs the exact search and the strategies of the full reader over one
// picture, without the reader itself: the search as the decode loop walks it
// (no time limit) and, for a strategy, the same over its derived picture with
// its tuning.
#pragma once

#include <string>

#include "image/pixel_image.h"
#include "locate/symbol_region.h"
#include "reader/strategy.h"

namespace ecc200::testing {

struct SearchOutcome {
    bool applied = false;  // the strategy derived a picture (or needs none)
    bool decoded = false;
    std::string bytes;
    SymbolRegion region{};  // the candidate that decoded, in the searched picture
    // Its four corners (bottom-left, bottom-right, top-right, top-left) in
    // source coordinates.
    Vec2 sourceCorners[4] = {};
};

// The exact search: the first candidate in grid order that decodes.
SearchOutcome exactSearch(const PixelImage& source);

// One strategy over the source; the derived picture is destroyed before it returns.
SearchOutcome strategySearch(const PixelImage& source, const Strategy& strategy);

// The strategy of the list with that id; null when there is none.
const Strategy* strategyById(uint32_t id);

}  // namespace ecc200::testing
