// symbolText: the transmitted data as UTF-8, range by range of its ECIs.
#include "reader/symbol_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ecc200 {
namespace {

// Builds the content by hand, without a decode. The bytes go in one to one, so an argument made
// with an explicit length keeps its NUL bytes. Each mark is a byte offset followed by an ECI
// number.
SymbolContent contentOf(const std::string& bytes, std::vector<EciMark> ecis, int macro = 0) {
    SymbolContent content;
    content.data.assign(bytes.begin(), bytes.end());
    content.ecis = std::move(ecis);
    content.macro = macro;
    return content;
}

struct TextCase {
    const char* name;
    SymbolContent content;
    bool converts;
    std::string text;
    const char* encoding;  // null when it does not convert
    bool guessed;
};

const TextCase kCases[] = {
    {"Latin1WithoutEci", contentOf("Caf\xE9", {}), true, "Caf\xC3\xA9", "ISO-8859-1", false},
    {"OneEci", contentOf("\xBF\xE0\xD8", {{0, 7}}), true, "\xD0\x9F\xD1\x80\xD0\xB8", "ISO-8859-5", false},
    {"Latin1BeforeTheFirstEci", contentOf("\xE9\xBF", {{1, 7}}), true, "\xC3\xA9\xD0\x9F", "mixed", false},
    {"SeveralRanges", contentOf("\xE9\xBF\xC3\xBC" "A", {{1, 7}, {2, 26}, {4, 3}}), true,
     "\xC3\xA9\xD0\x9F\xC3\xBC" "A", "mixed", false},
    {"EciWithoutBytesNeedsNoCharacterSet", contentOf("\xC3\xBC", {{0, 899}, {0, 26}}), true, "\xC3\xBC",
     "UTF-8", false},
    {"OneSetOverSeveralRanges", contentOf("\xE9" "A\xE9", {{1, 3}, {2, 1}}), true, "\xC3\xA9" "A\xC3\xA9",
     "ISO-8859-1", false},
    {"EciAtTheEnd", contentOf("\xE9", {{1, 899}}), true, "\xC3\xA9", "ISO-8859-1", false},
    {"UnknownEciFails", contentOf("AB", {{1, 899}}), false, "", nullptr, false},
    {"InvalidDesignatorFails", contentOf("AB", {{0, -1}}), false, "", nullptr, false},
    {"InvalidBytesFail", contentOf("A\xC3", {{0, 26}}), false, "", nullptr, false},
    {"MacroTrailerStaysOutOfTheLastRange",
     contentOf(std::string("[)>\x1E" "05\x1D") + std::string("\x00\x41", 2) + "\x1E\x04", {{7, 25}}, 5), true,
     "[)>\x1E" "05\x1D" "A\x1E\x04", "mixed", false},
    {"GroupSeparatorsPass", contentOf("10A\x1D" "21B", {}), true, "10A\x1D" "21B", "ISO-8859-1", false},
    {"Empty", contentOf("", {}), true, "", "ISO-8859-1", false},
    // No byte needs a character set, and the ECI names none.
    {"EmptyUnderAnEciWithoutASet", contentOf("", {{0, 899}}), true, "", nullptr, false},
    // Without an ECI, bytes that are UTF-8 with multi-byte sequences are read as UTF-8.
    {"Utf8WithoutEciIsGuessed", contentOf("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", {}), true,
     "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", "UTF-8", true},
    {"AsciiIsNotAGuess", contentOf("plain", {}), true, "plain", "ISO-8859-1", false},
    {"TruncatedSequenceStaysLatin1", contentOf("\xC3\xBC\xC3", {}), true, "\xC3\x83\xC2\xBC\xC3\x83",
     "ISO-8859-1", false},
    {"OverlongFormStaysLatin1", contentOf("\xC0\xAF", {}), true, "\xC3\x80\xC2\xAF", "ISO-8859-1", false},
    {"SurrogateStaysLatin1", contentOf("\xED\xA0\x80", {}), true, "\xC3\xAD\xC2\xA0\xC2\x80", "ISO-8859-1",
     false},
    {"PastU10FFFFStaysLatin1", contentOf("\xF4\x90\x80\x80", {}), true, "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80",
     "ISO-8859-1", false},
    // An ECI says what the bytes are, even when they would also be UTF-8.
    {"EciOverridesTheGuess", contentOf("\xC3\xBC", {{0, 3}}), true, "\xC3\x83\xC2\xBC", "ISO-8859-1", false},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of a byte
// dump.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class SymbolTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(SymbolTextCases, ConvertRangeByRange) {
    const TextCase& c = GetParam();
    std::string out = "previous";
    TextEncoding encoding{"previous", true};
    EXPECT_EQ(symbolText(c.content, out, encoding), c.converts);
    EXPECT_EQ(out, c.converts ? c.text : std::string("previous"));
    EXPECT_STREQ(encoding.name, c.converts ? c.encoding : "previous");
    EXPECT_EQ(encoding.guessed, c.converts ? c.guessed : true);
}

// GoogleTest accepts letters, digits and underscores in these names, and they must be unique
// within the table.
INSTANTIATE_TEST_SUITE_P(Table, SymbolTextCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ecc200
