/*
 * Formats a symbol's search strategy and its place in the picture as short text. The strategy name
 * goes into the JSON output, the position into the plain output.
 */
#include "symbol_text.h"

#include <cstdio>

#include "ecc200.h"

namespace ecc200cli {

std::string strategyName(unsigned strategy) {
    struct Named {
        unsigned bit;
        const char* name;
    };
    static const Named kNames[] = {
        {ECC200_STRATEGY_MARGIN, "margin"},   {ECC200_STRATEGY_SMOOTH, "smooth"},
        {ECC200_STRATEGY_CONTRAST, "contrast"}, {ECC200_STRATEGY_UPSCALE, "upscale"},
        {ECC200_STRATEGY_MIRROR, "mirror"},   {ECC200_STRATEGY_INVERT, "invert"},
        {ECC200_STRATEGY_TIMING_GRID, "timing-grid"}, {ECC200_STRATEGY_WIDE_ANGLE, "wide-angle"},
        {ECC200_STRATEGY_PATTERN_FIT, "pattern-fit"}, {ECC200_STRATEGY_DAMAGED, "damaged"},
    };
    if (strategy == 0) return "exact";
    // Matches whole values, not single bits, so a value that equals no entry falls through and is
    // printed as a number.
    for (const Named& named : kNames)
        if (strategy == named.bit) return named.name;
    return "strategy-" + std::to_string(strategy);
}

// Coordinates are rounded to one decimal, coarser than the three in the JSON output.
std::string positionText(const SymbolInfo& symbol) {
    char text[256];
    std::snprintf(text, sizeof text, "%dx%d %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f", symbol.rows,
                  symbol.columns, symbol.corners[0][0], symbol.corners[0][1], symbol.corners[1][0],
                  symbol.corners[1][1], symbol.corners[2][0], symbol.corners[2][1],
                  symbol.corners[3][0], symbol.corners[3][1]);
    return text;
}

}  // namespace ecc200cli
