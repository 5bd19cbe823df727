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

// The expected text counts when converts is true; for a failing case it stays empty and is not
// compared.
struct TextCase {
    const char* name;
    SymbolContent content;
    bool converts;
    std::string text;
};

// In SeveralRanges byte 0 is Latin-1, byte 1 falls under ECI 7, bytes 2 and 3 under 26, and byte 4
// under 3. Literals are split before a letter such as A because a hex escape would otherwise take
// it in as another digit.
const TextCase kCases[] = {
    {"Latin1WithoutEci", contentOf("Caf\xE9", {}), true, "Caf\xC3\xA9"},
    {"OneEci", contentOf("\xBF\xE0\xD8", {{0, 7}}), true, "\xD0\x9F\xD1\x80\xD0\xB8"},
    {"Latin1BeforeTheFirstEci", contentOf("\xE9\xBF", {{1, 7}}), true, "\xC3\xA9\xD0\x9F"},
    {"SeveralRanges", contentOf("\xE9\xBF\xC3\xBC" "A", {{1, 7}, {2, 26}, {4, 3}}), true,
     "\xC3\xA9\xD0\x9F\xC3\xBC" "A"},
    {"EciWithoutBytesNeedsNoCharacterSet", contentOf("\xC3\xBC", {{0, 899}, {0, 26}}), true, "\xC3\xBC"},
    {"EciAtTheEnd", contentOf("\xE9", {{1, 899}}), true, "\xC3\xA9"},
    {"UnknownEciFails", contentOf("AB", {{1, 899}}), false, ""},
    {"InvalidDesignatorFails", contentOf("AB", {{0, -1}}), false, ""},
    {"InvalidBytesFail", contentOf("A\xC3", {{0, 26}}), false, ""},
    {"MacroTrailerStaysOutOfTheLastRange",
     contentOf(std::string("[)>\x1E" "05\x1D") + std::string("\x00\x41", 2) + "\x1E\x04", {{7, 25}}, 5), true,
     "[)>\x1E" "05\x1D" "A\x1E\x04"},
    {"GroupSeparatorsPass", contentOf("10A\x1D" "21B", {}), true, "10A\x1D" "21B"},
    {"Empty", contentOf("", {}), true, ""},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of a byte
// dump.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class SymbolTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(SymbolTextCases, ConvertRangeByRange) {
    const TextCase& c = GetParam();
    // A non-empty start shows both that success replaces the string and that failure leaves it
    // alone.
    std::string out = "previous";
    EXPECT_EQ(symbolText(c.content, out), c.converts);
    EXPECT_EQ(out, c.converts ? c.text : std::string("previous"));
}

// GoogleTest accepts letters, digits and underscores in these names, and they must be unique
// within the table.
INSTANTIATE_TEST_SUITE_P(Table, SymbolTextCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ecc200
