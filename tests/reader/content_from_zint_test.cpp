// Symbols made by zint, read from their module matrices through placement, correction and
// decodeSymbolContent: the transmitted data, its metadata and its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "decode/symbol_content.h"
#include "decode/symbol_size.h"
#include "reader/symbol_text.h"
#include "support/symbol_codewords.h"
#include "support/zint_mapping.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;

// GTEST_SKIP returns from the enclosing function, so this works only directly in a test body or
// another void function, and it has to come before the first use of zint.
#define REQUIRE_ZINT() \
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage

// Printable form for failure messages: GS becomes \x1D. The backslash is escaped too, so that a
// literal "\x1D" in the data cannot look like the control byte. The loop variable is unsigned
// because a negative char would print as \xFFFFFFE9 instead of \xE9 and overrun the buffer's eight
// bytes.
std::string shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char text[8];
        std::snprintf(text, sizeof text, c >= 32 && c < 127 && c != '\\' ? "%c" : "\\x%02X", c);
        out += text;
    }
    return out;
}

// Copies byte for byte with no character set conversion, so zero bytes and bytes above 127
// survive; symbolTextOf is the one that converts.
std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// ok is set only after every step has succeeded; otherwise problem says which step failed and the
// later members keep their empty defaults. Tests therefore assert ok before they look at codewords
// or content.
struct ReadSymbol {
    bool ok = false;
    std::string problem;
    std::vector<uint8_t> dataCodewords;
    std::string plainBytes;  // decodeData
    SymbolContent content;
};

// Placement, correction and both data decoders on the symbol's modules.
ReadSymbol readMatrix(const ModuleMatrix& matrix) {
    ReadSymbol read;
    const int sizeIdx = testing::sizeIndexOf(matrix.rows, matrix.cols);
    std::vector<uint8_t> modules;
    // The size test comes first so that mappingMatrixOf is not called with a negative index. An
    // unknown size leaves problem empty, and the line below then fills it in.
    if (sizeIdx < 0 || !testing::mappingMatrixOf(matrix, sizeIdx, modules, &read.problem)) {
        if (read.problem.empty()) read.problem = "no such size";
        return read;
    }
    const testing::ModuleDecode decoded = testing::decodeModules(modules, sizeIdx);
    if (decoded.corrected != 1 || decoded.decoded != 1) {
        read.problem = "the symbol does not decode";
        return read;
    }
    const int dataWords = symbolAttribute(attrDataWords, sizeIdx);
    // The data codewords come first in the corrected sequence and the check codewords follow. Only
    // the data part is kept, so a search for a latch value cannot hit a check codeword by chance.
    read.dataCodewords.assign(decoded.codewords.begin(), decoded.codewords.begin() + dataWords);
    // Kept beside the content so that tests can compare the two decoders: they agree on ECI
    // symbols but differ on Macro symbols, where only decodeSymbolContent restores the header and
    // trailer.
    read.plainBytes = text(decoded.bytes);
    if (decodeSymbolContent(read.dataCodewords.data(), dataWords, read.content) != 1) {
        read.problem = "decodeSymbolContent answers 0";
        return read;
    }
    read.ok = true;
    return read;
}

// When zint refuses the input, its message is returned in problem with ok still false, so a failed
// encoding shows up at the caller's assertion like a failed read.
ReadSymbol readZint(const std::string& data, const std::vector<std::string>& args) {
    ModuleMatrix matrix;
    ReadSymbol read;
    if (!testing::zintEncode(data, args, matrix, &read.problem)) return read;
    return readMatrix(matrix);
}

std::string symbolTextOf(const SymbolContent& content) {
    std::string out;
    TextEncoding encoding;
    return symbolText(content, out, encoding) ? out : std::string("(no text)");
}

// --- GS1 -------------------------------------------------------------------------------

struct Gs1Case {
    const char* data;
    std::vector<std::string> args;
    const char* transmitted;
    int latch;  // a codeword the symbol must hold, so that the case covers its scheme; 0: any
};

