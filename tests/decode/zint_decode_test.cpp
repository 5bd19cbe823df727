// Every size (the DMRE sizes of ISO/IEC 21471 included) and every encodation scheme, from
// symbols made by zint.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "decode/symbol_size.h"
#include "support/zint_symbol.h"
#include "support/symbol_codewords.h"
#include "support/zint_mapping.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;

std::string cycle(const std::string& alphabet, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) out += alphabet[i % alphabet.size()];
    return out;
}

struct Content {
    std::string data;      // what zint is given
    std::string expected;  // the message bytes
};

// A kind of content that leads zint into one scheme; make(length) builds one of about
// length characters.
struct ContentKind {
    const char* name;
    std::vector<std::string> args;
    double charsPerCodeword;
    int expectedCodeword;  // the latch, shift or function codeword the symbol should hold
    Content (*make)(size_t length, int sizeIdx);
};

Content same(const std::string& s) { return {s, s}; }

std::string randomBinary(size_t length, int seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (size_t i = 0; i < length; ++i) s += char(rng() & 0xFF);
    return s;
}

Content gs1Content(size_t length, int) {
    // AI 10 (batch, up to 20 characters) and AI 21 (serial) are variable length: an FNC1
    // separates them.
    const std::string lot = cycle("A1B2C3D4E5F6G7H8J9K0", std::min<size_t>(std::max<size_t>(length, 1), 20));
    std::string data = "[10]" + lot;
    std::string expected = "10" + lot;
    if (length > 24) {
        const std::string serial = cycle("98765XYZ", std::min<size_t>(length - 24, 20));
        data += "[21]" + serial;
        expected += "21" + serial;
    }
    if (length > 48) {
        const std::string extra = cycle("COMPANY-INTERNAL-0123456789", std::min<size_t>(length - 48, 90));
        data += "[91]" + extra;
        expected += "91" + extra;
    }
    return {data, expected};
}

const ContentKind kKinds[] = {
    {"digits", {}, 2.0, 131, [](size_t n, int) { return same(cycle("0123456789", n)); }},
    {"upper", {}, 1.5, 230, [](size_t n, int) { return same(cycle("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", n)); }},
    {"lower", {}, 1.5, 239, [](size_t n, int) { return same(cycle("abcdefghijklmnopqrstuvwxyz 0123456789", n)); }},
    {"x12", {}, 1.5, 238, [](size_t n, int) { return same(cycle("ABC*12>XY\r", n)); }},
    {"edifact", {}, 1.33, 240, [](size_t n, int) { return same(cycle("@A^B[C]D\\E;F:G?H<I=J", n)); }},
    {"binary", {"--binary"}, 1.0, 231, [](size_t n, int s) { return same(randomBinary(n, s)); }},
    {"latin1", {"--binary"}, 0.9, 235,
     [](size_t n, int) { return same(cycle("Caf\xE9 na\xEFve \xC4rger \xFC\xDF ", n)); }},
    {"eci26", {"--eci=26"}, 0.8, 241,
     [](size_t n, int) {
         // Whole UTF-8 sequences only.
         static const char* const kCharacters[] = {"G", "r", "\xC3\xBC", "\xC3\x9F", "e", " ",
                                                   "K", "\xC3\xB6", "l", "n", " "};
         std::string s;
         for (size_t i = 0;; ++i) {
             const std::string next = kCharacters[i % 11];
             if (!s.empty() && s.size() + next.size() > n) break;
             s += next;
         }
         return same(s);
     }},
    {"eci899", {"--eci=899", "--binary"}, 0.9, 241, [](size_t n, int s) { return same(randomBinary(n, s + 50)); }},
    {"gs1", {"--gs1"}, 1.2, 232, gs1Content},
    {"structapp", {"--structapp=2,3,1001"}, 1.6, 233, [](size_t n, int) { return same(cycle("0123456789", n)); }},
    // Letters of both cases, digit runs and X12 characters: zint latches into a scheme and
    // back to ASCII (the unlatch) within the message.
    {"mixed", {}, 1.2, 254, [](size_t n, int) { return same(cycle("Ab1Cd2Ef3 GHIJ 123456 klmn *>\r ABC@x ", n)); }},
};

struct ZintSymbol {
    bool ok = false;
    Content content;
    ModuleMatrix matrix;
};

