// The transmitted content through ecc200_read_image: GS1, Macro, ECI with its
// text, Structured Append, reader programming; the plain bytes in exact mode;
// the corrected-codeword count of a damaged symbol.
#include <gtest/gtest.h>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

// Reads the one symbol of a picture rendered from zint's encoding.
OwnedResult readRendered(const std::string& data, const std::vector<std::string>& args, bool exact = false,
                         int randomFlips = 0) {
    const ModuleMatrix matrix = encoded(data, args);
    RenderOptions render;
    render.moduleSize = 4.0;
    render.rotationDegrees = 21.0;
    render.randomFlips = randomFlips;
    OwnedImage image(testing::renderSymbol(matrix, render).image);
    // A picture that could not be made comes back as a null result, which the callers' ASSERT_NE
    // catches.
    if (!image) return nullptr;
    const PixelView view = viewOf(*image, ECC200_RGB24, 0);
    ecc200_options options = optionsWith(1);
    options.exact = exact ? 1 : 0;
    // The returned status is dropped here. Callers look at the record instead, and raw stays null
    // if the call writes no record.
    ecc200_result* raw = nullptr;
    ecc200_read_image(&view.image, &options, &raw);
    return OwnedResult(raw);
}

struct ContentCase {
    const char* name;
    std::string input;  // as zint takes it
    std::vector<std::string> args;
    std::string data;  // as transmitted
    std::string text;  // UTF-8; empty: as data
    std::vector<ecc200_eci> ecis;
    int gs1;
    int macro;
    int readerProgramming;
    const char* symbologyId;
    const char* encoding;  // the symbol details' text_encoding
    int guessed;
};

const ContentCase kContent[] = {
    {"GS1 with a separator", "[01]09501101530003[10]AB1[21]12", {"--gs1"},
     "010950110153000310AB1\x1d" "2112", "", {}, 1, 0, 0, "]d2", "ISO-8859-1", 0},
    {"Macro 05", "[)>\x1e" "05\x1dHELLO 05\x1e\x04", {}, "[)>\x1e" "05\x1dHELLO 05\x1e\x04", "", {}, 0, 5, 0, "]d1", "ISO-8859-1", 0},
    {"Macro 06", "[)>\x1e" "06\x1dsix\x1e\x04", {}, "[)>\x1e" "06\x1dsix\x1e\x04", "", {}, 0, 6, 0, "]d1", "ISO-8859-1", 0},
    {"ECI 26, UTF-8", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac", {"--eci=26"}, "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac",
     "", {{0, 26}}, 0, 0, 0, "]d4", "UTF-8", 0},
    {"ECI 7, Cyrillic", "\xd0\x9f\xd1\x80\xd0\xb8", {"--eci=7"}, "\xbf\xe0\xd8",
     "\xd0\x9f\xd1\x80\xd0\xb8", {{0, 7}}, 0, 0, 0, "]d4", "ISO-8859-5", 0},
    {"Latin-1 without ECI", "caf\xc3\xa9", {}, "caf\xe9", "caf\xc3\xa9", {}, 0, 0, 0, "]d1", "ISO-8859-1", 0},
    // Bytes written as they are, without an ECI: valid UTF-8, so read as UTF-8.
    {"UTF-8 without ECI", "Gr\xc3\xbc\xc3\x9f" "e", {"--binary"}, "Gr\xc3\xbc\xc3\x9f" "e", "", {}, 0, 0, 0, "]d1",
     "UTF-8", 1},
    {"reader programming", "SETUP", {"--init"}, "SETUP", "", {}, 0, 0, 1, "]d1", "ISO-8859-1", 0},
    // A NUL in the data is part of the text too: text_length tells where it ends.
    {"ECI 27 with a NUL", std::string("NUL\0inside", 10), {"--eci=27"}, std::string("NUL\0inside", 10), "",
     {{0, 27}}, 0, 0, 0, "]d4", "US-ASCII", 0},
    {"Latin-1 with NULs", std::string("\0caf\xc3\xa9\0", 7), {}, std::string("\0caf\xe9\0", 6),
     std::string("\0caf\xc3\xa9\0", 7), {}, 0, 0, 0, "]d1", "ISO-8859-1", 0},
};

TEST(ReadContent, TransmittedDataAndItsFlags) {
    READER_REQUIRE_ZINT();
    for (const ContentCase& c : kContent) {
        SCOPED_TRACE(c.name);
        OwnedResult result = readRendered(c.input, c.args);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->status, ECC200_STATUS_DECODED);
        ASSERT_EQ(result->symbol_count, 1);
        const ecc200_symbol& s = result->symbols[0];
        EXPECT_EQ(dataOf(s), c.data);
        ASSERT_NE(s.text, nullptr);
        ASSERT_GE(s.text_length, 0);
        EXPECT_EQ(std::string(s.text, static_cast<size_t>(s.text_length)), c.text.empty() ? c.data : c.text);
        EXPECT_EQ(s.text[s.text_length], '\0');
        ASSERT_EQ(s.eci_count, static_cast<int>(c.ecis.size()));
        for (int i = 0; i < s.eci_count; ++i) {
            EXPECT_EQ(s.ecis[i].position, c.ecis[i].position);
            EXPECT_EQ(s.ecis[i].eci, c.ecis[i].eci);
        }
        EXPECT_EQ(s.gs1, c.gs1);
        EXPECT_EQ(s.macro, c.macro);
        EXPECT_EQ(s.reader_programming, c.readerProgramming);
        EXPECT_EQ(s.structured_append, 0);
        EXPECT_STREQ(s.symbology_identifier, c.symbologyId);
        const ecc200_symbol_details* details = ecc200_get_symbol_details(result.get(), 0);
        ASSERT_TRUE(ECC200_HAS_FIELD(ecc200_symbol_details, details, text_encoding_guessed));
        EXPECT_STREQ(details->text_encoding, c.encoding);
        EXPECT_EQ(details->text_encoding_guessed, c.guessed);
    }
}