TEST(ContentFromZint, Gs1FieldsAreSeparatedByGroupSeparators) {
    REQUIRE_ZINT();
    // The literals are split after \x1D because a hex escape takes in every hex digit that
    // follows: "\x1D21" would be read as a single escape, not as GS followed by "21".
    const Gs1Case cases[] = {
        {"[10]ABC123[21]XYZ789[91]COMPANY", {"--gs1"}, "10ABC123\x1D" "21XYZ789\x1D" "91COMPANY", 0},
        // Fixed-length fields (01, 17) need no separator after them.
        {"[01]09501101530003[17]260101[10]AB-12[21]abc", {"--gs1"},
         "0109501101530003172601011" "0AB-12\x1D" "21abc", 0},
        // Upper-case data: zint puts the separating FNC1 inside C40.
        {"[10]ABCDEFGHIJKL[21]MNOPQRSTUV", {"--gs1"}, "10ABCDEFGHIJKL\x1D" "21MNOPQRSTUV", 230},
        // zint's --gssep writes GS itself instead of FNC1: the same transmission.
        {"[10]ABC123[21]XYZ789[91]COMPANY", {"--gs1", "--gssep"}, "10ABC123\x1D" "21XYZ789\x1D" "91COMPANY", 0},
    };
    for (const Gs1Case& c : cases) {
        const ReadSymbol read = readZint(c.data, c.args);
        // Has to be an ASSERT: a read that failed early leaves dataCodewords empty, and the next
        // check reads its first element.
        ASSERT_TRUE(read.ok) << c.data << ": " << read.problem;
        // 232 is FNC1. In first position it marks the symbol as GS1 and is not transmitted, which
        // is why the expected strings start directly with the first field's identifier.
        EXPECT_EQ(read.dataCodewords[0], 232) << c.data;
        // 230 is the latch to C40. Finding it proves that zint really chose that scheme, without
        // which the case would pass and no longer test an FNC1 inside C40.
        if (c.latch != 0) {
            EXPECT_NE(std::find(read.dataCodewords.begin(), read.dataCodewords.end(), c.latch),
                      read.dataCodewords.end())
                << c.data;
        }
        EXPECT_EQ(shown(text(read.content.data)), shown(c.transmitted)) << c.data;
        EXPECT_TRUE(read.content.gs1) << c.data;
        EXPECT_FALSE(read.content.aimFnc1) << c.data;
        EXPECT_STREQ(read.content.symbologyId, "]d2") << c.data;
        EXPECT_TRUE(read.content.ecis.empty()) << c.data;
    }
}

// --- Macro -----------------------------------------------------------------------------

TEST(ContentFromZint, MacroHeaderAndTrailerAreReconstructed) {
    REQUIRE_ZINT();
    const char* const bodies[] = {"ABC123", "0123456789012345678901234567890123456789", "lower case text, 42",
                                  "X"};
    for (int number : {5, 6}) {
        for (const char* body : bodies) {
            // For number 5 the header is "[)>", RS, "05", GS. Together with the trailer RS, EOT
            // this is the exact envelope that a Macro codeword stands for; a change to one byte
            // would make it ordinary data, as the next test shows with "07".
            const std::string header = std::string("[)>\x1E") + (number == 5 ? "05" : "06") + "\x1D";
            const std::string data = header + body + "\x1E\x04";
            const ReadSymbol read = readZint(data, {});
            ASSERT_TRUE(read.ok) << read.problem;
            // zint encodes the header and trailer as the one Macro codeword.
            EXPECT_EQ(read.dataCodewords[0], number == 5 ? 236 : 237) << body;
            // decodeData gives the body alone, while decodeSymbolContent puts header and trailer
            // back around it. The two checks together pin down that difference.
            EXPECT_EQ(read.plainBytes, body);
            EXPECT_EQ(shown(text(read.content.data)), shown(data));
            EXPECT_EQ(read.content.macro, number);
            EXPECT_STREQ(read.content.symbologyId, "]d1");
            EXPECT_EQ(symbolTextOf(read.content), data);
        }
    }
}

TEST(ContentFromZint, OtherHeadersAreData) {
    REQUIRE_ZINT();
    // Format 07 has no Macro codeword: the header is encoded, and transmitted, as data.
    const std::string data = "[)>\x1E" "07\x1D" "ABC\x1E\x04";
    // "07" differs from a Macro header in one digit. All of it must come back through the ordinary
    // data path, with macro left at 0, its value for no Macro.
    const ReadSymbol read = readZint(data, {});
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_NE(read.dataCodewords[0], 236);
    EXPECT_NE(read.dataCodewords[0], 237);
    EXPECT_EQ(read.content.macro, 0);
    EXPECT_EQ(shown(text(read.content.data)), shown(data));
}

// --- ECI -------------------------------------------------------------------------------

struct EciCase {
    int eci;
    const char* utf8;
    int bytesPerCharacter;  // of the encoded data, where fixed; 0 otherwise
};

