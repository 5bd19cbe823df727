#include "json_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ecc200js {

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";
}

void appendJsonString(std::string& out, const char* bytes, size_t count) {
    out += '"';
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void appendJsonString(std::string& out, const char* text) {
    if (text == nullptr) {
        out += "null";
        return;
    }
    appendJsonString(out, text, std::strlen(text));
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

void appendJsonHex(std::string& out, const unsigned char* bytes, size_t count) {
    out += '"';
    for (size_t i = 0; i < count; ++i) {
        out += kHexDigits[bytes[i] >> 4];
        out += kHexDigits[bytes[i] & 0xF];
    }
    out += '"';
}

}  // namespace ecc200js