TEST(ReadContent, DataWithoutACharacterSetHasNoText) {
    READER_REQUIRE_ZINT();
    // ECI 899 (8-bit binary) names no character set.
    OwnedResult result = readRendered("raw", {"--eci=899", "--binary"});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->symbol_count, 1);
    const ecc200_symbol& s = result->symbols[0];
    EXPECT_EQ(dataOf(s), "raw");
    EXPECT_EQ(s.text, nullptr);
    EXPECT_EQ(s.text_length, 0);
    const ecc200_symbol_details* details = ecc200_get_symbol_details(result.get(), 0);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->text_encoding, nullptr);
    ASSERT_EQ(s.eci_count, 1);
    EXPECT_EQ(s.ecis[0].eci, 899);
}

TEST(ReadContent, StructuredAppend) {
    READER_REQUIRE_ZINT();
    OwnedResult result = readRendered("part two", {"--structapp=2,3,1001"});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->symbol_count, 1);
    const ecc200_symbol& s = result->symbols[0];
    EXPECT_EQ(dataOf(s), "part two");
    EXPECT_EQ(s.structured_append, 1);
    EXPECT_EQ(s.sa_position, 2);
    EXPECT_EQ(s.sa_count, 3);
    // zint packs the two file identification codewords as first * 1000 + second, so 1001 means 1
    // and 1, which the reader reports as 0x0101.
    EXPECT_EQ(s.sa_file_id, 0x0101);
}

TEST(ReadContent, ExactModeGivesThePlainBytes) {
    READER_REQUIRE_ZINT();
    OwnedResult gs1 = readRendered("[01]09501101530003[10]AB1[21]12", {"--gs1"}, true);
    ASSERT_NE(gs1, nullptr);
    ASSERT_EQ(gs1->symbol_count, 1);
    // No separator: function characters leave no byte.
    EXPECT_EQ(dataOf(gs1->symbols[0]), "010950110153000310AB12112");
    EXPECT_EQ(gs1->symbols[0].gs1, 0);
    EXPECT_STREQ(gs1->symbols[0].symbology_identifier, "");
    OwnedResult macro = readRendered("[)>\x1e" "05\x1dHELLO 05\x1e\x04", {}, true);
    ASSERT_NE(macro, nullptr);
    ASSERT_EQ(macro->symbol_count, 1);
    // The macro's header and trailer are missing from the bytes, whereas the default mode above
    // gives them back around the same content.
    EXPECT_EQ(dataOf(macro->symbols[0]), "HELLO 05");
    EXPECT_EQ(macro->symbols[0].macro, 0);
    const std::string withNul("NUL\0inside", 10);
    OwnedResult nul = readRendered(withNul, {"--eci=27"}, true);
    ASSERT_NE(nul, nullptr);
    ASSERT_EQ(nul->symbol_count, 1);
    const ecc200_symbol& s = nul->symbols[0];
    EXPECT_EQ(dataOf(s), withNul);
    // Exact mode drops the flags, yet it still delivers text, with the NUL inside it.
    ASSERT_NE(s.text, nullptr);
    EXPECT_EQ(std::string(s.text, static_cast<size_t>(s.text_length)), withNul);
}

TEST(ReadContent, CorrectedCodewordsAreCounted) {
    READER_REQUIRE_ZINT();
    const std::string text = "Damaged but readable 0123456789";
    for (int flips : {0, 6}) {
        SCOPED_TRACE("modules flipped: " + std::to_string(flips));
        for (bool exact : {false, true}) {
            OwnedResult result = readRendered(text, {"--square"}, exact, flips);
            ASSERT_NE(result, nullptr);
            ASSERT_EQ(result->symbol_count, 1);
            const ecc200_symbol& s = result->symbols[0];
            EXPECT_EQ(dataOf(s), text);
            if (flips == 0) {
                EXPECT_EQ(s.errors_corrected, 0);
            } else {
                EXPECT_GE(s.errors_corrected, 1);
                // A module belongs to one codeword at most, so six flips damage no more than six
                // codewords. Two flips in one codeword count once, hence a range and not a fixed
                // number.
                EXPECT_LE(s.errors_corrected, flips);
            }
            // Strictly greater, so an undamaged symbol must report a capacity of at least 1.
            EXPECT_GT(s.error_capacity, s.errors_corrected);
        }
    }
}

}  // namespace
}  // namespace ecc200::readertest