TEST(ContentFromZint, EciTextIsConvertedFromItsCharacterSet) {
    REQUIRE_ZINT();
    const EciCase cases[] = {
        {26, "Gr\xC3\xBC\xC3\x9F" "e, \xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0, "
             "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", 0},
        {7, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80! \xD0\x81\xD1\x91", 1},
        {20, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE6\xBC\xA2\xE5\xAD\x97 ABC", 0},
        {4, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85", 1},
        {9, "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1", 1},
        {22, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", 1},
        {25, "\xE6\x97\xA5\xE6\x9C\xAC", 2},
        {28, "\xE4\xB8\xAD\xE6\x96\x87", 2},
        {29, "\xE4\xB8\xAD\xE6\x96\x87", 2},
        {30, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", 2},
        {32, "\xE4\xB8\xAD\xE6\x96\x87", 2},
        {33, "\xE6\x97\xA5\xE6\x9C\xAC", 2},
        {34, "\xC3\xA9\xF0\x9F\x98\x80", 4},
        {35, "\xC3\xA9\xF0\x9F\x98\x80", 4},
    };
    for (const EciCase& c : cases) {
        const ReadSymbol read = readZint(c.utf8, {"--eci=" + std::to_string(c.eci)});
        ASSERT_TRUE(read.ok) << "ECI " << c.eci << ": " << read.problem;
        ASSERT_EQ(read.content.ecis.size(), 1u) << "ECI " << c.eci;
        // Positions count bytes of the transmitted data. 0 means that the ECI applies from the
        // first byte, since the ECI codewords themselves add nothing to the data.
        EXPECT_EQ(read.content.ecis[0].position, 0) << "ECI " << c.eci;
        EXPECT_EQ(read.content.ecis[0].eci, c.eci);
        EXPECT_STREQ(read.content.symbologyId, "]d4") << "ECI " << c.eci;
        EXPECT_EQ(read.plainBytes, text(read.content.data)) << "ECI " << c.eci;
        // Skipped for UTF-8 and Shift JIS, whose characters differ in length: the Shift JIS case
        // mixes two-byte kanji with one-byte "ABC".
        if (c.bytesPerCharacter != 0) {
            // The data is in the ECI's character set, not in UTF-8.
            size_t characters = 0;
            // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), which gives one
            // per character. The text of ECI 34 has a two-byte and a four-byte character, so 2
            // characters, and at 4 bytes each the data must hold 8 bytes.
            for (const char* p = c.utf8; *p != '\0'; ++p) characters += (*p & 0xC0) != 0x80;
            EXPECT_EQ(read.content.data.size(), characters * c.bytesPerCharacter) << "ECI " << c.eci;
        }
        // Closes the circle: zint converted the UTF-8 input to the ECI's character set, and
        // symbolText has to convert it back to the same UTF-8 bytes.
        EXPECT_EQ(symbolTextOf(read.content), c.utf8) << "ECI " << c.eci;
    }
}

TEST(ContentFromZint, EciListPositions) {
    REQUIRE_ZINT();
    // Caf\xE9 (ECI 3), "Mir " in Cyrillic (ECI 7), two kanji in UTF-8 (ECI 26), and Shift JIS.
    const std::vector<testing::ZintSegment> segments = {
        {3, "Caf\xC3\xA9 "},
        {7, "\xD0\x9C\xD0\xB8\xD1\x80 "},
        {26, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {20, "\xE3\x83\x86\xE3\x82\xB9"},
    };
    ModuleMatrix matrix;
    std::string error;
    ASSERT_TRUE(testing::zintEncodeSegments(segments, {}, matrix, &error)) << error;
    const ReadSymbol read = readMatrix(matrix);
    ASSERT_TRUE(read.ok) << read.problem;
    // Bytes: 5 in ISO/IEC 8859-1, 4 in ISO/IEC 8859-5, 6 in UTF-8, then Shift JIS.
    const EciMark expected[] = {{0, 3}, {5, 7}, {9, 26}, {15, 20}};
    // The loop below indexes up to 3, so a wrong count has to end the test here.
    ASSERT_EQ(read.content.ecis.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Each position is the byte length of all segments before it: 0, then 5, then 5 + 4 = 9,
        // then 9 + 6 = 15. Lengths count in the encoded character sets, not in the UTF-8 input.
        EXPECT_EQ(read.content.ecis[i].position, expected[i].position) << i;
        EXPECT_EQ(read.content.ecis[i].eci, expected[i].eci) << i;
    }
    // 15 bytes before the last segment plus two katakana of two bytes each in Shift JIS.
    EXPECT_EQ(read.content.data.size(), 19u);
    EXPECT_STREQ(read.content.symbologyId, "]d4");
    std::string all;
    // The segments are UTF-8 here, so their plain concatenation is what the text must be, although
    // four character sets meet in the data.
    for (const auto& segment : segments) all += segment.data;
    EXPECT_EQ(symbolTextOf(read.content), all);
}

TEST(ContentFromZint, Gs1WithEci) {
    REQUIRE_ZINT();
    const ReadSymbol read = readZint("[10]AB12[21]CD", {"--gs1", "--eci=26"});
    ASSERT_TRUE(read.ok) << read.problem;
    // The ECI must not hide the FNC1: both are reported, the separator is still sent as GS, and
    // the identifier becomes the one for the combination.
    EXPECT_TRUE(read.content.gs1);
    ASSERT_EQ(read.content.ecis.size(), 1u);
    EXPECT_EQ(read.content.ecis[0].eci, 26);
    EXPECT_EQ(shown(text(read.content.data)), shown("10AB12\x1D" "21CD"));
    EXPECT_STREQ(read.content.symbologyId, "]d5");
}

// --- Structured Append and reader programming -------------------------------------------

struct AppendCase {
    // fileId is the first identification codeword times 256 plus the second. For the option's
    // 1001, read as 001 and 001, that is 256 + 1 = 0x0101.
    const char* option;
    int position;
    int count;
    int fileId;
};

TEST(ContentFromZint, StructuredAppendPositionCountAndFileId) {
    REQUIRE_ZINT();
    // zint's ID is the two file identification codewords as three decimal digits each
    // (leading zeros may be left out); without one it writes 1 and 1.
    const AppendCase cases[] = {
        {"--structapp=2,3,1001", 2, 3, 0x0101},
        {"--structapp=1,2,254254", 1, 2, 0xFEFE},
        {"--structapp=5,9,017003", 5, 9, 17 * 256 + 3},
        {"--structapp=16,16", 16, 16, 0x0101},
        {"--structapp=1,16,100200", 1, 16, 100 * 256 + 200},
    };
    for (const AppendCase& c : cases) {
        const ReadSymbol read = readZint("ABC123", {c.option});
        ASSERT_TRUE(read.ok) << c.option << ": " << read.problem;
        // 233 opens a Structured Append symbol. It and the three codewords after it carry
        // position, count and file ID, so none of them may appear in the data compared below.
        EXPECT_EQ(read.dataCodewords[0], 233) << c.option;
        EXPECT_TRUE(read.content.structuredAppend) << c.option;
        EXPECT_EQ(read.content.saPosition, c.position) << c.option;
        EXPECT_EQ(read.content.saCount, c.count) << c.option;
        EXPECT_EQ(read.content.saFileId, c.fileId) << c.option;
        EXPECT_EQ(text(read.content.data), "ABC123") << c.option;
        EXPECT_STREQ(read.content.symbologyId, "]d1");
    }
}

TEST(ContentFromZint, StructuredAppendThenGs1) {
    REQUIRE_ZINT();
    // FNC1 in the fifth position, after the Structured Append codewords, marks GS1.
    const ReadSymbol read = readZint("[10]AB12[21]CD", {"--gs1", "--structapp=1,2,7008"});
    ASSERT_TRUE(read.ok) << read.problem;
    // Index 4, because 233, the position and count codeword and the two file identification
    // codewords take indices 0 to 3. A decoder that looked for FNC1 only at index 0 would miss the
    // GS1 mark.
    EXPECT_EQ(read.dataCodewords[4], 232);
    EXPECT_TRUE(read.content.structuredAppend);
    EXPECT_EQ(read.content.saFileId, 7 * 256 + 8);
    EXPECT_TRUE(read.content.gs1);
    EXPECT_EQ(shown(text(read.content.data)), shown("10AB12\x1D" "21CD"));
    EXPECT_STREQ(read.content.symbologyId, "]d2");
}

TEST(ContentFromZint, ReaderProgramming) {
    REQUIRE_ZINT();
    for (const char* data : {"ABC", "0123456789", "config=on"}) {
        const ReadSymbol read = readZint(data, {"--init"});
        ASSERT_TRUE(read.ok) << read.problem;
        EXPECT_EQ(read.dataCodewords[0], 234);
        EXPECT_TRUE(read.content.readerProgramming) << data;
        EXPECT_EQ(text(read.content.data), data);
        // The same data without --init is the counterpart: it shows that the flag comes from
        // codeword 234 and is not set for every symbol.
        const ReadSymbol ordinary = readZint(data, {});
        ASSERT_TRUE(ordinary.ok);
        EXPECT_FALSE(ordinary.content.readerProgramming) << data;
    }
}

// --- Symbology identifiers ------------------------------------------------------------

struct IdentifierCase {
    const char* data;
    std::vector<std::string> args;
    const char* identifier;
};

// Each row changes only the options or the data, so a wrong identifier points to the mark that was
// missed: FNC1 alone gives 2, an ECI alone 4, both together 5.
TEST(ContentFromZint, SymbologyIdentifiers) {
    REQUIRE_ZINT();
    const IdentifierCase cases[] = {
        {"ABC", {}, "]d1"},
        {"\xC3\xA9t\xC3\xA9", {}, "]d1"},  // ISO/IEC 8859-1 by default: no ECI written
        {"[10]AB", {"--gs1"}, "]d2"},
        {"ABC", {"--eci=26"}, "]d4"},
        {"ABC", {"--eci=899", "--binary"}, "]d4"},
        {"[10]AB", {"--gs1", "--eci=26"}, "]d5"},
    };
    for (const IdentifierCase& c : cases) {
        const ReadSymbol read = readZint(c.data, c.args);
        ASSERT_TRUE(read.ok) << c.data << ": " << read.problem;
        EXPECT_STREQ(read.content.symbologyId, c.identifier) << c.data;
    }
}

// FNC1 in the second position: zint makes no such symbol, so the codewords are written here,
// with their check codewords from the reference encoder, and read from modules.
TEST(ContentFromZint, AimFnc1InTheSecondPositionFromHandBuiltCodewords) {
    struct AimCase {
        std::vector<uint8_t> data;  // data codewords before the pads
        const char* transmitted;
        const char* identifier;
    };
    // In ASCII encodation a codeword is the character plus 1 and a digit pair is its value plus
    // 130: 66 is 'A', 50 is '1', 142 is "12". 241 announces an ECI and 27 stands for ECI 26. The
    // first FNC1 (232) is dropped when it is an indicator and sent as GS otherwise.
    const AimCase cases[] = {
        {{66, 232, 50, 51, 52}, "A123", "]d3"},                      // a letter
        {{142, 232, 66, 232, 67}, "12A\x1D" "B", "]d3"},             // two digits, then a separator
        {{66, 232, 241, 27, 67, 68}, "ABC", "]d6"},                  // with an ECI
        {{50, 232, 66}, "1\x1D" "A", "]d1"},                         // one digit is no indicator
    };
    const int sizeIdx = 3;  // 16x16, 12 data codewords
    const int dataWords = symbolAttribute(attrDataWords, sizeIdx);
    for (const AimCase& c : cases) {
        std::vector<uint8_t> data = c.data;
        // Decoding ends at the first pad, so the rest need not be randomised.
        while (int(data.size()) < dataWords) data.push_back(129);
        const std::vector<uint8_t> codewords = testing::encodeSymbolCodewords(data, sizeIdx);
        const std::vector<int> map = testing::codewordModuleMap(sizeIdx);
        std::vector<uint8_t> modules(size_t(symbolAttribute(attrMappingRows, sizeIdx)) *
                                         symbolAttribute(attrMappingCols, sizeIdx),
                                     testing::kSampledOff);
        // map gives eight module indices per codeword, highest bit first. Codeword 66 is 01000010,
        // so its bits 1 and 6 are switched on; the other modules stay at the off value they were
        // filled with.
        for (size_t k = 0; k < codewords.size(); ++k) {
            for (int bit = 0; bit < 8; ++bit) {
                if (codewords[k] & (0x80 >> bit)) modules[map[k * 8 + bit]] = testing::kSampledOn;
            }
        }
        const testing::ModuleDecode decoded = testing::decodeModules(modules, sizeIdx);
        ASSERT_EQ(decoded.corrected, 1);
        SymbolContent content;
        ASSERT_EQ(decodeSymbolContent(decoded.codewords.data(), dataWords, content), 1);
        EXPECT_EQ(shown(text(content.data)), shown(c.transmitted));
        EXPECT_STREQ(content.symbologyId, c.identifier);
        // Index 2 is the digit after "]d"; 3 and 6 are the two identifiers for FNC1 in second
        // position. In the "]d1" case the flag must stay false.
        EXPECT_EQ(content.aimFnc1, c.identifier[2] == '3' || c.identifier[2] == '6');
    }
}

}  // namespace
}  // namespace ecc200
