// The verdict on GS1 data and its first error (AI, code, position), one row a
// case: element strings as symbols transmit them, bracketed strings and
// Digital Link URIs, valid and broken in each way the checks know.
#include <gtest/gtest.h>

#include <string>

#include "gs1/gs1_data.h"

namespace ecc200::gs1 {
namespace {

#define GS "\x1d"

enum class Kind { raw, bracketed, link, any };

struct VerdictCase {
    const char* name;
    Kind kind;
    std::string input;
    bool valid;
    const char* ai;  // of the first error
    Gs1ErrorCode code;
    int32_t position;  // of the first error
};

using E = Gs1ErrorCode;

const VerdictCase kCases[] = {
    // Valid element strings: fixed and variable lengths mixed, GS only after
    // a variable value that another follows.
    {"fixed, fixed, variable, variable", Kind::raw, "0109521234543213" "17261231" "10ABC123" GS "21XYZ", true, "", E::none, 0},
    {"variable last needs no GS", Kind::raw, "0109521234543213" "10ABC", true, "", E::none, 0},
    {"a redundant GS after a fixed value and at the end", Kind::raw, "0109521234543213" GS "10ABC" GS, true, "", E::none, 0},
    {"the same AI twice with one value", Kind::raw, "0109521234543213" "10A" GS "10A", true, "", E::none, 0},
    {"day 00 of yymmd0", Kind::raw, "0109521234543213" "17261200", true, "", E::none, 0},
    {"29 February of a leap year", Kind::raw, "0109521234543213" "17240229", true, "", E::none, 0},
    {"alphanumeric check pair", Kind::raw, "80131987654Ad4X4bL5ttr2310c2K", true, "", E::none, 0},
    {"coupon code", Kind::raw, "81100614141123456250110123", true, "", E::none, 0},
    {"optional components given", Kind::raw, "0109521234543213" "7007240101240102", true, "", E::none, 0},

    // One element broken.
    {"check digit off by one", Kind::raw, "0109521234543214" "17261231", false, "01", E::checkDigit, 15},
    {"month 13", Kind::raw, "0109521234543213" "17261331", false, "17", E::badMonth, 20},
    {"day 32", Kind::raw, "0109521234543213" "17261232", false, "17", E::badDay, 22},
    {"29 February of another year", Kind::raw, "0109521234543213" "17230229", false, "17", E::badDay, 22},
    {"day 00 of yymmdd", Kind::raw, "0109521234543213" "7006261200", false, "7006", E::badDay, 24},
    {"a fixed value too short at the end", Kind::raw, "01095212345432", false, "01", E::valueTooShort, 2},
    {"a fixed value cut by a GS", Kind::raw, "01095212345432" GS "10ABC", false, "01", E::valueTooShort, 2},
    {"a variable value too long", Kind::raw, "0109521234543213" "10ABCDEFGHIJKLMNOPQRSTU", false, "10",
     E::valueTooLong, 38},
    {"a variable value too long before a GS", Kind::raw, "10ABCDEFGHIJKLMNOPQRSTU" GS "0109521234543213", false,
     "10", E::valueTooLong, 22},
    {"a character outside CSET 82", Kind::raw, "0109521234543213" "10AB~C", false, "10", E::badCharacter, 20},
    {"a letter in a numeric value", Kind::raw, "010952123454321A", false, "01", E::badCharacter, 15},
    {"a lower-case letter in CSET 39", Kind::raw, "8010abcd" GS "801110", false, "8010", E::badCharacter, 4},
    {"a partial optional component", Kind::raw, "0109521234543213" "70072401012401", false, "7007",
     E::componentLength, 26},
    {"the check pair wrong", Kind::raw, "80131987654Ad4X4bL5ttr2310c2L", false, "8013", E::checkCharacters, 27},
    {"too short for a company prefix", Kind::raw, "8004123", false, "8004", E::companyPrefixShort, 4},
    {"a bad percent escape", Kind::raw, "00009521234567890120" "4300ab%2", false, "4300", E::badPercentEncoding, 26},
    {"a coupon VLI out of range", Kind::raw, "81107614141123456250110123", false, "8110", E::couponField, 4},
    {"an unknown AI", Kind::raw, "0109521234543213" "89XYZ", false, "89", E::unknownAi, 16},
    {"an unknown AI of a known prefix", Kind::raw, "0109521234543213" "4399ABC", false, "4399", E::unknownAi, 16},
    {"no GS between a full variable value and the next AI", Kind::raw,
     "0109521234543213" "10ABCDEFGHIJKLMNOPQRST" "17261231", false, "10", E::missingSeparator, 38},

    // The message as a whole.
    {"a required AI missing", Kind::raw, "10ABC123", false, "10", E::requirementMissing, 0},
    {"a required pair half missing", Kind::raw, "0109521234543213" "250SECOND", false, "250",
     E::requirementMissing, 16},
    {"an excluded pair", Kind::raw, "0109521234543213" "3100123456" "3101123456", false, "3100", E::excludedPair, 16},
    {"exclusion before requirement", Kind::raw, "10ABC" GS "3100123456" "3101123456", false, "3100",
     E::excludedPair, 6},
    {"an element's error before the message's", Kind::raw, "10A~C", false, "10", E::badCharacter, 3},
    {"the same AI with two values", Kind::raw, "0109521234543213" "10A" GS "10B", false, "10", E::repeatedAi, 20},

    // Garbage.
    {"empty", Kind::raw, "", false, "", E::emptyMessage, 0},
    {"a NUL", Kind::raw, std::string(1, '\0'), false, "", E::notAnAi, 0},
    {"0xFF bytes", Kind::raw, "\xff\xff\xff", false, "", E::notAnAi, 0},
    {"a NUL after an element", Kind::raw, std::string("0109521234543213\0", 17), false, "", E::notAnAi, 16},
    {"a NUL in a value", Kind::raw, std::string("0109521234543213" "10A\0B", 21), false, "10", E::badCharacter, 19},
    {"an 8-bit byte in a value", Kind::raw, "0109521234543213" "10caf\xe9", false, "10", E::badCharacter, 21},
    {"an AI cut short", Kind::raw, "0109521234543213" "3", false, "", E::notAnAi, 16},
    {"only a GS", Kind::raw, GS, false, "", E::emptyMessage, 0},

    // Bracketed.
    {"bracketed, valid", Kind::bracketed, "[01]09521234543213[17]261231[10]ABC123[21]XYZ", true, "", E::none, 0},
    {"bracketed, check digit", Kind::bracketed, "[01]09521234543214", false, "01", E::checkDigit, 17},
    {"bracketed, no closing bracket", Kind::bracketed, "[01]09521234543213[17", false, "", E::bracketSyntax, 18},
    {"bracketed, a one-digit AI", Kind::bracketed, "[0]12", false, "", E::bracketSyntax, 0},
    {"bracketed, no bracket first", Kind::bracketed, "01[10]A", false, "", E::bracketSyntax, 0},
    {"bracketed, an empty value", Kind::bracketed, "[01]09521234543213[10]", false, "10", E::valueMissing, 22},
    {"bracketed, a fixed value too long", Kind::bracketed, "[01]095212345432130", false, "01", E::valueTooLong, 18},
    {"bracketed, an unknown AI", Kind::bracketed, "[01]09521234543213[9999]A", false, "9999", E::unknownAi, 18},
    {"bracketed, a GS in a value", Kind::bracketed, "[01]09521234543213[10]A" GS "B", false, "10", E::badCharacter,
     23},

    // Digital Link.
    {"link, key, qualifier and attribute", Kind::link, "https://example.com/01/09521234543213/10/ABC123?17=261231",
     true, "", E::none, 0},
    {"link, every qualifier in order", Kind::link, "https://example.com/01/09521234543213/22/A/10/B/21/C", true, "",
     E::none, 0},
    {"link, the other qualifier sequence", Kind::link, "https://example.com/01/09521234543213/235/A", true, "",
     E::none, 0},
    {"link, a stem before the key", Kind::link, "https://example.com/some/stem/01/09521234543213", true, "",
     E::none, 0},
    {"link, percent-encoded values", Kind::link, "http://example.com/01/09521234543213/10/AB%2FC%21?99=x%2Dy",
     true, "", E::none, 0},
    {"link, other query parameters and a fragment", Kind::link,
     "https://example.com/01/09521234543213?linkType=gs1:pip&&17=261231#top", true, "", E::none, 0},
    {"link, scheme and host in capitals", Kind::link, "HTTPS://EXAMPLE.COM/01/09521234543213", true, "", E::none, 0},
    {"link, check digit", Kind::link, "https://example.com/01/09521234543214", false, "01", E::checkDigit, 36},
    {"link, a value too short", Kind::link, "https://example.com/01/9521234543213", false, "01", E::valueTooShort, 23},
    {"link, day 32 in the query", Kind::link, "https://example.com/01/09521234543213?17=261232", false, "17",
     E::badDay, 45},
    {"link, a space in a value", Kind::link, "https://example.com/01/09521234543213?99=A%20B", false, "99",
     E::badCharacter, 42},
    {"link, '+' in the query is a space", Kind::link, "https://example.com/01/09521234543213?99=A+B", false, "99",
     E::badCharacter, 42},
    {"link, a NUL by escape", Kind::link, "https://example.com/01/09521234543213/10/A%00B", false, "10",
     E::badCharacter, 42},
    {"link, qualifiers out of order", Kind::link, "https://example.com/01/09521234543213/21/XYZ/10/ABC123", false,
     "10", E::badKeyQualifiers, 45},
    {"link, qualifier sequences mixed", Kind::link, "https://example.com/01/09521234543213/22/A/235/B", false,
     "235", E::badKeyQualifiers, 43},
    {"link, a qualifier twice", Kind::link, "https://example.com/01/09521234543213/10/A/10/B", false, "10",
     E::badKeyQualifiers, 43},
    {"link, a qualifier in the query", Kind::link, "https://example.com/01/09521234543213?10=ABC", false, "10",
     E::qualifierInQuery, 38},
    {"link, not a link attribute", Kind::link, "https://example.com/01/09521234543213?21=ABC", false, "21",
     E::notLinkAttribute, 38},
    {"link, an unknown AI in the query", Kind::link, "https://example.com/01/09521234543213?89=1", false, "89",
     E::unknownQueryAi, 38},
    {"link, an AI twice", Kind::link, "https://example.com/01/09521234543213?17=261231&17=261231", false, "17",
     E::duplicateAi, 48},
    {"link, an empty attribute", Kind::link, "https://example.com/01/09521234543213?99=", false, "99",
     E::emptyQueryValue, 41},
    {"link, an excluded pair", Kind::link, "https://example.com/01/09521234543213?3100=000123&3101=000123", false,
     "3100", E::excludedPair, 38},
    {"link, a required AI missing", Kind::link, "https://example.com/8006/095212345432130102/22/A", false, "22",
     E::requirementMissing, 44},
    {"link, no key", Kind::link, "https://example.com/10/ABC", false, "", E::noPrimaryKey, 19},
    {"link, a trailing slash", Kind::link, "https://example.com/01/09521234543213/", false, "", E::noPrimaryKey, 19},
    {"link, no path", Kind::link, "https://example.com", false, "", E::notDigitalLink, 0},
    {"link, another scheme", Kind::link, "ftp://example.com/01/09521234543213", false, "", E::notDigitalLink, 0},
    {"link, empty", Kind::link, "", false, "", E::notDigitalLink, 0},

    // readAny picks by the first bytes.
    {"any: bracketed", Kind::any, "[01]09521234543213", true, "", E::none, 0},
    {"any: link", Kind::any, "http://example.com/01/09521234543213", true, "", E::none, 0},
    {"any: element string", Kind::any, "0109521234543213", true, "", E::none, 0},
    {"any: 0xFF", Kind::any, "\xff", false, "", E::notAnAi, 0},
};

Gs1Data readAs(Kind kind, const std::string& input) {
    const auto* data = reinterpret_cast<const uint8_t*>(input.data());
    switch (kind) {
        case Kind::raw: return readElementString(data, input.size());
        case Kind::bracketed: return readBracketedString(data, input.size());
        case Kind::link: return readDigitalLink(data, input.size());
        case Kind::any: return readAny(data, input.size());
    }
    return {};
}

TEST(Gs1Verdict, FirstErrorOfEachCase) {
    for (const VerdictCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Gs1Data data = readAs(c.kind, c.input);
        EXPECT_EQ(data.valid, c.valid);
        EXPECT_EQ(data.valid, data.errors.empty() && data.parsed);
        if (c.valid) {
            EXPECT_TRUE(data.errors.empty()) << errorName(data.errors.front().code) << ": " << data.errors.front().ai;
            continue;
        }
        ASSERT_FALSE(data.errors.empty());
        const Gs1Error& first = data.errors.front();
        EXPECT_EQ(first.ai, c.ai);
        EXPECT_EQ(errorName(first.code), std::string(errorName(c.code)));
        EXPECT_EQ(first.position, c.position);
        EXPECT_FALSE(first.message.empty());
    }
}

// Associations are left out on request (the rest of an item's data may be
// in another symbol); everything else is still checked.
TEST(Gs1Verdict, AssociationsOnlyWhenAsked) {
    const std::string lone = "10ABC123";
    const auto* bytes = reinterpret_cast<const uint8_t*>(lone.data());
    EXPECT_FALSE(readElementString(bytes, lone.size(), true).valid);
    EXPECT_TRUE(readElementString(bytes, lone.size(), false).valid);

    const std::string pair = "[01]09521234543213[3100]123456[3101]123456";
    EXPECT_TRUE(readBracketedString(reinterpret_cast<const uint8_t*>(pair.data()), pair.size(), false).valid);

    const std::string link = "https://example.com/8006/095212345432130102/22/A";
    EXPECT_TRUE(readDigitalLink(reinterpret_cast<const uint8_t*>(link.data()), link.size(), false).valid);

    const std::string repeated = "0109521234543213" "10A" GS "10B";
    const Gs1Data data = readElementString(reinterpret_cast<const uint8_t*>(repeated.data()), repeated.size(), false);
    ASSERT_EQ(data.errors.size(), 1u);
    EXPECT_EQ(data.errors[0].code, E::repeatedAi);
}

}  // namespace
}  // namespace ecc200::gs1