// The longest content of the kind (searched downwards from the size's capacity) that zint
// fits into the size.
ZintSymbol encodeToFill(const ContentKind& kind, int sizeIdx) {
    const int dataWords = symbolAttribute(attrDataWords, sizeIdx);
    std::vector<std::string> args = kind.args;
    args.push_back("--vers=" + std::to_string(sizeIdx + 1));
    ZintSymbol symbol;
    size_t length = std::max<size_t>(1, size_t(dataWords * kind.charsPerCodeword));
    for (;;) {
        symbol.content = kind.make(length, sizeIdx);
        if (testing::zintEncode(symbol.content.data, args, symbol.matrix)) {
            symbol.ok = true;
            return symbol;
        }
        if (length == 1) return symbol;
        length -= std::max<size_t>(1, length / 10);
    }
}

class ZintSymbols : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    }
};

TEST_F(ZintSymbols, AllSizesAndSchemesDecodeToTheirBytes) {
    std::map<std::string, int> schemeSeen;
    std::map<std::string, int> schemeSeenDmre;
    std::map<std::string, int> encoded;
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        for (const ContentKind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + " size " + std::to_string(s));
            const ZintSymbol symbol = encodeToFill(kind, s);
            if (!symbol.ok) continue;  // the content does not fit at all (only the smallest sizes)
            ++encoded[kind.name];
            ASSERT_EQ(testing::sizeIndexOf(symbol.matrix.rows, symbol.matrix.cols), s);
            std::vector<uint8_t> modules;
            std::string problem;
            ASSERT_TRUE(testing::mappingMatrixOf(symbol.matrix, s, modules, &problem)) << problem;
            const testing::ModuleDecode result = testing::decodeModules(modules, s);
            const int dataWords = symbolAttribute(attrDataWords, s);
            EXPECT_EQ(result.placed, dataWords + symbolAttribute(attrEccWords, s));
            ASSERT_EQ(result.corrected, 1);
            EXPECT_EQ(result.decoded, 1);
            EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), symbol.content.expected);
            if (std::find(result.codewords.begin(), result.codewords.begin() + dataWords,
                          kind.expectedCodeword) != result.codewords.begin() + dataWords) {
                ++schemeSeen[kind.name];
                if (s >= kSymbolSizeCount) ++schemeSeenDmre[kind.name];
            }
        }
    }
    // Every kind of content was encoded in most sizes, and zint did use its scheme.
    for (const ContentKind& kind : kKinds) {
        EXPECT_GE(encoded[kind.name], 24) << kind.name;
        EXPECT_GE(schemeSeen[kind.name], 10) << kind.name << " used its codeword in "
                                             << schemeSeen[kind.name] << " sizes";
        // Every DMRE size is large enough for zint to use every kind's scheme, but for Latin-1
        // text, which it puts into Base 256 there rather than Upper Shift.
        if (std::string(kind.name) != "latin1") {
            EXPECT_EQ(schemeSeenDmre[kind.name], kAllSymbolSizeCount - kSymbolSizeCount) << kind.name;
        }
    }
}

TEST_F(ZintSymbols, EciDesignatorsProduceNoBytes) {
    struct Case { std::vector<std::string> args; std::vector<int> head; };
    for (const Case& c : {Case{{"--eci=26"}, {241, 27}}, Case{{"--eci=899", "--binary"}, {241, 131, 11}},
                          Case{{"--eci=20000", "--binary"}, {241, 192}}}) {
        ModuleMatrix matrix;
        std::vector<std::string> args = c.args;
        args.push_back("--vers=10");
        ASSERT_TRUE(testing::zintEncode("ABC12", args, matrix));
        std::vector<uint8_t> modules;
        ASSERT_TRUE(testing::mappingMatrixOf(matrix, 9, modules));
        const testing::ModuleDecode result = testing::decodeModules(modules, 9);
        ASSERT_EQ(result.corrected, 1);
        for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(result.codewords[i], c.head[i]) << c.args[0];
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), "ABC12") << c.args[0];
    }
}

// Flips all modules of the given codewords in the module array.
void flipCodewords(std::vector<uint8_t>& modules, const std::vector<int>& map, const std::vector<int>& positions) {
    for (int k : positions) {
        for (int bit = 0; bit < 8; ++bit) {
            uint8_t& m = modules[map[k * 8 + bit]];
            m = m == testing::kSampledOn ? testing::kSampledOff : testing::kSampledOn;
        }
    }
}

