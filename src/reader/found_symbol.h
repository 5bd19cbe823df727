// One symbol the full reader found, before it becomes a public record.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/symbol_outline.h"

namespace ecc200 {

struct FoundSymbol {
    // In the source picture's locator coordinates (y upward): the finder
    // corner, the far end of the solid row, the timing corner, the far end of
    // the solid column.
    SymbolOutline outline;
    double moduleSize = 0.0;  // the shorter side over its module count, in pixels
    int32_t sizeIdx = -1;
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<uint8_t> data;
    int32_t errorsCorrected = 0;
    uint32_t strategy = 0;  // 0: the exact search
    bool mirrored = false;
};

}  // namespace ecc200
