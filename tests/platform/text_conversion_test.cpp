// convertToUtf8: the character set of each ECI through the platform's converter.
#include <gtest/gtest.h>

#include <string>

#include "platform/eci_charsets.h"
#include "platform/platform.h"

namespace ecc200 {
namespace {

// A literal's bytes, NUL bytes included.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

// Input and expected output are std::string, which carries its length, because some rows contain
// NUL bytes.
struct ConversionCase {
    int eci;
    std::string bytes;
    std::string utf8;
    const char* text;  // what the bytes say, for failure output
};

// Write the bytes of a new row as hex escapes throughout: a plain letter from a to f right after
// an escape would be read as one more of its digits. Rows 25 and 33 hold the same text in opposite
// byte orders and expect the same UTF-8, as do rows 34 and 35.
const ConversionCase kConversions[] = {
    {1, BYTES("\x43\x61\x66\xE9"), BYTES("\x43\x61\x66\xC3\xA9"), "Caf\xC3\xA9 (ECI 1 as 3)"},
    {3, BYTES("\x43\x61\x66\xE9\x20\xC4\x20\xFF\x80"), BYTES("\x43\x61\x66\xC3\xA9\x20\xC3\x84\x20\xC3\xBF\xC2\x80"), "Caf\xC3\xA9 \xC3\x84 \xC3\xBF U+0080"},
    {2, BYTES("\x80\x81\x82\xB0"), BYTES("\xC3\x87\xC3\xBC\xC3\xA9\xE2\x96\x91"), "\xC3\x87\xC3\xBC\xC3\xA9\xE2\x96\x91"},
    {4, BYTES("\x5A\x61\xBF\xF3\xB3\xE6"), BYTES("\x5A\x61\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"), "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
    {7, BYTES("\xBF\xE0\xD8\xD2\xD5\xE2\x2C\x20\xA1\xF1"),
     BYTES("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\x2C\x20\xD0\x81\xD1\x91"), "Cyrillic"},
    {9, BYTES("\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1"), BYTES("\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1"), "Greek"},
    {17, BYTES("\xA4\xA6\xA8"), BYTES("\xE2\x82\xAC\xC5\xA0\xC5\xA1"), "Euro sign, S and s with caron"},
    {20, BYTES("\x83\x65\x83\x58\x83\x67\x8A\xBF\x8E\x9A\xB6\xC5\x20\x41"),
     BYTES("\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE6\xBC\xA2\xE5\xAD\x97\xEF\xBD\xB6\xEF\xBE\x85\x20\x41"), "Katakana, kanji, half-width kana"},
    {22, BYTES("\xCF\xF0\xE8\xE2\xE5\xF2"), BYTES("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), "Cyrillic in windows-1251"},
    {23, BYTES("\x80\x20\x9C"), BYTES("\xE2\x82\xAC\x20\xC5\x93"), "Euro sign, oe"},
    {25, BYTES("\x65\xE5\x67\x2C\xD8\x3D\xDE\x00"), BYTES("\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80"), "UTF-16BE with a surrogate pair"},
    {26, BYTES("\x47\x72\xC3\xBC\xC3\x9F\x65\x20\xE6\x97\xA5\xE6\x9C\xAC\x20\xF0\x9F\x98\x80"),
     BYTES("\x47\x72\xC3\xBC\xC3\x9F\x65\x20\xE6\x97\xA5\xE6\x9C\xAC\x20\xF0\x9F\x98\x80"), "UTF-8 as it is"},
    {27, BYTES("\x50\x6C\x61\x69\x6E\x21\x00\x7F"), BYTES("\x50\x6C\x61\x69\x6E\x21\x00\x7F"), "ASCII, NUL included"},
    {28, BYTES("\xA4\xA4\xA4\xE5"), BYTES("\xE4\xB8\xAD\xE6\x96\x87"), "Big5"},
    {29, BYTES("\xD6\xD0\xCE\xC4"), BYTES("\xE4\xB8\xAD\xE6\x96\x87"), "GB 2312"},
    {30, BYTES("\xC7\xD1\xB1\xB9\xBE\xEE"), BYTES("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"), "EUC-KR"},
    {32, BYTES("\xD6\xD0\xCE\xC4\xA2\xE3"), BYTES("\xE4\xB8\xAD\xE6\x96\x87\xE2\x82\xAC"), "GB 18030"},
    {33, BYTES("\xE5\x65\x2C\x67\x3D\xD8\x00\xDE"), BYTES("\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80"), "UTF-16LE"},
    {34, BYTES("\x00\x00\x00\xE9\x00\x01\xF6\x00"), BYTES("\xC3\xA9\xF0\x9F\x98\x80"), "UTF-32BE"},
    {35, BYTES("\xE9\x00\x00\x00\x00\xF6\x01\x00"), BYTES("\xC3\xA9\xF0\x9F\x98\x80"), "UTF-32LE"},
};

TEST(TextConversion, EachCharacterSetToUtf8) {
    for (const ConversionCase& c : kConversions) {
        // Starting with a character shows that the converter adds to the string; one that
        // overwrote it would lose the bracket.
        std::string out = "<";  // appended to
        // The length is passed beside the pointer, so a NUL byte is converted like any other and
        // does not end the text.
        EXPECT_TRUE(convertToUtf8(c.eci, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out))
            << "ECI " << c.eci << ": " << c.text;
        EXPECT_EQ(out, "<" + c.utf8) << "ECI " << c.eci << ": " << c.text;
    }
}

// why only labels a failure message; the test does not check the cause.
struct FailureCase {
    int eci;
    std::string bytes;
    const char* why;
};

// The first five rows pair a plain letter with an ECI that has no converter, so only the ECI can
// be at fault. The other rows use ECIs that kConversions shows to work, so there the bytes are at
// fault.
const FailureCase kFailures[] = {
    {14, BYTES("A"), "reserved ECI"},
    {170, BYTES("A"), "ISO/IEC 646 invariant: not converted"},
    {899, BYTES("A"), "binary data has no character set"},
    {-1, BYTES("A"), "an invalid designator"},
    {100000, BYTES("A"), "unassigned ECI"},
    {26, BYTES("\x41\xC3"), "UTF-8 sequence cut off"},
    {26, BYTES("\xC0\xAF"), "overlong UTF-8"},
    {26, BYTES("\xED\xA0\x80"), "UTF-8 surrogate"},
    {20, BYTES("\x41\x83"), "Shift JIS lead byte at the end"},
    {27, BYTES("\x41\x80"), "a byte above 127 in ASCII"},
    {25, BYTES("\x00\x41\x00"), "odd UTF-16 length"},
    {25, BYTES("\xD8\x3D\x00\x41"), "unpaired UTF-16 surrogate"},
    {33, BYTES("\x00\xDC"), "lone low surrogate"},
    {34, BYTES("\x00\x11\x00\x00"), "UTF-32 above U+10FFFF"},
    {35, BYTES("\x00\xD8\x00\x00"), "UTF-32 surrogate"},
    {34, BYTES("\x00\x00\x41"), "UTF-32 cut off"},
};

// Failure has to be all or nothing. Some rows begin with a valid character, such as the letter
// before a cut-off UTF-8 sequence, and even that must not reach the output.
TEST(TextConversion, UnknownCharacterSetsAndInvalidBytesFail) {
    for (const FailureCase& c : kFailures) {
        std::string out = "kept";
        EXPECT_FALSE(convertToUtf8(c.eci, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out))
            << "ECI " << c.eci << ": " << c.why;
        EXPECT_EQ(out, "kept") << c.why;
    }
}

// Empty input succeeds with a null pointer and leaves the string alone, but only for an ECI that
// can be converted.
TEST(TextConversion, NoBytesGiveNoText) {
    std::string out = "x";
    EXPECT_TRUE(convertToUtf8(7, nullptr, 0, out));
    EXPECT_EQ(out, "x");
    // The ECI is judged even when there is nothing to convert, so 899 fails here as it does with
    // data.
    EXPECT_FALSE(convertToUtf8(899, nullptr, 0, out));
}

// Walks the converter's own table, so a set added there is tested without a change here, unless
// its ECI is 33 or higher.
TEST(TextConversion, EverySingleByteSetConvertsItsAsciiRange) {
    // Every listed single-byte and multi-byte set but the UTF-16 and UTF-32 ones keeps
    // printable ASCII; the converter knows every name in the table.
    std::string ascii;
    // Codes 32 to 126 are 95 characters; without the two left out, 93 remain.
    for (int c = 32; c < 127; ++c) {
        if (c != '\\' && c != '~') ascii += char(c);  // Shift JIS reads these as yen and overline
    }
    for (const EciCharset& charset : kEciCharsets) {
        // These sets use units of two or four bytes, so single ASCII bytes would be read together
        // as other characters.
        if (charset.eci == 25 || charset.eci >= 33) continue;
        std::string out;
        EXPECT_TRUE(convertToUtf8(charset.eci, reinterpret_cast<const uint8_t*>(ascii.data()), ascii.size(), out))
            << "ECI " << charset.eci << " (" << charset.iconvName << ")";
        // Comparing the text as well as the result catches a set that accepts the bytes but maps
        // one of them elsewhere.
        EXPECT_EQ(out, ascii) << "ECI " << charset.eci;
    }
}

// 3000 input bytes become 9000 output bytes, so a converter that made room only for as many bytes
// as it was given would fail or cut the text short.
TEST(TextConversion, LongInputOfWideCharactersConverts) {
    // Code page 437 box drawing: one byte becomes three UTF-8 bytes.
    std::string bytes;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        bytes += "\xB0";
        expected += "\xE2\x96\x91";
    }
    std::string out;
    // Asserted before the comparison, so a failed conversion does not also print two long strings.
    ASSERT_TRUE(convertToUtf8(2, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out));
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace ecc200
