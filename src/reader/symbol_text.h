// A symbol's transmitted data as UTF-8 text.
#pragma once

#include <string>

#include "decode/symbol_content.h"

namespace ecc200 {

// Which character set made a symbol's text.
struct TextEncoding {
    // "ISO-8859-1", "UTF-8", an ECI's set, or "mixed"; null for an empty text
    // under an ECI that names no character set.
    const char* name = nullptr;
    bool guessed = false;        // no ECI named it: the bytes were found to be UTF-8
};

// Sets out to content.data as UTF-8: each byte range converted with the character set of
// the ECI in force there, the Macro trailer kept as it is. Without any ECI the data is
// ISO/IEC 8859-1, unless its bytes are valid UTF-8 with at least one multi-byte sequence:
// then they are taken as UTF-8 (many encoders write UTF-8 without saying so). False, with
// out and encoding as they were, when a range cannot be converted: an ECI without a known
// character set, or bytes that are invalid in theirs.
bool symbolText(const SymbolContent& content, std::string& out, TextEncoding& encoding);

// True when bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF) and hold at least one multi-byte sequence.
bool isMultiByteUtf8(const uint8_t* bytes, size_t count);

}  // namespace ecc200
