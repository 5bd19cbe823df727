// The transmitted data and metadata of data codewords, rule by rule, and agreement with the
// plain data bytes of decodeData.
#include "decode/symbol_content.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "decode/decoded_message.h"
#include "decode/symbol_size.h"

namespace ecc200 {
namespace {

using Codewords = std::vector<int>;

// The defaults describe a message with no special features. ContentRules compares every field, so
// a case that sets only the data also asserts that no flag, ECI mark or Structured Append value
// turns up.
struct Expected {
    std::string data;
    // A mark is the byte offset in the transmitted data where it takes effect, then the ECI
    // number, or -1 when the designator is invalid or cut off. The designator 131, 112 gives (131
    // - 128) * 254 + (112 - 1) + 127 = 1000; the single codeword 8 gives 7.
    std::vector<EciMark> ecis;
    const char* symbologyId = "]d1";
    bool gs1 = false;
    bool aimFnc1 = false;
    bool readerProgramming = false;
    int macro = 0;
    int saPosition = 0;  // 0: no Structured Append
    // One codeword carries position and count: in 0x1E the high half gives position 1 + 1 = 2 and
    // the low half gives count 17 - 14 = 3. A low half of 0, as in 0x20, would make 17, and the
    // expected count is then 0.
    int saCount = 0;
    // Both identification codewords as one number, the first one high: 12, 254 gives 12 * 256 +
    // 254 = 3326.
    int saFileId = 0;
};

struct ContentCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    Codewords codewords;
    Expected expected;
};

// A C40 or Text pair of the three values.
Codewords pair(int v1, int v2, int v3) {
    // Values run from 0 to 39, so the largest triple packs to 64000, bytes 250 and 0, and the
    // first byte can't be mistaken for the unlatch codeword 254. The triple 14, 1, 27 is A, a
    // shift to the second set and FNC1 there: 22400 + 40 + 27 + 1 = 22468, bytes 87 and 196.
    const int v = 1600 * v1 + 40 * v2 + v3 + 1;
    return {v >> 8, v & 0xFF};
}

Codewords join(std::initializer_list<Codewords> parts) {
    Codewords all;
    for (const Codewords& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Bytes outside printable ASCII become \xNN, so a failed comparison shows separators and high
// bytes legibly. The longest piece is four characters and a terminator, which fits the buffer.
std::string shown(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t c : bytes) {
        char text[8];
        std::snprintf(text, sizeof text, c >= 32 && c < 127 ? "%c" : "\\x%02X", c);
        out += text;
    }
    return out;
}

Expected plain(std::string data, const char* id = "]d1") {
    Expected e;
    e.data = std::move(data);
    e.symbologyId = id;
    return e;
}

// Any ECI, even an invalid one, moves the symbology identifier from ]d1 to ]d4. Together with GS1
// it is ]d5 and with AIM ]d6, which the combined cases set themselves.
Expected withEcis(std::string data, std::vector<EciMark> ecis) {
    Expected e = plain(std::move(data), "]d4");
    e.ecis = std::move(ecis);
    return e;
}

Expected gs1(std::string data, const char* id = "]d2") {
    Expected e = plain(std::move(data), id);
    e.gs1 = true;
    return e;
}

Expected aim(std::string data, const char* id = "]d3") {
    Expected e = plain(std::move(data), id);
    e.aimFnc1 = true;
    return e;
}

Expected readerProgramming(std::string data) {
    Expected e = plain(std::move(data));
    e.readerProgramming = true;
    return e;
}

// The header is seven bytes, [)> then 0x1E, two digits and 0x1D; the trailer is 0x1E 0x04. Offsets
// of ECI marks count the header, and the identifier stays ]d1.
Expected macro(int number, const std::string& data) {
    Expected e = plain(std::string("[)>\x1E") + (number == 5 ? "05" : "06") + "\x1D" + data + "\x1E\x04");
    e.macro = number;
    return e;
}

// The position counts from 1. It must not be 0 here, because the test takes a nonzero position to
// mean that Structured Append is present.
Expected structuredAppend(std::string data, int position, int count, int fileId) {
    Expected e = plain(std::move(data));
    e.saPosition = position;
    e.saCount = count;
    e.saFileId = fileId;
    return e;
}

// In ASCII encodation a codeword is the character plus 1 (66 is A) or a digit pair plus 130 (142
// is 12). FNC1, 232, transmits nothing in first position, or in second position after a letter or
// a digit pair; elsewhere it becomes 0x1D. Literals such as "\x1D" "B" are split because a hex
// escape takes in every hex digit that follows it, so the joined form would be a different
// character.
const ContentCase kCases[] = {
    {"AsciiData", {66, 67, 142}, plain("AB12")},
    {"Gs1FirstFnc1TransmitsNothing", {232, 140, 66, 67}, gs1("10AB")},
    {"Gs1LaterFnc1IsGroupSeparator", {232, 140, 66, 232, 151, 67}, gs1("10A\x1D" "21B")},
    {"Fnc1AfterTheSecondPositionIsGroupSeparator", {66, 67, 232, 68}, plain("AB\x1D" "C")},
    {"AimAfterCapitalLetter", {66, 232, 50, 51}, aim("A12")},
    {"AimAfterSmallLetter", {123, 232, 66}, aim("zA")},
    {"AimAfterDigitPair", {142, 232, 66, 232, 67}, aim("12A\x1D" "B")},
    {"SecondPositionAfterOneDigitIsNoAim", {50, 232, 66}, plain("1\x1D" "A")},
    {"SecondPositionAfterPunctuationIsNoAim", {34, 232, 66}, plain("!\x1D" "A")},
    {"C40Fnc1IsGroupSeparator", join({{230}, pair(14, 1, 27), pair(15, 3, 16), {254}}), plain("A\x1D" "B C")},
    {"TextFnc1IsGroupSeparator", join({{239}, pair(14, 1, 27), pair(15, 3, 16), {254}}), plain("a\x1D" "b c")},
    {"Gs1WithC40Separator", join({{232, 230}, pair(14, 15, 16), pair(1, 27, 17), {254}}), gs1("ABC\x1D" "D")},
    {"Macro05", {236, 66, 67}, macro(5, "AB")},
    {"Macro06", {237, 66}, macro(6, "A")},
    {"MacroTrailerFollowsThePad", {236, 66, 129, 77}, macro(5, "A")},
    {"MacroAfterTheFirstPositionIsNothing", {66, 236, 67, 237}, plain("AB")},
    {"EciOneCodeword", {66, 241, 8, 67}, withEcis("AB", {{1, 7}})},
    {"EciTwoCodewords", {241, 131, 112, 66}, withEcis("A", {{0, 1000}})},
    {"EciThreeCodewords", {241, 192, 15, 62, 66}, withEcis("A", {{0, 20000}})},
    {"EciLargest", {241, 207, 63, 129, 66}, withEcis("A", {{0, 999999}})},
    {"EciAboveTheRange", {241, 207, 254, 254, 66}, withEcis("A", {{0, -1}})},
    {"EciZeroIsOneInvalidCodeword", {241, 0, 66}, withEcis("A", {{0, -1}})},
    {"Eci255IsOneInvalidCodeword", {241, 255, 66}, withEcis("A", {{0, -1}})},
    {"EciPairWithInvalidSecond", {241, 130, 0, 66}, withEcis("A", {{0, -1}})},
    {"EciCutOffByTheEnd", {66, 241, 131}, withEcis("A", {{1, -1}})},
    {"EciAsLastCodeword", {66, 67, 241}, withEcis("AB", {{2, -1}})},
    {"EciList", {241, 4, 66, 67, 241, 8, 68, 241, 27, 142}, withEcis("ABC12", {{0, 3}, {2, 7}, {3, 26}})},
    {"EciAfterMacroCountsTheHeader", {236, 241, 27, 66},
     [] {
         Expected e = macro(5, "A");
         // The mark precedes the first data byte, but seven header bytes are already out, so its
         // offset is 7. Codeword 27 is ECI 26.
         e.ecis = {{7, 26}};
         e.symbologyId = "]d4";
         return e;
     }()},
    {"Gs1WithEci", {232, 241, 27, 140, 232, 66}, [] {
         Expected e = gs1("10\x1D" "A", "]d5");
         // The leading FNC1 sends no byte, so the mark sits at offset 0 although it is read after
         // another codeword.
         e.ecis = {{0, 26}};
         return e;
     }()},
    {"AimWithEci", {66, 232, 241, 27, 67}, [] {
         Expected e = aim("AB", "]d6");
         e.ecis = {{1, 26}};
         return e;
     }()},
    {"ReaderProgramming", {234, 66}, readerProgramming("A")},
    {"ReaderProgrammingAfterTheFirstPositionIsNothing", {66, 234, 67}, plain("AB")},
    {"StructuredAppend", {233, 0x1E, 1, 1, 66}, structuredAppend("A", 2, 3, 0x0101)},
    {"StructuredAppendLastOfSixteen", {233, 0xF1, 12, 254, 66}, structuredAppend("A", 16, 16, 12 * 256 + 254)},
    {"StructuredAppendWithoutCount", {233, 0x20, 1, 1, 66}, structuredAppend("A", 3, 0, 0x0101)},
    {"StructuredAppendThenGs1", {233, 0x1E, 1, 1, 232, 140, 232, 66},
     [] {
         // The Structured Append head takes four codewords, and first position is counted after
         // it. The FNC1 in fifth place therefore still selects GS1, and only the later one is sent
         // as 0x1D.
         Expected e = structuredAppend("10\x1D" "A", 2, 3, 0x0101);
         e.gs1 = true;
         e.symbologyId = "]d2";
         return e;
     }()},
    {"StructuredAppendThenAim", {233, 0x1E, 1, 1, 66, 232, 67},
     [] {
         // Here FNC1 is the sixth codeword, which is second position once the head is discounted,
         // and it follows a letter.
         Expected e = structuredAppend("AB", 2, 3, 0x0101);
         e.aimFnc1 = true;
         e.symbologyId = "]d3";
         return e;
     }()},
    {"StructuredAppendThenMacro", {233, 0x1E, 1, 1, 237, 66},
     [] {
         Expected e = macro(6, "A");
         e.saPosition = 2;
         e.saCount = 3;
         e.saFileId = 0x0101;
         return e;
     }()},
    {"Fnc1FirstWithoutStructuredAppendHeadIsGroupSeparator", {233, 0x1E, 1, 1, 66, 67, 232}, structuredAppend("AB\x1D", 2, 3, 0x0101)},
    {"StructuredAppendAfterTheFirstPositionIsSkipped", {66, 233, 0x1E, 1, 1, 67}, plain("AB")},
    {"StructuredAppendCutOff", {233, 0x1E, 1}, plain("")},
    {"AsciiUpperShift", {235, 66, 66}, plain("\xC1" "A")},
    {"C40UpperShift", join({{230}, pair(1, 30, 14), pair(15, 3, 3), {254}}), plain("\xC1" "B  ")},
    {"PadFirstIsEmpty", {129, 66}, plain("")},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

class ContentRules : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentRules, TransmitAsTheStandardSays) {
    const ContentCase& c = GetParam();
    std::vector<uint8_t> codewords(c.codewords.begin(), c.codewords.end());
    SymbolContent content;
    content.data = {1, 2, 3};  // replaced
    // Fatal on failure, since the fields mean nothing without a decoded message. Even the cut-off
    // Structured Append case must return 1, with empty data.
    ASSERT_EQ(decodeSymbolContent(codewords.data(), int32_t(codewords.size()), content), 1);
    const Expected& e = c.expected;
    EXPECT_EQ(shown(content.data), shown(std::vector<uint8_t>(e.data.begin(), e.data.end())));
    // Must be fatal: the loop below indexes both lists by the expected size and would run past a
    // shorter result.
    ASSERT_EQ(content.ecis.size(), e.ecis.size());
    for (size_t i = 0; i < e.ecis.size(); ++i) {
        EXPECT_EQ(content.ecis[i].position, e.ecis[i].position) << i;
        EXPECT_EQ(content.ecis[i].eci, e.ecis[i].eci) << i;
    }
    EXPECT_STREQ(content.symbologyId, e.symbologyId);
    EXPECT_EQ(content.gs1, e.gs1);
    EXPECT_EQ(content.aimFnc1, e.aimFnc1);
    EXPECT_EQ(content.readerProgramming, e.readerProgramming);
    EXPECT_EQ(content.macro, e.macro);
    EXPECT_EQ(content.structuredAppend, e.saPosition != 0);
    EXPECT_EQ(content.saPosition, e.saPosition);
    EXPECT_EQ(content.saCount, e.saCount);
    EXPECT_EQ(content.saFileId, e.saFileId);
}

INSTANTIATE_TEST_SUITE_P(Table, ContentRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

TEST(SymbolContent, Base256FieldPastTheDataIsNoMessage) {
    // 231 then a length of 4 (randomised at position 2) with one byte left.
    const int lengthCodeword = (4 + ((149 * 2) % 255) + 1) % 256;
    // Both lists begin with codewords that are valid by themselves, a Macro or an FNC1, so the
    // decoder meets a feature before it meets the bad field. The first list ends right at 231,
    // with no length at all.
    const std::vector<uint8_t> cases[] = {{236, 66, 231}, {232, 66, 231, uint8_t(lengthCodeword), 7}};
    for (const auto& codewords : cases) {
        SymbolContent content;
        // Set beforehand to show that a failed call clears old state and doesn't just leave the
        // object untouched.
        content.gs1 = true;
        EXPECT_EQ(decodeSymbolContent(codewords.data(), int32_t(codewords.size()), content), 0);
        EXPECT_TRUE(content.data.empty());
        EXPECT_FALSE(content.gs1);
        EXPECT_EQ(content.macro, 0);
    }
}

TEST(SymbolContent, NoCodewords) {
    SymbolContent content;
    // A null pointer is accepted when the count is zero and yields an empty message with the
    // default identifier. Null with a positive count, or a negative count with a valid pointer, is
    // rejected.
    EXPECT_EQ(decodeSymbolContent(nullptr, 0, content), 1);
    EXPECT_TRUE(content.data.empty());
    EXPECT_STREQ(content.symbologyId, "]d1");
    EXPECT_EQ(decodeSymbolContent(nullptr, 3, content), 0);
    const uint8_t one = 66;
    EXPECT_EQ(decodeSymbolContent(&one, -1, content), 0);
}

// Random data codewords of every size: the content decoder accepts exactly what decodeData
// accepts, never transmits fewer bytes, and transmits the same bytes where no function
// character adds any (no FNC1, no Macro, no C40 or Text segment that could hold FNC1).
TEST(SymbolContent, AgreesWithThePlainDataBytes) {
    // The fixed seed makes every run draw the same codewords, so a reported size and round can be
    // reproduced.
    std::mt19937 rng(2026);
    int identical = 0;
    int rejected = 0;
    for (int round = 0; round < 40; ++round) {
        for (int s = 0; s < kSymbolSizeCount; ++s) {
            // Even rounds leave out the codewords that can add bytes and compare exactly; odd
            // rounds allow them and check only that the content is no shorter.
            const bool withoutFunctionBytes = round % 2 == 0;
            DecodedMessage* message = createMessage(s);
            ASSERT_NE(message, nullptr);
            const int dataWords = symbolAttribute(attrDataWords, s);
            for (int i = 0; i < dataWords; ++i) {
                uint8_t c;
                // Redraws until the codeword is allowed. Two draws in three come from 229 to 255,
                // the rest from the whole byte range.
                do {
                    // Mostly the function and latch codewords, so that they meet often.
                    c = rng() % 3 == 0 ? uint8_t(rng()) : uint8_t(229 + rng() % 27);
                } while (withoutFunctionBytes && (c == 232 || c == 236 || c == 237 || c == 230 || c == 239 ||
                                                  c == 129));
                message->code[i] = c;
            }
            const int plainResult = decodeData(*message, s);
            SymbolContent content;
            const int contentResult = decodeSymbolContent(message->code, dataWords, content);
            EXPECT_EQ(contentResult, plainResult) << "size " << s << " round " << round;
            if (plainResult == 1 && contentResult == 1) {
                const std::vector<uint8_t> plainBytes(message->output, message->output + message->outputIdx);
                EXPECT_GE(content.data.size(), plainBytes.size());
                if (withoutFunctionBytes) {
                    EXPECT_EQ(shown(content.data), shown(plainBytes)) << "size " << s << " round " << round;
                    // Counts comparisons made, not comparisons passed, because a failed EXPECT_EQ
                    // doesn't leave the test.
                    ++identical;
                }
            } else {
                ++rejected;
            }
            destroyMessage(message);
        }
    }
    // Both kinds of outcome were met.
    EXPECT_GT(identical, 100);
    // Without these two floors the test could pass with every message rejected and no bytes
    // compared, or with no rejection ever tried.
    EXPECT_GT(rejected, 10);
}

}  // namespace
}  // namespace ecc200
