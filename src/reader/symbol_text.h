// A symbol's transmitted data as UTF-8 text.
#pragma once

#include <string>

#include "decode/symbol_content.h"

namespace ecc200 {

// Sets out to content.data as UTF-8: each byte range converted with the character set of
// the ECI in force there (ISO/IEC 8859-1 before the first ECI designator), the Macro trailer
// kept as it is. False, with out as it was, when a range cannot be converted: an ECI without
// a known character set, or bytes that are invalid in theirs.
bool symbolText(const SymbolContent& content, std::string& out);

}  // namespace ecc200
