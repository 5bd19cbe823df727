// Content in every encodation, encoded by zint in several sizes, decoded from
// BMP files with both thresholds; the message bytes must match exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/zint_mapping.h"
#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

struct Content {
    std::string data;      // given to zint
    std::string expected;  // the message
};

Content same(const std::string& s) { return {s, s}; }

std::string binaryBytes(size_t n, int seed) {
    // Always holds 0 and 255, then pseudo-random bytes.
    std::mt19937 rng(static_cast<uint32_t>(seed));
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i % 7 == 0) s += '\0';
        else if (i % 7 == 3) s += '\xFF';
        else s += static_cast<char>(rng() & 0xFF);
    }
    return s;
}

// UTF-8 text from whole characters, at most n bytes.
std::string utf8Text(size_t n) {
    static const char* const kChars[] = {"G", "r", "\xC3\xBC", "\xC3\x9F", "e", " ", "K", "\xC3\xB6", "l", "n"};
    std::string s;
    for (size_t i = 0;; ++i) {
        const std::string next = kChars[i % 10];
        if (!s.empty() && s.size() + next.size() > n) return s;
        s += next;
    }
}

Content latin1ViaEci3(size_t n) {
    // zint reads UTF-8 and stores ISO 8859-1 under ECI 3: the message is the
    // Latin-1 bytes.
    static const char* const kUtf8[] = {"\xC3\xA9", "t", "\xC3\xA9", " ", "\xC3\x84", "x", "\xC3\xBF", "!"};
    static const char kLatin1[] = {'\xE9', 't', '\xE9', ' ', '\xC4', 'x', '\xFF', '!'};
    Content c;
    for (size_t i = 0; i < std::max<size_t>(n, 1); ++i) {
        c.data += kUtf8[i % 8];
        c.expected += kLatin1[i % 8];
    }
    return c;
}

Content gs1(size_t n) {
    // GTIN (fixed length), then variable-length batch and serial fields,
    // separated by FNC1, which gives no byte; so does the leading FNC1.
    Content c{"[01]09501101530003", "0109501101530003"};
    const std::string lot = cycle("AB12CD34EF56GH78JK90", std::clamp<size_t>(n / 2, 1, 20));
    c.data += "[10]" + lot;
    c.expected += "10" + lot;
    if (n > 30) {
        const std::string serial = cycle("0987654321XYZ", std::min<size_t>(n - 30, 20));
        c.data += "[21]" + serial;
        c.expected += "21" + serial;
    }
    return c;
}

struct Kind {
    const char* name;
    std::vector<std::string> args;
    double charsPerCodeword;  // where the fill search starts
    int schemeCodeword;       // latch, shift or function codeword the symbol must hold
    Content (*make)(size_t n, int sizeIdx);
};

const Kind kKinds[] = {
    {"digits (ASCII pairs)", {}, 2.0, -1, [](size_t n, int) { return same(cycle("0123456789", n)); }},
    {"ASCII text", {}, 1.0, -1, [](size_t n, int) { return same(cycle("Mixed Case, text; #1 & more!", n)); }},
    {"C40 upper case", {}, 1.5, 230, [](size_t n, int) { return same(cycle("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", n)); }},
    {"Text lower case", {}, 1.5, 239, [](size_t n, int) { return same(cycle("abcdefghijklmnopqrstuvwxyz 0123456789", n)); }},
    {"X12", {}, 1.5, 238, [](size_t n, int) { return same(cycle("ABC*12>XY\r", n)); }},
    {"EDIFACT", {}, 1.33, 240, [](size_t n, int) { return same(cycle("@A^B[C]D\\E;F:G?H<I=J", n)); }},
    {"Base 256 binary", {"--binary"}, 1.0, 231, [](size_t n, int s) { return same(binaryBytes(n, s)); }},
    {"Latin-1 upper shift", {"--binary"}, 0.9, 235,
     [](size_t n, int) { return same(cycle("0123456789012345678\xC4", n)); }},
    {"ECI 26 (UTF-8)", {"--eci=26"}, 0.8, 241, [](size_t n, int) { return same(utf8Text(n)); }},
    {"ECI 3 (Latin-1)", {"--eci=3"}, 0.5, 241, [](size_t n, int) { return latin1ViaEci3(n / 2); }},
    {"GS1", {"--gs1"}, 1.2, 232, [](size_t n, int) { return gs1(n); }},
};

const int kSizes[] = {1, 5, 9, 14, 19, 23, 25, 29};

// No encodation case is a known limitation.
struct EncodationLimitation {
    const char* kind;
    int sizeIdx;
    int threshold;
    Stage stage;
};
const std::vector<EncodationLimitation> kEncodationLimitations = {};

Expectation expectationFor(const std::string& kind, int sizeIdx, int threshold) {
    for (const EncodationLimitation& l : kEncodationLimitations) {
        if (kind == l.kind && l.sizeIdx == sizeIdx && l.threshold == threshold) return rejectedAt(l.stage);
    }
    return decodes();
}

// Whether zint put the scheme's codeword among the data codewords.
bool holdsCodeword(const ModuleMatrix& matrix, int sizeIdx, int codeword) {
    std::vector<uint8_t> modules;
    if (!testing::mappingMatrixOf(matrix, sizeIdx, modules)) return false;
    const testing::ModuleDecode decoded = testing::decodeModules(modules, sizeIdx);
    const int dataWords = symbolAttribute(attrDataWords, sizeIdx);
    return std::find(decoded.codewords.begin(), decoded.codewords.begin() + dataWords, codeword) !=
           decoded.codewords.begin() + dataWords;
}

TEST(Encodations, EveryEncodationDecodesExactly) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"encodations x sizes x thresholds"};
    for (const Kind& kind : kKinds) {
        int schemeSeen = 0;
        int encoded = 0;
        for (int s : kSizes) {
            Content content;
            ModuleMatrix matrix;
            const size_t start = static_cast<size_t>(symbolAttribute(attrDataWords, s) * kind.charsPerCodeword);
            std::string data;
            const bool ok = encodeToFill(
                s, kind.args, start,
                [&](size_t n) {
                    content = kind.make(n, s);
                    return content.data;
                },
                data, matrix);
            if (!ok) continue;  // only the smallest sizes can be too small for a kind
            ++encoded;
            ASSERT_EQ(testing::sizeIndexOf(matrix.rows, matrix.cols), s);
            if (kind.schemeCodeword < 0 || holdsCodeword(matrix, s, kind.schemeCodeword)) ++schemeSeen;

            RenderOptions options;
            options.moduleSize = std::clamp(300.0 / matrix.cols, 3.0, 6.0);
            const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
            OwnedImage image(symbol.image);
            ASSERT_TRUE(image);
            const std::string path = writePicture(*image, "e2e_encodation.bmp");
            ASSERT_FALSE(path.empty());
            for (int threshold : {128, 0}) {
                const std::string name = std::string(kind.name) + ", size " + std::to_string(s) +
                                         ", threshold " + std::to_string(threshold);
                const DecodeOutcome outcome = decodeBmpFile(path, threshold);
                rate.add(outcome.result == 1 && outcome.message == content.expected);
                checkOutcome(name, expectationFor(kind.name, s, threshold), outcome, content.expected,
                             [&] { return walkStagesOfFile(path, threshold); });
            }
        }
        // The kind reached most sizes, and zint did use its scheme in at least
        // half of them.
        EXPECT_GE(encoded, 6) << kind.name;
        EXPECT_GE(schemeSeen * 2, encoded) << kind.name << " used its codeword in " << schemeSeen << " sizes";
    }
}

}  // namespace
}  // namespace ecc200::e2e
