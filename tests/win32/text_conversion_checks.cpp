// Text conversion on Windows (ecc200::convertToUtf8): UTF-8, ISO/IEC 8859-5 and Shift JIS
// through the system's code pages, UTF-16 and UTF-32 by arithmetic, and the failures.
#include <string>

#include "check.h"
#include "check_groups.h"
#include "platform/eci_charsets.h"
#include "platform/platform.h"

namespace ecc200::wintest {
namespace {

// The size comes from the array, less its closing zero, so zero bytes inside are kept: the
// UTF-32LE row below would otherwise end after its first byte. It works only on a literal, as
// sizeof a pointer would give the pointer's size.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

struct Conversion {
    int eci;
    std::string bytes;
    std::string utf8;  // expected; empty with converts false
    bool converts;
    const char* what;
};

// Passes data and length separately, so embedded zeros reach the converter. The result is added to
// whatever out already holds, which the caller's check depends on.
bool convert(const Conversion& c, std::string& out) {
    return convertToUtf8(c.eci, reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), out);
}

}  // namespace

void runTextConversionChecks() {
    // The expected bytes can be worked out by hand. In the UTF-16BE row, D83D DE00 is 0x10000 +
    // (0x3D << 10) + 0x200 = U+1F600, in UTF-8 F0 9F 98 80. In the Cyrillic row, BF is U+041F, in
    // UTF-8 D0 9F. The failing rows start with good bytes where they can, such as the 41 before a
    // cut-off C3, to show that no part of the text comes out.
    const Conversion conversions[] = {
        {26, BYTES("\x47\x72\xC3\xBC\xC3\x9F\x65\x20\xE6\x97\xA5\xE6\x9C\xAC\x20\xF0\x9F\x98\x80"),
         BYTES("\x47\x72\xC3\xBC\xC3\x9F\x65\x20\xE6\x97\xA5\xE6\x9C\xAC\x20\xF0\x9F\x98\x80"), true,
         "ECI 26 UTF-8 stays as it is"},
        {7, BYTES("\xBF\xE0\xD8\xD2\xD5\xE2\x2C\x20\xA1\xF1"),
         BYTES("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\x2C\x20\xD0\x81\xD1\x91"), true,
         "ECI 7 ISO/IEC 8859-5 Cyrillic"},
        {20, BYTES("\x83\x65\x83\x58\x83\x67\x8A\xBF\x8E\x9A\xB6\xC5\x20\x41"),
         BYTES("\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE6\xBC\xA2\xE5\xAD\x97\xEF\xBD\xB6\xEF\xBE\x85\x20\x41"),
         true, "ECI 20 Shift JIS kana and kanji"},
        {3, BYTES("\x43\x61\x66\xE9\x80"), BYTES("\x43\x61\x66\xC3\xA9\xC2\x80"), true, "ECI 3 ISO/IEC 8859-1"},
        {25, BYTES("\x65\xE5\x67\x2C\xD8\x3D\xDE\x00"), BYTES("\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80"), true,
         "ECI 25 UTF-16BE with a surrogate pair"},
        {35, BYTES("\xE9\x00\x00\x00\x00\xF6\x01\x00"), BYTES("\xC3\xA9\xF0\x9F\x98\x80"), true, "ECI 35 UTF-32LE"},
        {26, BYTES("\x41\xC3"), "", false, "ECI 26: a UTF-8 sequence cut off fails"},
        {26, BYTES("\xED\xA0\x80"), "", false, "ECI 26: a UTF-8 surrogate fails"},
        {20, BYTES("\x41\x83"), "", false, "ECI 20: a Shift JIS lead byte at the end fails"},
        {27, BYTES("\x41\x80"), "", false, "ECI 27: a byte above 127 fails"},
        {25, BYTES("\xD8\x3D\x00\x41"), "", false, "ECI 25: an unpaired surrogate fails"},
        {899, BYTES("A"), "", false, "ECI 899 has no character set"},
        {-1, BYTES("A"), "", false, "an invalid designator has no character set"},
    };
    for (const Conversion& c : conversions) {
        // The mark put in beforehand shows two rules at once: a conversion appends and does not
        // replace, and a failed one leaves the string as it was, without the characters converted
        // before the error.
        std::string out = "<";
        const bool converted = convert(c, out);
        if (c.converts) {
            check(converted && out == "<" + c.utf8, c.what);
        } else {
            check(!converted && out == "<", c.what);
        }
    }
    // Every ECI with a Windows code page converts printable ASCII (but backslash and tilde,
    // which some sets read otherwise) as it is; the UTF-16 and UTF-32 sets are checked above.
    std::string ascii;
    // Runs from the space, 32, to the tilde, 126; 127 is a control character and stays out.
    for (int c = 32; c < 127; ++c) {
        if (c != '\\' && c != '~') ascii += char(c);
    }
    for (const EciCharset& charset : kEciCharsets) {
        // Entries with code page 0 are left out, and so are the sets of wider units, where single
        // ASCII bytes would not mean ASCII: in UTF-16BE the bytes 20 21 are the one character
        // U+2021.
        if (charset.codePage == 0 || charset.eci == 25 || charset.eci >= 33) continue;
        std::string out;
        const bool converted =
            convertToUtf8(charset.eci, reinterpret_cast<const unsigned char*>(ascii.data()), ascii.size(), out);
        check(converted && out == ascii, "ECI " + std::to_string(charset.eci) + " (code page " +
                                             std::to_string(charset.codePage) + ") keeps ASCII");
    }
}

}  // namespace ecc200::wintest
