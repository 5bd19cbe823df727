#include "json_output.h"

#include <cstdint>

namespace ecc200cli {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Appends code point c (below U+0100 or valid UTF-8 already split off) with
// JSON escapes for '"', '\' and the C0, DEL and C1 control characters.
void appendEscapedLatin1(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        out += "\\u00";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xF];
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence of two to four bytes at text[i],
// or 0 (overlong forms, surrogates and code points above U+10FFFF are not).
size_t utf8SequenceLength(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    if (codePoint <= 0x9F) return 0;  // a C1 control: escaped instead
    return length;
}

}  // namespace

std::string jsonLatin1String(const std::string& bytes) {
    std::string out = "\"";
    for (char c : bytes) appendEscapedLatin1(out, static_cast<unsigned char>(c));
    out += '"';
    return out;
}

std::string jsonUtf8String(const std::string& path) {
    std::string out = "\"";
    size_t i = 0;
    while (i < path.size()) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(path, i);
            if (length > 0) {
                out.append(path, i, length);
                i += length;
                continue;
            }
            if (c == 0xC2 && i + 1 < path.size()) {
                // U+0080..U+009F in UTF-8: one escaped control character.
                const unsigned char next = static_cast<unsigned char>(path[i + 1]);
                if (next >= 0x80 && next <= 0x9F) {
                    appendEscapedLatin1(out, next);
                    i += 2;
                    continue;
                }
            }
        }
        appendEscapedLatin1(out, c);
        ++i;
    }
    out += '"';
    return out;
}

std::string hexString(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xF];
    }
    return out;
}

std::string jsonResultLine(const std::string& path, const FileResult& result) {
    const bool decoded = result.outcome == Outcome::decoded;
    std::string line = "{\"file\":" + jsonUtf8String(path);
    line += decoded ? ",\"decoded\":true" : ",\"decoded\":false";
    if (decoded) {
        line += ",\"text\":" + jsonLatin1String(result.message);
        line += ",\"hex\":\"" + hexString(result.message) + "\"";
        line += ",\"length\":" + std::to_string(result.message.size());
    } else {
        line += ",\"text\":null,\"hex\":null,\"length\":null";
    }
    line += ",\"ms\":" + std::to_string(result.ms);
    if (result.outcome == Outcome::unreadable) {
        line += ",\"error\":" + jsonUtf8String(result.reason);
    }
    line += "}\n";
    return line;
}

}  // namespace ecc200cli
