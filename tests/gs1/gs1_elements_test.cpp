// What the readers give besides the verdict: the elements with their titles,
// values and positions, the bracketed form, and the Digital Link test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gs1/gs1_data.h"

namespace ecc200::gs1 {
namespace {

#define GS "\x1d"

struct ExpectedElement {
    std::string ai;
    const char* title;  // null: an unknown AI
    std::string value;
    int32_t position;
};

struct ElementsCase {
    const char* name;
    std::string input;  // read with readAny
    bool parsed;
    std::vector<ExpectedElement> elements;
    std::string bracketed;
};

const ElementsCase kCases[] = {
    {"element string",
     "0109521234543213" "17261231" "10ABC123" GS "21XYZ",
     true,
     {{"01", "GTIN", "09521234543213", 0},
      {"17", "USE BY or EXPIRY", "261231", 16},
      {"10", "BATCH/LOT", "ABC123", 24},
      {"21", "SERIAL", "XYZ", 33}},
     "(01)09521234543213(17)261231(10)ABC123(21)XYZ"},
    {"the value after a missing separator",
     "10ABCDEFGHIJKLMNOPQRST" "17261231",
     true,
     {{"10", "BATCH/LOT", "ABCDEFGHIJKLMNOPQRST", 0}, {"17", "USE BY or EXPIRY", "261231", 22}},
     "(10)ABCDEFGHIJKLMNOPQRST(17)261231"},
    {"an unknown AI's value runs to the GS",
     "0109521234543213" "89XYZ" GS "10A",
     false,
     {{"01", "GTIN", "09521234543213", 0}, {"89", nullptr, "XYZ", 16}, {"10", "BATCH/LOT", "A", 22}},
     "(01)09521234543213(89)XYZ(10)A"},
    {"elements as far as they split",
     "0109521234543213" "!!",
     false,
     {{"01", "GTIN", "09521234543213", 0}},
     "(01)09521234543213"},
    {"bracketed",
     "[01]09521234543213[3103]000123[10]A B",
     true,
     {{"01", "GTIN", "09521234543213", 0},
      {"3103", "NET WEIGHT (kg)", "000123", 18},
      {"10", "BATCH/LOT", "A B", 30}},
     "(01)09521234543213(3103)000123(10)A B"},
    {"link: path, then query attributes, values decoded",
     "https://id.example.org/stem/01/09521234543213/10/AB%2FC?3103=000123&linkType=all&17=261231",
     true,
     {{"01", "GTIN", "09521234543213", 28},
      {"10", "BATCH/LOT", "AB/C", 46},
      {"3103", "NET WEIGHT (kg)", "000123", 56},
      {"17", "USE BY or EXPIRY", "261231", 81}},
     "(01)09521234543213(10)AB/C(3103)000123(17)261231"},
    {"link without a key", "https://example.com/10/ABC", false, {}, ""},
};

TEST(Gs1Elements, SplitAsWritten) {
    for (const ElementsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Gs1Data data = readAny(reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size());
        EXPECT_EQ(data.parsed, c.parsed);
        EXPECT_EQ(data.bracketed, c.bracketed);
        ASSERT_EQ(data.elements.size(), c.elements.size());
        for (size_t i = 0; i < c.elements.size(); ++i) {
            const Gs1Element& got = data.elements[i];
            const ExpectedElement& want = c.elements[i];
            EXPECT_EQ(got.ai, want.ai);
            EXPECT_EQ(got.value, want.value);
            EXPECT_EQ(got.position, want.position);
            if (want.title) {
                ASSERT_NE(got.title, nullptr);
                EXPECT_STREQ(got.title, want.title);
            } else {
                EXPECT_EQ(got.title, nullptr);
            }
        }
    }
}

TEST(Gs1Elements, DigitalLinkFlag) {
    const std::string link = "https://example.com/01/09521234543213";
    EXPECT_TRUE(readAny(reinterpret_cast<const uint8_t*>(link.data()), link.size()).digitalLink);
    const std::string raw = "0109521234543213";
    EXPECT_FALSE(readAny(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()).digitalLink);
}

// Every error of a message, not only the first: one per element, then the
// message's own, in that order.
TEST(Gs1Elements, AllErrorsInOrder) {
    const std::string input = "[10]A~[17]261332[01]09521234543214[3100]123456[3101]123456";
    const Gs1Data data = readBracketedString(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    std::vector<std::string> got;
    for (const Gs1Error& e : data.errors) got.push_back(e.ai + " " + errorName(e.code));
    const std::vector<std::string> expected = {"10 bad_character", "17 bad_month", "01 check_digit",
                                               "3100 excluded_pair"};
    EXPECT_EQ(got, expected);
}

struct LinkTestCase {
    const char* text;
    bool isLink;
};

const LinkTestCase kLinkTests[] = {
    {"https://example.com/01/09521234543213", true},
    {"http://example.com/a/b/00/009521234567890120?x=1", true},
    {"HTTP://example.com/414/9521234543213/254/A", true},
    {"https://example.com/01/09521234543214", true},  // checked later, not here
    {"https://example.com/10/ABC", false},
    {"https://example.com/01", false},
    {"https://example.com", false},
    {"https://example.com/01/09521234543213/", false},
    {"ftp://example.com/01/09521234543213", false},
    {"0109521234543213", false},
    {"", false},
};

TEST(Gs1Elements, LooksLikeDigitalLink) {
    for (const LinkTestCase& c : kLinkTests) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(looksLikeDigitalLink(reinterpret_cast<const uint8_t*>(text.data()), text.size()), c.isLink);
    }
    EXPECT_FALSE(looksLikeDigitalLink(nullptr, 10));
}

// A null pointer reads as empty data.
TEST(Gs1Elements, NullData) {
    for (const Gs1Data& data : {readElementString(nullptr, 5), readBracketedString(nullptr, 5),
                                readDigitalLink(nullptr, 5), readAny(nullptr, 5)}) {
        EXPECT_FALSE(data.valid);
        EXPECT_FALSE(data.parsed);
        ASSERT_FALSE(data.errors.empty());
    }
}

}  // namespace
}  // namespace ecc200::gs1
