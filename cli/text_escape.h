// Escapes of control characters, shared by the JSON output and the
// 'FILE: message' lines of the plain output.
#pragma once

#include <cstddef>
#include <string>

namespace ecc200cli {

// Appends the JSON escape of c when it is a C0 control, DEL or a C1 control
// (the code point U+0000..U+001F, U+007F..U+009F): "\n", "\t", "\r", "\b",
// "\f" or "\u00XX". False, with nothing appended, for any other c.
bool appendControlEscape(std::string& out, unsigned char c);

// Length of the well-formed UTF-8 sequence of two to four bytes at text[i],
// or 0 (overlong forms, surrogates, code points above U+10FFFF and the C1
// controls U+0080..U+009F, which are escaped instead, are not).
size_t utf8SequenceLength(const std::string& text, size_t i);

// text for one line of the plain output: C0 controls, DEL and C1 controls
// written in UTF-8 (C2 80..C2 9F) become their JSON escapes, and with
// escapeBackslash a backslash becomes "\\"; every other byte stays as it is.
std::string lineEscaped(const std::string& text, bool escapeBackslash);

}  // namespace ecc200cli
