// The --json output: one object per line per file.
#pragma once

#include <string>

#include "decode_file.h"

namespace ecc200cli {

// Message bytes as a JSON string literal, quotes included: every byte is one
// character, bytes above 127 their Latin-1 characters (U+0080..U+00FF, written
// in UTF-8); control characters, '"' and '\' are escaped.
std::string jsonLatin1String(const std::string& bytes);

// A file name or a reason as a JSON string literal: valid UTF-8 is kept, any
// other byte is
// read as Latin-1; control characters are escaped.
std::string jsonUtf8String(const std::string& path);

// Lower-case hexadecimal, two digits a byte.
std::string hexString(const std::string& bytes);

// {"file":..., "status":..., "decoded":..., "text":..., "hex":..., "length":...,
// "symbols":[...], "ms":...} and, for a file that cannot be read, "error": the
// reason. text, hex and length are the first symbol's bytes (null when nothing
// was decoded); symbols holds every field of every symbol. Ends with a newline.
std::string jsonResultLine(const std::string& path, const FileResult& result);

}  // namespace ecc200cli
