// The generated AI table against the copy of the syntax dictionary it was
// made from (read here line by line), and the generated code lists.
#include "gs1/ai_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gs1/code_lists.h"

namespace ecc200::gs1 {
namespace {

const char* const kDictionary = ECC200_SOURCE_DIR "/src/gs1/data/gs1-syntax-dictionary.txt";

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool isFlagsToken(const std::string& token) { return token.find_first_of("NXYZ[") == std::string::npos; }

bool isComponentToken(const std::string& token) {
    return !token.empty() && (token[0] == '[' || token[0] == 'N' || token[0] == 'X' || token[0] == 'Y' || token[0] == 'Z');
}

TEST(Gs1AiTable, EveryAiOfTheDictionary) {
    std::ifstream in(kDictionary);
    ASSERT_TRUE(in) << kDictionary;
    std::string line;
    size_t aiLines = 0, ais = 0;
    while (std::getline(in, line)) {
        if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
        ++aiLines;
        const size_t hash = line.find('#');
        const std::string title = hash == std::string::npos ? "" : trimmed(line.substr(hash + 1));
        std::istringstream tokens(line.substr(0, hash));
        std::string range, token, flags;
        tokens >> range;
        std::vector<std::string> rest;
        while (tokens >> token) rest.push_back(token);
        if (!rest.empty() && isFlagsToken(rest[0])) {
            flags = rest[0];
            rest.erase(rest.begin());
        }
        size_t components = 0;
        bool primaryKey = false;
        for (const std::string& t : rest) {
            if (isComponentToken(t)) ++components;
            if (t.compare(0, 6, "dlpkey") == 0) primaryKey = true;
        }
        const size_t dash = range.find('-');
        const std::string first = range.substr(0, dash);
        const std::string last = dash == std::string::npos ? first : range.substr(dash + 1);
        for (long n = std::stol(first); n <= std::stol(last); ++n) {
            std::string ai = std::to_string(n);
            ai.insert(0, first.size() - ai.size(), '0');
            SCOPED_TRACE(ai);
            const AiEntry* entry = findAi(ai);
            ASSERT_NE(entry, nullptr);
            ++ais;
            EXPECT_EQ(entry->name(), ai);
            EXPECT_EQ(entry->title, title);
            EXPECT_EQ(entry->componentCount, components);
            EXPECT_EQ(entry->has(kPredefinedLength), flags.find('*') != std::string::npos);
            EXPECT_EQ(entry->has(kDigitalLinkAttribute), flags.find('?') != std::string::npos);
            EXPECT_EQ(entry->has(kPrimaryKey), primaryKey);
            EXPECT_EQ(aiLengthFromPrefix(ai[0], ai[1]), static_cast<int>(ai.size()));
        }
    }
    EXPECT_GT(aiLines, 0u);
    EXPECT_EQ(ais, kAiEntryCount);
}

TEST(Gs1AiTable, LengthsAndAssociationsOfKnownAis) {
    const AiEntry* gtin = findAi("01");
    ASSERT_NE(gtin, nullptr);
    EXPECT_EQ(gtin->minLength, 14);
    EXPECT_EQ(gtin->maxLength, 14);
    EXPECT_STREQ(gtin->keyQualifiers, "22,10,21|235");
    EXPECT_STREQ(gtin->excluded, "255,37");
    const AiEntry* countries = findAi("423");
    ASSERT_NE(countries, nullptr);
    EXPECT_EQ(countries->minLength, 3);
    EXPECT_EQ(countries->maxLength, 15);
    EXPECT_TRUE(countries->components()[1].optional);
    EXPECT_EQ(countries->components()[1].linters[0], Linter::iso3166);
    const AiEntry* digsig = findAi("8030");
    ASSERT_NE(digsig, nullptr);
    EXPECT_EQ(digsig->components()[0].charSet, CharSet::base64url);
    EXPECT_EQ(findAi("89"), nullptr);
    EXPECT_EQ(findAi(""), nullptr);
    EXPECT_EQ(findAi("0"), nullptr);
    EXPECT_EQ(findAi("011"), nullptr);
    EXPECT_EQ(aiLengthFromPrefix('8', '9'), 0);
    EXPECT_EQ(aiLengthFromPrefix('A', '1'), 0);
}

TEST(Gs1AiTable, PatternsMatchDigits) {
    EXPECT_TRUE(matchesAiPattern("310n", "3105"));
    EXPECT_TRUE(matchesAiPattern("31nn", "3125"));
    EXPECT_FALSE(matchesAiPattern("31nn", "312"));
    EXPECT_FALSE(matchesAiPattern("310n", "311n"));
    EXPECT_TRUE(matchesAiPattern("8020", "8020"));
}

TEST(Gs1CodeLists, CountriesAndCurrencies) {
    EXPECT_TRUE(isCountryNumeric(826));
    EXPECT_TRUE(isCountryNumeric(4));
    EXPECT_FALSE(isCountryNumeric(0));
    EXPECT_FALSE(isCountryNumeric(999));
    EXPECT_TRUE(isCountryAlpha2('D', 'E'));
    EXPECT_FALSE(isCountryAlpha2('X', 'X'));
    EXPECT_TRUE(isCurrencyNumeric(978));
    EXPECT_FALSE(isCurrencyNumeric(1));
    EXPECT_GT(kCountryNumericCodeCount, 200u);
    for (size_t i = 1; i < kCountryNumericCodeCount; ++i)
        EXPECT_LT(kCountryNumericCodes[i - 1], kCountryNumericCodes[i]);
}

}  // namespace
}  // namespace ecc200::gs1