TEST_F(ZintSymbols, WrongCodewordsUpToCapacityAreCorrected) {
    for (int s : {0,  1,  3,  9,  13, 14, 15, 19, 21, 22, 23, 24, 25, 29, 30, 31, 32,
                  33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}) {
        SCOPED_TRACE(s);
        const ZintSymbol symbol = encodeToFill(kKinds[1], s);
        ASSERT_TRUE(symbol.ok);
        std::vector<uint8_t> clean;
        ASSERT_TRUE(testing::mappingMatrixOf(symbol.matrix, s, clean));
        const std::vector<int> map = testing::codewordModuleMap(s);
        const int blocks = symbolAttribute(attrBlocks, s);
        const int capacity = symbolAttribute(attrBlockMaxCorrectable, s);
        // Codeword k of block b at b + k * blocks, k in the data part: the same position in
        // every layout of the check codewords. The first wrong codeword of each block is its
        // first one, the rest spread towards its last data codeword.
        std::vector<int> positions;
        for (int b = 0; b < blocks; ++b) {
            const int dataLength = blockDataLength(s, b);
            for (int e = 0; e < capacity; ++e) positions.push_back(b + (e * (dataLength - 1) / capacity) * blocks);
        }
        std::vector<uint8_t> modules = clean;
        flipCodewords(modules, map, positions);
        const testing::ModuleDecode result = testing::decodeModules(modules, s);
        EXPECT_EQ(result.corrected, 1);
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), symbol.content.expected);

        // One more wrong codeword in block 0 (its last data codeword).
        flipCodewords(modules, map, {(blockDataLength(s, 0) - 1) * blocks});
        EXPECT_EQ(testing::decodeModules(modules, s).corrected, 0);
    }
}

TEST_F(ZintSymbols, WrongCheckCodewordsAreCorrected) {
    // Capacity errors in the check codewords only, the first check codeword included.
    for (int s : {0, 8, 14, 25, 30, 36, 43, 47}) {
        SCOPED_TRACE(s);
        const ZintSymbol symbol = encodeToFill(kKinds[0], s);
        ASSERT_TRUE(symbol.ok);
        std::vector<uint8_t> modules;
        ASSERT_TRUE(testing::mappingMatrixOf(symbol.matrix, s, modules));
        const std::vector<int> map = testing::codewordModuleMap(s);
        const int dataWords = symbolAttribute(attrDataWords, s);
        const int blocks = symbolAttribute(attrBlocks, s);
        std::vector<int> positions;
        for (int e = 0; e < symbolAttribute(attrBlockMaxCorrectable, s) * blocks; ++e) {
            positions.push_back(dataWords + e);
        }
        const testing::ModuleDecode clean = testing::decodeModules(modules, s);
        flipCodewords(modules, map, positions);
        const testing::ModuleDecode result = testing::decodeModules(modules, s);
        EXPECT_EQ(result.corrected, 1);
        EXPECT_EQ(result.bytes, clean.bytes);
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), symbol.content.expected);
    }
}

TEST_F(ZintSymbols, LargestSymbolCheckCodewordsFollowOneOfTheTwoLayouts) {
    const ZintSymbol symbol = encodeToFill(kKinds[0], 23);
    ASSERT_TRUE(symbol.ok);
    std::vector<uint8_t> modules;
    ASSERT_TRUE(testing::mappingMatrixOf(symbol.matrix, 23, modules));
    const testing::ModuleDecode result = testing::decodeModules(modules, 23);
    ASSERT_EQ(result.corrected, 1);
    // Wrong codewords at the first check positions of the array: in either layout they are
    // the first check codewords of two blocks.
    const std::vector<int> map = testing::codewordModuleMap(23);
    std::vector<uint8_t> damaged = modules;
    flipCodewords(damaged, map, {1558, 1559});
    const testing::ModuleDecode fixedUp = testing::decodeModules(damaged, 23);
    EXPECT_EQ(fixedUp.corrected, 1);
    EXPECT_EQ(fixedUp.bytes, result.bytes);
}

}  // namespace
}  // namespace ecc200
