// Splits the transmitted data at its ECI designators and converts each range.
#include "reader/symbol_text.h"

#include <algorithm>
#include <cstring>

#include "platform/eci_charsets.h"
#include "platform/platform.h"

namespace ecc200 {

namespace {

constexpr int kDefaultEci = 3;  // ISO/IEC 8859-1
constexpr const char* kMixed = "mixed";

const char* charsetName(int eci) {
    const EciCharset* charset = findEciCharset(eci);
    return charset != nullptr ? charset->iconvName : nullptr;
}

// The length of the UTF-8 sequence at bytes[0], 0 when it is not well formed.
size_t utf8SequenceLength(const uint8_t* bytes, size_t left) {
    const uint8_t lead = bytes[0];
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (left < length || bytes[1] < low || bytes[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) return 0;
    return length;
}

}  // namespace

bool isMultiByteUtf8(const uint8_t* bytes, size_t count) {
    bool multiByte = false;
    for (size_t at = 0; at < count;) {
        const size_t length = utf8SequenceLength(bytes + at, count - at);
        if (length == 0) return false;
        multiByte = multiByte || length > 1;
        at += length;
    }
    return multiByte;
}

bool symbolText(const SymbolContent& content, std::string& out, TextEncoding& encoding) {
    const size_t size = content.data.size();
    if (content.ecis.empty() && isMultiByteUtf8(content.data.data(), size)) {
        out.assign(content.data.begin(), content.data.end());
        encoding = TextEncoding{charsetName(26), true};
        return true;
    }
    // The trailer follows the last range whatever its character set: RS EOT as they are.
    const size_t trailer = content.macro != 0 && size >= size_t(kMacroTrailerLength) ? kMacroTrailerLength : 0;
    const size_t end = size - trailer;
    std::string text;
    size_t start = 0;
    int eci = kDefaultEci;
    const char* name = nullptr;  // the set of the ranges converted so far
    const auto convertUpTo = [&](size_t stop) {
        stop = std::min(std::max(stop, start), end);
        // A range without bytes needs no character set (an ECI followed at once by another).
        if (stop > start) {
            if (!convertToUtf8(eci, content.data.data() + start, stop - start, text)) return false;
            const char* rangeName = charsetName(eci);
            if (name == nullptr) name = rangeName;
            else if (std::strcmp(name, rangeName) != 0) name = kMixed;
        }
        start = stop;
        return true;
    };
    for (const EciMark& mark : content.ecis) {
        if (!convertUpTo(mark.position < 0 ? 0 : size_t(mark.position))) return false;
        eci = mark.eci;
    }
    if (!convertUpTo(end)) return false;
    text.append(content.data.begin() + end, content.data.end());
    out.swap(text);
    // Data without bytes of its own is in the set in force at its end.
    encoding = TextEncoding{name != nullptr ? name : charsetName(eci), false};
    return true;
}

}  // namespace ecc200
