// Plain-text pieces of a symbol's report: its strategy's name and its position.
#pragma once

#include <string>

#include "decode_file.h"

namespace ecc200cli {

// "exact" for the exact search, else the strategy's name ("margin", "smooth", ...).
std::string strategyName(unsigned strategy);

// "ROWSxCOLUMNS x,y x,y x,y x,y": size and the corners top-left, top-right,
// bottom-right, bottom-left in picture pixels.
std::string positionText(const SymbolInfo& symbol);

}  // namespace ecc200cli
