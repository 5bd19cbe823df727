// The --json output: one object per line per file, and one per Structured
// Append sequence at the end.
#pragma once

#include <string>

#include "decode_file.h"
#include "structured_append.h"

namespace ecc200cli {

// Message bytes as a JSON string literal, quotes included: every byte is one
// character, bytes above 127 their Latin-1 characters (U+0080..U+00FF, written
// in UTF-8); control characters, '"' and '\' are escaped.
std::string jsonLatin1String(const std::string& bytes);

// A file name, a text or a reason as a JSON string literal: valid UTF-8 is
// kept, any other byte is read as Latin-1; control characters are escaped.
std::string jsonUtf8String(const std::string& path);

// Lower-case hexadecimal, two digits a byte.
std::string hexString(const std::string& bytes);

// A symbol's "text" value: its UTF-8 text, null when its data is not text;
// on the exports' path, which has no text of the library's, its bytes as
// Latin-1 characters.
std::string jsonSymbolText(const SymbolInfo& symbol);

// {"file":..., "status":..., "decoded":..., "text":..., "hex":..., "length":...,
// "symbols":[...], "ms":...} and, for a file that cannot be read, "error": the
// reason. text, hex and length are the first symbol's fields of these names
// (null when nothing was decoded); symbols holds every field of every symbol.
// Ends with a newline.
std::string jsonResultLine(const std::string& path, const FileResult& result);

// {"structured_append":{"file_id":..., "count":..., "positions":[...],
// "missing":[...], "conflicting":[...], "complete":..., "text":..., "hex":...,
// "length":..., "parts":[{"file":..., "position":...}, ...]}}: text, hex and
// length of the joined message, null unless complete. Ends with a newline.
std::string jsonSequenceLine(const JoinedSequence& sequence);

}  // namespace ecc200cli
