// ECI character sets to UTF-8 with MultiByteToWideChar and WideCharToMultiByte.
#include <windows.h>

#include <vector>

#include "platform/eci_charsets.h"
#include "platform/platform.h"

namespace ecc200 {

namespace {

// wchar_t has 16 bits on Windows, so unit must be below 0x10000; the callers split larger values
// first.
void appendUtf16Unit(std::vector<wchar_t>& wide, uint32_t unit) { wide.push_back(static_cast<wchar_t>(unit)); }

// UTF-16 and UTF-32 have no code page for MultiByteToWideChar: their code units are put
// together from the bytes. Unpaired surrogates are caught by the conversion to UTF-8.
bool unicodeUnits(uint32_t codePage, const uint8_t* bytes, size_t count, std::vector<wchar_t>& wide) {
    const bool utf32 = codePage == kCodePageUtf32Le || codePage == kCodePageUtf32Be;
    const bool bigEndian = codePage == kCodePageUtf16Be || codePage == kCodePageUtf32Be;
    const size_t unitSize = utf32 ? 4 : 2;
    // A trailing partial unit fails the whole text, and the check also keeps the byte loop inside
    // the input.
    if (count % unitSize != 0) return false;
    for (size_t i = 0; i < count; i += unitSize) {
        uint32_t value = 0;
        for (size_t k = 0; k < unitSize; ++k) {
            // Picks the most significant byte first in either order: for the little-endian bytes
            // 41 00, k = 0 reads the 00 and k = 1 the 41, giving 0x0041.
            const uint32_t byte = bytes[i + (bigEndian ? k : unitSize - 1 - k)];
            value = (value << 8) | byte;
        }
        if (!utf32) {
            appendUtf16Unit(wide, value);
        } else if (value >= 0xD800 && value <= 0xDFFF) {
            return false;  // surrogates are no characters in UTF-32
        } else if (value < 0x10000) {
            appendUtf16Unit(wide, value);
        } else if (value <= 0x10FFFF) {
            // Splits a character above 0xFFFF into a surrogate pair: 0x1F600 less 0x10000 is
            // 0xF600, whose upper bits give 0xD83D and whose lower ten bits give 0xDE00.
            appendUtf16Unit(wide, 0xD800 + ((value - 0x10000) >> 10));
            appendUtf16Unit(wide, 0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            return false;
        }
    }
    return true;
}

constexpr uint32_t kCodePageGb18030 = 54936;
constexpr uint32_t kCodePageGbk = 936;

// Converts in two passes, one to size the buffer and one to fill it. The caller must pass at least
// one byte, because a zero length makes MultiByteToWideChar fail.
bool codePageUnits(uint32_t codePage, const uint8_t* bytes, size_t count, std::vector<wchar_t>& wide) {
    // Systems without GB 18030 (Wine) read its two-byte part as GBK; four-byte sequences
    // then fail.
    if (codePage == kCodePageGb18030 && !IsValidCodePage(codePage)) codePage = kCodePageGbk;
    if (codePage == kCodePageUsAscii) {
        // Windows maps bytes above 127 to something; US-ASCII has no such characters.
        for (size_t i = 0; i < count; ++i) {
            if (bytes[i] > 127) return false;
        }
    }
    // The length parameter of MultiByteToWideChar is an int.
    if (count > 0x7FFFFFFF) return false;
    const char* input = reinterpret_cast<const char*>(bytes);
    const int length = static_cast<int>(count);
    // The flag makes malformed bytes fail instead of being replaced or dropped. The explicit
    // length lets zero bytes in the data pass as characters and adds no terminating zero to the
    // count.
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, input, length, nullptr, 0);
    if (units <= 0) return false;
    wide.resize(static_cast<size_t>(units));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, input, length, wide.data(), units) == units;
}

}  // namespace

// Appends to out rather than replacing it, so successive segments can be gathered in one string.
// An unknown character set, or one with code page 0, is refused even for empty input.
bool convertToUtf8(int eci, const uint8_t* bytes, size_t count, std::string& out) {
    const EciCharset* charset = findEciCharset(eci);
    if (charset == nullptr || charset->codePage == 0) return false;
    // Nothing to append counts as success; the conversion calls below would report zero length as
    // an error.
    if (count == 0) return true;
    const uint32_t codePage = charset->codePage;
    std::vector<wchar_t> wide;
    const bool unicode = codePage == kCodePageUtf16Le || codePage == kCodePageUtf16Be ||
                         codePage == kCodePageUtf32Le || codePage == kCodePageUtf32Be;
    if (!(unicode ? unicodeUnits(codePage, bytes, count, wide) : codePageUnits(codePage, bytes, count, wide))) {
        return false;
    }
    if (wide.size() > 0x7FFFFFFF) return false;
    const int units = static_cast<int>(wide.size());
    // Given an explicit unit count, the length excludes a terminating zero, so converted has
    // exactly the size of the text.
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units, nullptr, 0,
                                           nullptr, nullptr);
    if (length <= 0) return false;
    std::string converted(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units, &converted[0], length, nullptr,
                            nullptr) != length) {
        return false;
    }
    // Reached only after the whole text has converted, so a failure leaves out as it was.
    out += converted;
    return true;
}

}  // namespace ecc200
