// The full reader's search over one picture: the exact search, continued past
// each symbol it finds, then the strategies while time lasts.
#pragma once

#include <cstdint>
#include <vector>

#include "image/pixel_image.h"
#include "reader/found_symbols.h"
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

// Fills outcome from what a read found: the symbols in reading order and the
// status they and the time limit give.
void finishOutcome(ReadOutcome& outcome, KnownSymbols& known, bool timedOut, int32_t pictureHeight);

// Searches source (its bounds and edge cache are reset) within the settings'
// time limit, counted from this call. May throw std::bad_alloc.
ReadOutcome readSymbols(PixelImage& source, const ReadSettings& settings);

}  // namespace ecc200
