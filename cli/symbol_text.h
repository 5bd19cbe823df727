// Plain-text pieces of a symbol's report: the message the plain output
// writes, its strategy's name and its position.
#pragma once

#include <string>

#include "decode_file.h"

namespace ecc200cli {

struct PrintedMessage {
    std::string content;        // what the plain output writes before the newline
    bool bytesForText = false;  // text was wanted, but the data is not text in its character set
    std::string gs1Fault;       // why its GS1 data is not valid; "" when it is, or is none
};

// The one place where the plain output's message of a symbol is chosen: its
// text (UTF-8, converted by its ECIs), or with bytesWanted (--bytes, --exact)
// its data bytes exactly. A symbol without text gives its bytes. GS1 element
// strings give their bracketed form, "(01)...(17)...", when the data split
// into elements; a Digital Link URI stays the URI.
PrintedMessage printedMessage(const SymbolInfo& symbol, bool bytesWanted);

// "exact" for the exact search, else the strategy's name ("margin", "smooth", ...).
std::string strategyName(unsigned strategy);

// "ROWSxCOLUMNS x,y x,y x,y x,y": size and the corners top-left, top-right,
// bottom-right, bottom-left in picture pixels.
std::string positionText(const SymbolInfo& symbol);

}  // namespace ecc200cli
