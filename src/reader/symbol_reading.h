// The full reader's search over one picture: the exact search, continued past
// each symbol it finds, then the strategies while time lasts.
#pragma once

#include <cstdint>
#include <vector>

#include "image/pixel_image.h"
#include "reader/found_symbol.h"
#include "reader/read_settings.h"

namespace ecc200 {

// A strategy whose search ran, and how many of its seeds it attempted (those
// its gate and the symbols already found did not pass over).
struct StrategyRun {
    uint32_t strategy;  // one ECC200_STRATEGY_* bit
    int64_t seedsTried;
};

struct ReadOutcome {
    int status = 0;                    // ECC200_STATUS_*
    std::vector<FoundSymbol> symbols;  // in reading order
    std::vector<StrategyRun> strategyRuns;  // in the order they ran
};

// Searches source (its bounds and edge cache are reset) within the settings'
// time limit, counted from this call. May throw std::bad_alloc.
ReadOutcome readSymbols(PixelImage& source, const ReadSettings& settings);

// The picture point of a locator point: origin at the top-left corner of the
// top-left pixel, y downward, pixel (i, j) covering [i, i + 1] x [j, j + 1].
Vec2 topLeftOrigin(const Vec2& locatorPoint, int32_t pictureHeight);

}  // namespace ecc200
