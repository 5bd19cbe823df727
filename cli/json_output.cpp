/*
 * Turns decode results into JSON text built by string concatenation, one newline-terminated object
 * per file. jsonResultLine writes the file-level keys and calls jsonSymbol for each symbol; both
 * send strings through one of two quoting routines. Message bytes are read as Latin-1, while
 * names, reasons and decoded text keep their valid UTF-8 and fall back to Latin-1 byte by byte.
 * Both routines share appendEscapedLatin1, so control characters come out the same way in either.
 */
#include "json_output.h"

#include <cstdint>
#include <cstdio>

#include "symbol_text.h"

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
        // U+0080 to U+00FF take two UTF-8 bytes, the top two bits in the first and the low six in
        // the second: 0xE9 gives 0xC3 0xA9.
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
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they fall
    // through to 0 together with stray continuation bytes.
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
    // Must come before the loop, which reads length - 1 bytes after the lead; a sequence cut off
    // by the end of the text is not well formed.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, so the first two entries are placeholders. E0 80 80 yields 0, below the
    // 0x800 a three-byte form must reach, and is refused as overlong.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    if (codePoint <= 0x9F) return 0;  // a C1 control: escaped instead
    return length;
}

}  // namespace

std::string jsonLatin1String(const std::string& bytes) {
    std::string out = "\"";
    // The cast keeps bytes above 127 positive where char is signed; the range tests and shifts in
    // appendEscapedLatin1 depend on that.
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
                // A well-formed sequence is copied unchanged, and i skips all of it so that its
                // continuation bytes are not read as Latin-1.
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
        // ASCII and bytes outside any valid sequence end here. Only one byte is consumed, so a
        // valid sequence right after a bad byte is still recognised.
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
        // Without the unsigned cast a negative char would index before the table. The bytes 41 0A
        // give "410a".
        const unsigned char b = static_cast<unsigned char>(c);
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xF];
    }
    return out;
}

namespace {

std::string jsonBool(bool value) { return value ? "true" : "false"; }

// Fixed three decimals, so 12.5 is written as 12.500.
std::string jsonNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Every field of one symbol; the exports' path knows its bytes only, so the
// other fields are null there.
std::string jsonSymbol(const SymbolInfo& symbol) {
    std::string out = "{\"hex\":\"" + hexString(symbol.data) + "\"";
    out += ",\"length\":" + std::to_string(symbol.data.size());
    // This early return lists the same keys in the same order as the full object below. A key
    // added to one branch belongs in the other as well, so that readers find one shape.
    if (!symbol.positionKnown) {
        out += ",\"text\":" + jsonLatin1String(symbol.data);
        out += ",\"rows\":null,\"columns\":null,\"corners\":null,\"gs1\":null,"
               "\"reader_programming\":null,\"macro\":null,\"mirrored\":null,\"eci\":null,"
               "\"structured_append\":null,\"symbology_identifier\":null,"
               "\"errors_corrected\":null,\"error_capacity\":null,\"strategy\":\"exact\"}";
        return out;
    }
    // This is the symbol's own text in UTF-8, unlike the file-level text, which shows the raw
    // bytes as Latin-1; the two can differ for the same symbol.
    out += ",\"text\":" + (symbol.hasText ? jsonUtf8String(symbol.text) : std::string("null"));
    out += ",\"rows\":" + std::to_string(symbol.rows);
    out += ",\"columns\":" + std::to_string(symbol.columns);
    out += ",\"corners\":[";
    for (int k = 0; k < 4; ++k) {
        if (k > 0) out += ",";
        out += "[" + jsonNumber(symbol.corners[k][0]) + "," + jsonNumber(symbol.corners[k][1]) + "]";
    }
    out += "]";
    out += ",\"gs1\":" + jsonBool(symbol.gs1);
    out += ",\"reader_programming\":" + jsonBool(symbol.readerProgramming);
    // Zero stands for no macro and is written as null.
    out += ",\"macro\":" + (symbol.macro != 0 ? std::to_string(symbol.macro) : std::string("null"));
    out += ",\"mirrored\":" + jsonBool(symbol.mirrored);
    // With no ECI the array is empty, which differs from the null of the branch above, where it is
    // not known.
    out += ",\"eci\":[";
    for (size_t k = 0; k < symbol.ecis.size(); ++k) {
        if (k > 0) out += ",";
        out += "{\"position\":" + std::to_string(symbol.ecis[k].first) +
               ",\"eci\":" + std::to_string(symbol.ecis[k].second) + "}";
    }
    out += "]";
    if (symbol.structuredAppend) {
        out += ",\"structured_append\":{\"position\":" + std::to_string(symbol.saPosition) +
               ",\"count\":" + std::to_string(symbol.saCount) +
               ",\"file_id\":" + std::to_string(symbol.saFileId) + "}";
    } else {
        out += ",\"structured_append\":null";
    }
    out += ",\"symbology_identifier\":" + jsonUtf8String(symbol.symbologyIdentifier);
    out += ",\"errors_corrected\":" + std::to_string(symbol.errorsCorrected);
    out += ",\"error_capacity\":" + std::to_string(symbol.errorCapacity);
    out += ",\"strategy\":" + jsonUtf8String(strategyName(symbol.strategy));
    out += "}";
    return out;
}

}  // namespace

std::string jsonResultLine(const std::string& path, const FileResult& result) {
    // Both conditions are needed: front() below has no defined result on an empty vector.
    const bool decoded = result.outcome == Outcome::decoded && !result.symbols.empty();
    std::string line = "{\"file\":" + jsonUtf8String(path);
    line += ",\"status\":" + jsonUtf8String(result.status);
    line += decoded ? ",\"decoded\":true" : ",\"decoded\":false";
    // text, hex and length: the first symbol's bytes, as the reader has always given them.
    if (decoded) {
        const std::string& message = result.symbols.front().data;
        line += ",\"text\":" + jsonLatin1String(message);
        line += ",\"hex\":\"" + hexString(message) + "\"";
        line += ",\"length\":" + std::to_string(message.size());
    } else {
        line += ",\"text\":null,\"hex\":null,\"length\":null";
    }
    // Written whatever the outcome, so the key is present even when the array is empty.
    line += ",\"symbols\":[";
    for (size_t k = 0; k < result.symbols.size(); ++k) {
        if (k > 0) line += ",";
        line += jsonSymbol(result.symbols[k]);
    }
    line += "]";
    line += ",\"ms\":" + std::to_string(result.ms);
    // Only an unreadable file gets this key. The reason of a file that was read but not decoded
    // goes to standard error alone, through reportFailure.
    if (result.outcome == Outcome::unreadable) {
        line += ",\"error\":" + jsonUtf8String(result.reason);
    }
    // Newlines inside strings are escaped, so this is the only one in the record and a reader can
    // split the output by lines.
    line += "}\n";
    return line;
}

}  // namespace ecc200cli
