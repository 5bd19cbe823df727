#include "symbol_text.h"

#include <cstdio>

#include "ecc200.h"

namespace ecc200cli {

PrintedMessage printedMessage(const SymbolInfo& symbol, bool bytesWanted) {
    PrintedMessage printed;
    const Gs1Info& gs1 = symbol.gs1Data;
    if (!bytesWanted && symbol.hasGs1Data && !gs1.valid)
        printed.gs1Fault = gs1.errors.empty() ? "not valid" : gs1.errors.front().message;
    if (!bytesWanted && symbol.hasGs1Data && !gs1.digitalLink && gs1.hasBracketed) {
        printed.content = gs1.bracketed;
    } else if (!bytesWanted && symbol.hasText) {
        printed.content = symbol.text;
    } else {
        printed.content = symbol.data;
        printed.bytesForText = !bytesWanted;
    }
    return printed;
}

std::string strategyName(unsigned strategy) {
    const char* name = ecc200_strategy_name(strategy);
    return name != nullptr ? name : "strategy-" + std::to_string(strategy);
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
