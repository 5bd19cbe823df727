// The few JSON pieces the result record is written with.
#pragma once

#include <string>

namespace ecc200js {

// count bytes as a JSON string: '"', '\' and control characters escaped,
// every other byte as it is (the library's texts are UTF-8).
void appendJsonString(std::string& out, const char* bytes, size_t count);
void appendJsonString(std::string& out, const char* text);  // zero-terminated; null gives null
void appendJsonNumber(std::string& out, double value);      // shortest exact form
void appendJsonHex(std::string& out, const unsigned char* bytes, size_t count);  // "0a1b..."

}  // namespace ecc200js
