#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/decoded_message.h"
#include "decode/encodation_schemes.h"
#include "decode/symbol_size.h"

namespace ecc200 {
namespace {

using Bytes = std::vector<int>;

struct DecodeResult {
    int ok;
    Bytes bytes;
    std::string printed;
};

int sizeForDataWords(size_t count) {  // the smallest size with at least count
    int best = -1;
    for (int s = 0; s < kSymbolSizeCount; ++s) {
        const int data = symbolAttribute(attrDataWords, s);
        if (data >= int(count) && (best < 0 || data < symbolAttribute(attrDataWords, best))) best = s;
    }
    return best;
}

// Decodes codewords as the data codewords of a size: exactly all of them when exact is set,
// otherwise of the smallest size that leaves room for a fill after them.
DecodeResult decodeCodewords(const Bytes& codewords, bool exact = false) {
    int s = -1;
    if (exact) {
        for (int i = 0; i < kSymbolSizeCount; ++i) {
            if (symbolAttribute(attrDataWords, i) == int(codewords.size())) s = i;
        }
    } else {
        s = sizeForDataWords(codewords.size() + 1);
    }
    EXPECT_GE(s, 0) << "no size has " << codewords.size() << " data codewords";
    if (s < 0) return {};
    DecodedMessage* message = createMessage(s);
    EXPECT_NE(message, nullptr);
    if (message == nullptr) return {};
    const int dataWords = symbolAttribute(attrDataWords, s);
    // Fill: an unlatch (ignored in ASCII, ends an open C40, Text or X12 segment), then pads.
    for (int i = 0; i < dataWords; ++i) {
        const int n = int(codewords.size());
        message->code[i] = i < n ? uint8_t(codewords[i]) : i == n ? uint8_t(cwUnlatch) : uint8_t(cwPad);
    }
    message->outputIdx = 77;  // decoding starts afresh
    ::testing::internal::CaptureStdout();
    DecodeResult result;
    result.ok = decodeData(*message, s);
    result.printed = ::testing::internal::GetCapturedStdout();
    for (int i = 0; i < message->outputIdx; ++i) result.bytes.push_back(message->output[i]);
    EXPECT_EQ(message->output[message->outputIdx], 0);  // zero bytes follow the message
    destroyMessage(message);
    EXPECT_EQ(message, nullptr);
    return result;
}

struct SequenceCase {
    const char* name;
    Bytes codewords;
    Bytes expected;
    bool exact;
};

class CodewordSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(CodewordSequences, DecodeToTheirBytes) {
    const SequenceCase& c = GetParam();
    const DecodeResult result = decodeCodewords(c.codewords, c.exact);
    EXPECT_EQ(result.ok, 1);
    EXPECT_EQ(result.bytes, c.expected);
    EXPECT_EQ(result.printed, "");
}

// The two codewords that pack the C40, Text or X12 values a, b, c.
#define C40_PAIR(a, b, c) ((1600 * (a) + 40 * (b) + (c) + 1) >> 8), ((1600 * (a) + 40 * (b) + (c) + 1) & 255)

// Base 256 codeword for value v at array index k (position k + 1).
int randomize255(int v, int index) {
    const int r = v + ((149 * (index + 1)) % 255) + 1;
    return r <= 255 ? r : r - 256;
}

const SequenceCase kSequences[] = {
    // ASCII
    {"AsciiCharacter", {66}, {65}, false},
    {"AsciiDigitPairs", {142, 130, 229}, {49, 50, 48, 48, 57, 57}, false},
    {"AsciiZeroGivesFf", {0, 1}, {255, 0}, false},
    {"AsciiHighestValue", {128}, {127}, false},
    {"UpperShift", {235, 66}, {193}, false},
    {"UpperShiftOfOneAndOfHighest", {235, 1, 235, 128}, {128, 255}, false},
    {"UpperShiftTakesTheNextCodewordAsData", {235, 230, 66}, {229 + 128 - 256, 65}, false},
    {"UpperShiftAsLastDataCodeword", {66, 66, 235}, {65, 65}, true},
    {"PadEndsTheMessage", {66, 129, 66, 67}, {65}, false},
    {"Fnc1LeavesNoByte", {232, 66, 232, 67, 232}, {65, 66}, false},
    {"ReaderProgrammingAndMacrosLeaveNoByte", {234, 66, 236, 237, 67}, {65, 66}, false},
    {"UnusedCodewordsLeaveNoByte", {242, 255, 66, 254}, {65}, false},
    // ECI designators: one, two or three codewords, none of them data.
    {"EciOneDesignator", {241, 4, 66}, {65}, false},
    {"EciTwoDesignators", {241, 131, 17, 66}, {65}, false},
    {"EciThreeDesignators", {241, 192, 1, 1, 66}, {65}, false},
    {"EciAtTheEnd", {66, 66, 241}, {65, 65}, true},
    // 0 and 255 begin no designator: each is consumed as one, and what follows is data.
    {"EciDesignatorZeroIsOneCodeword", {241, 0, 66, 67}, {65, 66}, false},
    {"EciDesignatorFfIsOneCodeword", {241, 255, 66, 67}, {65, 66}, false},
    {"EciDesignatorsCutByTheEnd", {66, 66, 66, 241, 200}, {65, 65, 65}, true},
    {"StructuredAppendCarriesThreeCodewords", {233, 18, 3, 4, 66}, {65}, false},
    // C40
    {"C40Letters", {230, 91, 11}, {65, 73, 77}, false},
    {"C40UnlatchBeforeAscii", {230, 91, 11, 254, 66}, {65, 73, 77, 65}, false},
    {"C40UnlatchAtOnce", {230, 254, 66}, {65}, false},
    {"C40LastSingleCodewordIsAscii", {66, 230, 91, 11, 66}, {65, 65, 73, 77, 65}, true},
    {"C40SingleCodewordLeftAtLatch", {66, 66, 66, 230, 66}, {65, 65, 65, 65}, true},
    {"C40EndsWithTheDataCodewords", {66, 66, 230, 91, 11}, {65, 65, 65, 73, 77}, true},
    // values 3 (space), 4 ('0'), 13 ('9'): 1600*3 + 40*4 + 13 + 1 = 4974 = 19 * 256 + 110
    {"C40SpaceAndDigits", {230, 19, 110}, {32, 48, 57}, false},
    // shift 1 then 0 (NUL), then 'A'(14): 1600*0 + 0*40 + 14 + 1 = 15
    {"C40Shift1Control", {230, 0, 15}, {0, 65}, false},
    // shift 2, 0 -> '!', then a shift left open when the segment ends.
    {"C40Shift2Punctuation", {230, 6, 66, 254}, {33}, false},
    // The ends of the three shift 2 ranges.
    {"C40Shift2Ranges", {230, C40_PAIR(1, 14, 1), C40_PAIR(15, 1, 21), C40_PAIR(1, 22, 1), C40_PAIR(26, 3, 3)},
     {47, 58, 64, 91, 95, 32, 32}, false},
    // shift state carried across pairs: values (1, 1, 2) then (15, 3, 3): '!' is not made;
    // shift 2 value 1 -> '"', shift 3 value 15 -> 'o' (111), space, space.
    {"C40ShiftCarriesAcrossPairs", {230, C40_PAIR(1, 1, 2),
                                    C40_PAIR(15, 3, 3)},
     {34, 111, 32, 32}, false},
    // Upper Shift in C40: shift 2, 30, then 'A' -> 193.
    {"C40UpperShiftNextCharacter", {230, C40_PAIR(1, 30, 14)},
     {193}, false},
    // Upper Shift then a shifted character: shift 2 value 30, shift 2 value 0 -> '!' + 128,
    // then 'B'.
    {"C40UpperShiftAppliesToShiftedCharacter",
     {230, C40_PAIR(1, 30, 1),
      C40_PAIR(0, 15, 3)},
     {33 + 128, 66, 32}, false},
    // Shift 2 values 28, 29, 31 to 39 and unshifted values above 39 give nothing; the shift
    // ends with them: values (1, 28, 1) (29, 1, 39) (14, 3, 3), then (40, 3, 14).
    {"C40ValuesWithoutACharacter",
     {230, C40_PAIR(1, 28, 1), C40_PAIR(29, 1, 39), C40_PAIR(14, 3, 3), C40_PAIR(40, 3, 14)},
     {65, 32, 32, 32, 65}, false},
    // Text
    {"TextLetters", {239, 91, 11}, {97, 105, 109}, false},
    // shift 3 values 0, 1, 26, 27 -> 96, 'A', 'Z', '{'
    {"TextShift3",
     {239, C40_PAIR(2, 0, 2),
      C40_PAIR(1, 2, 26),
      C40_PAIR(2, 27, 3)},
     {96, 65, 90, 123, 32}, false},
    {"C40Shift3IsLowerCase", {230, C40_PAIR(2, 1, 3)},
     {97, 32}, false},
    {"TextUnlatch", {239, 91, 11, 254, 130}, {97, 105, 109, 48, 48}, false},
    // X12
    {"X12Letters", {238, 91, 11}, {65, 73, 77}, false},
    {"X12Separators", {238, 0, 43}, {13, 42, 62}, false},
    {"X12UnlatchBeforeFirstPair", {238, 254, 66}, {65}, false},
    {"X12UnlatchAfterPair", {238, 0, 43, 254, 66}, {13, 42, 62, 65}, false},
    {"X12LastSingleCodewordIsAscii", {66, 238, 91, 11, 66}, {65, 65, 73, 77, 65}, true},
    // EDIFACT: "ABC" then the unlatch as fourth value.
    {"EdifactUnlatchInFourthValue", {240, 4, 32, 223, 66}, {65, 66, 67, 65}, false},
    // 'A' then unlatch as second value: 000001 011111 -> 0x05, 0xF0; rest of C2 ignored.
    {"EdifactUnlatchInSecondValue", {240, 0x05, 0xF0, 66}, {65, 65}, false},
    // unlatch as first value: 011111 00 -> 0x7C
    {"EdifactUnlatchInFirstValue", {240, 0x7C, 66}, {65}, false},
    // '0' (48) ' ' (32) '?' (63) 'A' then next triple; values >= 32 are themselves.
    {"EdifactUpperHalf", {240, (48 << 2) | (32 >> 4), ((32 & 15) << 4) | (63 >> 2), ((63 & 3) << 6) | 1,
                          0x7C, 66}, {48, 32, 63, 65, 65}, false},
    // "ABCD" fills a triple without an unlatch; the one or two codewords after it are ASCII.
    {"EdifactTwoLeftAreAscii", {66, 66, 240, 4, 32, 196, 67, 68}, {65, 65, 65, 66, 67, 68, 66, 67}, true},
    {"EdifactOneLeftIsAscii", {66, 66, 66, 240, 4, 32, 196, 67}, {65, 65, 65, 65, 66, 67, 68, 66}, true},
    {"EdifactTooShortAtLatch", {66, 66, 240, 67, 68}, {65, 65, 66, 67}, true},
    // Base 256
    {"Base256ShortField", {231, 45, 2}, {65}, false},
    {"Base256FieldToTheEnd",
     {231, randomize255(0, 1), randomize255(7, 2), randomize255(200, 3), randomize255(9, 4)},
     {7, 200, 9}, true},
    {"Base256ThenAscii", {231, randomize255(2, 1), randomize255(0, 2), randomize255(255, 3), 66},
     {0, 255, 65}, false},
};

INSTANTIATE_TEST_SUITE_P(Table, CodewordSequences, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST(DataDecoding, Base256LongLength) {
    // 250 * (d1 - 249) + d2 = 300 bytes: d1 = 250, d2 = 50.
    Bytes codewords = {231, randomize255(250, 1), randomize255(50, 2)};
    Bytes expected;
    for (int i = 0; i < 300; ++i) {
        codewords.push_back(randomize255(i & 255, 3 + i));
        expected.push_back(i & 255);
    }
    codewords.push_back(66);
    expected.push_back(65);
    const DecodeResult result = decodeCodewords(codewords);
    EXPECT_EQ(result.ok, 1);
    EXPECT_EQ(result.bytes, expected);
}

TEST(DataDecoding, Base256FieldPastTheDataIsNotDecoded) {
    const Bytes cases[] = {
        {66, 66, 231},                                              // no length codeword
        {66, 66, 66, 231, randomize255(250, 4)},                    // second length codeword missing
        {231, randomize255(4, 1), randomize255(1, 2)},              // 4 bytes declared, 1 there
    };
    for (const Bytes& codewords : cases) {
        EXPECT_EQ(decodeCodewords(codewords, true).ok, 0);
    }
}

TEST(DataDecoding, Unrandomize255) {
    EXPECT_EQ(unrandomize255(45, 2), 44 - (298 % 255));  // 45 - 44 = 1
    EXPECT_EQ(unrandomize255(45, 2), 1);
    EXPECT_EQ(unrandomize255(2, 3), 65);                 // 2 - 193 + 256
    for (int position = 1; position < 600; position += 37) {
        for (int v = 0; v < 256; v += 15) EXPECT_EQ(unrandomize255(randomize255(v, position - 1), position), v);
    }
}

TEST(DataDecoding, FirstPadGivesAnEmptyMessage) {
    const DecodeResult result = decodeCodewords({129, 66, 67}, true);
    EXPECT_EQ(result.ok, 1);
    EXPECT_TRUE(result.bytes.empty());
}

TEST(DataDecoding, C40Fnc1PrintsNothingAndLeavesNoByte) {
    // shift 2 (1), 27 (FNC1), then 'A' unshifted.
    const int v = 1600 * 1 + 40 * 27 + 14 + 1;
    const DecodeResult result = decodeCodewords({230, v >> 8, v & 255});
    EXPECT_EQ(result.ok, 1);
    EXPECT_EQ(result.bytes, Bytes{65});
    EXPECT_EQ(result.printed, "");
    const DecodeResult text = decodeCodewords({239, v >> 8, v & 255});
    EXPECT_EQ(text.bytes, Bytes{97});
    EXPECT_EQ(text.printed, "");
}

TEST(DataDecoding, EmptyPairPacksNothing) {
    const DecodeResult result = decodeCodewords({230, 0, 0, 254, 66});
    EXPECT_EQ(result.ok, 1);
    EXPECT_EQ(result.bytes, Bytes{65});
}

TEST(DataDecoding, MessageRecordSizes) {
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        DecodedMessage* message = createMessage(s);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->arraySize,
                  symbolAttribute(attrMappingRows, s) * symbolAttribute(attrMappingCols, s));
        EXPECT_EQ(message->codeSize, symbolAttribute(attrDataWords, s) + symbolAttribute(attrEccWords, s));
        EXPECT_EQ(message->outputSize, 10 * message->codeSize);
        EXPECT_EQ(message->outputIdx, 0);
        for (int i = 0; i < message->arraySize; ++i) ASSERT_EQ(message->array[i], 0);
        for (int i = 0; i < message->outputSize; ++i) ASSERT_EQ(message->output[i], 0);
        destroyMessage(message);
        EXPECT_EQ(message, nullptr);
    }
    EXPECT_EQ(createMessage(48), nullptr);
    EXPECT_EQ(createMessage(-1), nullptr);
    DecodedMessage* none = nullptr;
    destroyMessage(none);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace ecc200
