// The driver's output rules with real candidates: the length, exactly that
// many bytes, nothing beyond them; an empty message; the time limits; the
// fixed-error counter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/symbol_codewords.h"
#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

// ---- Symbols built from codewords ------------------------------------------

// The mapping matrix of the codewords (data and check, in symbol order), placed
// where placement reads them; modules that no codeword uses get the fixed
// pattern of the lower right corner (its two diagonal modules dark).
std::vector<bool> mappingOfCodewords(const std::vector<uint8_t>& codewords, int sizeIdx) {
    const int nrow = symbolAttribute(attrMappingRows, sizeIdx);
    const int ncol = symbolAttribute(attrMappingCols, sizeIdx);
    const std::vector<int> map = testing::codewordModuleMap(sizeIdx);
    std::vector<bool> dark(static_cast<size_t>(nrow * ncol), false);
    std::vector<bool> used(dark.size(), false);
    for (size_t k = 0; k < codewords.size(); ++k) {
        for (int bit = 0; bit < 8; ++bit) {
            const int m = map[k * 8 + bit];
            used[m] = true;
            dark[m] = (codewords[k] & (0x80 >> bit)) != 0;
        }
    }
    for (int r = 0; r < nrow; ++r) {
        for (int c = 0; c < ncol; ++c) {
            if (!used[r * ncol + c]) dark[r * ncol + c] = (r == nrow - 1 && c == ncol - 1) || (r == nrow - 2 && c == ncol - 2);
        }
    }
    return dark;
}

// The whole symbol (row 0 = top, as zint prints it): each data region with a
// solid line below and left of it and an alternating line above and right.
ModuleMatrix symbolOfCodewords(const std::vector<uint8_t>& codewords, int sizeIdx) {
    const int R = symbolAttribute(attrRegionRows, sizeIdx);
    const int K = symbolAttribute(attrRegionCols, sizeIdx);
    const int horiz = symbolAttribute(attrHorizRegions, sizeIdx);
    const int vert = symbolAttribute(attrVertRegions, sizeIdx);
    const std::vector<bool> mapping = mappingOfCodewords(codewords, sizeIdx);
    ModuleMatrix m;
    m.rows = vert * (R + 2);
    m.cols = horiz * (K + 2);
    m.dark.assign(static_cast<size_t>(m.rows * m.cols), 0);
    for (int v = 0; v < vert; ++v) {
        for (int h = 0; h < horiz; ++h) {
            const int top = v * (R + 2);
            const int left = h * (K + 2);
            for (int j = 0; j < K + 2; ++j) {
                m.set(top + R + 1, left + j, true);
                m.set(top, left + j, (left + j) % 2 == 0);
            }
            for (int i = 0; i < R + 2; ++i) {
                m.set(top + i, left, true);
                m.set(top + i, left + K + 1, (top + i) % 2 == 1);
            }
            for (int i = 0; i < R; ++i) {
                for (int j = 0; j < K; ++j) {
                    m.set(top + 1 + i, left + 1 + j, mapping[(v * R + i) * horiz * K + h * K + j]);
                }
            }
        }
    }
    return m;
}

// Data codewords after the message: the first pad is 129, the others are
// scrambled with their position (the 253-state pad rule).
std::vector<uint8_t> padded(std::vector<uint8_t> data, int sizeIdx) {
    const size_t capacity = static_cast<size_t>(symbolAttribute(attrDataWords, sizeIdx));
    if (data.size() < capacity) data.push_back(129);
    while (data.size() < capacity) {
        const int position = static_cast<int>(data.size()) + 1;
        int value = 129 + (149 * position) % 253 + 1;
        if (value > 254) value -= 254;
        data.push_back(static_cast<uint8_t>(value));
    }
    return data;
}

TEST(DriverRules, CodewordBuiltSymbolsMatchZint) {
    E2E_REQUIRE_ZINT();
    // The builder that makes the empty symbols below, checked against zint on
    // a message it can encode: "AB" is the ASCII codewords 66 and 67.
    for (int s : {0, 1, 7, 9, 24, 29}) {
        ModuleMatrix fromZint;
        ASSERT_TRUE(testing::zintEncode("AB", {versionArg(s)}, fromZint));
        const ModuleMatrix built = symbolOfCodewords(testing::encodeSymbolCodewords(padded({66, 67}, s), s), s);
        EXPECT_EQ(built.rows, fromZint.rows);
        EXPECT_EQ(built.cols, fromZint.cols);
        EXPECT_EQ(built.dark, fromZint.dark) << "size " << s;
    }
}

TEST(DriverRules, EmptyMessageSucceedsWithLengthZero) {
    // Data that decodes to no bytes: the pad codeword first. Both the pads an
    // encoder writes and data codewords that are all 129.
    for (int s : {0, 7, 15, 25}) {
        for (bool allPad : {false, true}) {
            SCOPED_TRACE("size " + std::to_string(s) + (allPad ? ", all 129" : ", scrambled pads"));
            std::vector<uint8_t> data =
                allPad ? std::vector<uint8_t>(static_cast<size_t>(symbolAttribute(attrDataWords, s)), 129)
                       : padded({}, s);
            const ModuleMatrix matrix = symbolOfCodewords(testing::encodeSymbolCodewords(data, s), s);
            RenderOptions options;
            options.moduleSize = 5;
            const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
            OwnedImage image(symbol.image);
            ASSERT_TRUE(image);
            const std::string path = writePicture(*image, "empty.bmp");
            const DecodeOutcome outcome = decodeBmpFile(path, 128);
            EXPECT_EQ(outcome.result, 1);
            EXPECT_EQ(outcome.length, 0);
            EXPECT_TRUE(outcome.tailUntouched) << "a byte of the buffer was written";
        }
    }
}

// Messages of different lengths, bytes that include 0 and 255 and end in a
// value other than the buffer's marker.
TEST(DriverRules, LengthWrittenAndExactlyThoseBytesCopied) {
    E2E_REQUIRE_ZINT();
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> args;
        int sizeIdx;
    };
    const std::vector<Case> cases = {
        {"one byte", "x", {}, 0},
        {"zero bytes inside", std::string("a\0b\0\xFF" "c", 6), {"--binary"}, 3},
        {"ends in a zero byte", std::string("end\0", 4), {"--binary"}, 3},
        {"text", "The byte after the message stays as it was.", {}, 9},
        // 1558 data codewords of digit pairs: the longest possible message,
        // which fills the buffer exactly.
        {"the longest message", cycle("0123456789", 2 * 1558), {}, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleMatrix matrix;
        std::vector<std::string> args = c.args;
        args.push_back(versionArg(c.sizeIdx));
        ASSERT_TRUE(testing::zintEncode(c.data, args, matrix));
        RenderOptions options;
        options.moduleSize = matrix.cols > 100 ? 3 : 5;
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        const std::string path = writePicture(*image, "output_rules.bmp");
        const DecodeOutcome outcome = decodeBmpFile(path, 128);
        ASSERT_EQ(outcome.result, 1);
        EXPECT_EQ(outcome.length, static_cast<int>(c.data.size()));
        EXPECT_EQ(shown(outcome.message), shown(c.data));
        EXPECT_TRUE(outcome.tailUntouched) << "a byte beyond the message was written";
    }
    EXPECT_EQ(2 * 1558, ECC200_MAX_MESSAGE);
}

std::string smallSymbolFile(const std::string& data, const std::string& name, int width, int height) {
    ModuleMatrix matrix;
    EXPECT_TRUE(testing::zintEncode(data, {}, matrix));
    RenderOptions options;
    options.moduleSize = 6;
    options.pictureWidth = width;
    options.pictureHeight = height;
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    OwnedImage image(symbol.image);
    if (!image) return {};
    return writePicture(*image, name);
}

TEST(DriverRules, NegativeLimitMakesNoPass) {
    E2E_REQUIRE_ZINT();
    const std::string path = smallSymbolFile("never searched", "negative_limit.bmp", 200, 200);
    ASSERT_FALSE(path.empty());
    for (int32_t limit : {-1, -1000, INT32_MIN}) {
        const DecodeOutcome outcome = decodeBmpFile(path, 128, limit);
        EXPECT_EQ(outcome.result, 0) << limit;
        EXPECT_EQ(outcome.length, kLengthMarker) << limit;
        EXPECT_TRUE(outcome.tailUntouched) << limit;
    }
    // The same file with a limit decodes.
    EXPECT_EQ(decodeBmpFile(path, 128).message, "never searched");
}

TEST(DriverRules, ZeroLimitEndsWithinATickOfFailedAttempts) {
    E2E_REQUIRE_ZINT();
    // A symbol on the middle row, which the search scans first: a candidate
    // comes from the first few hundred attempts. Whether that is before the
    // tick count moves depends on the machine; either outcome follows the
    // rules.
    const std::string path = smallSymbolFile("zero limit", "zero_limit.bmp", 160, 160);
    ASSERT_FALSE(path.empty());
    int decoded = 0;
    for (int i = 0; i < 5; ++i) {
        const DecodeOutcome outcome = decodeBmpFile(path, 128, 0);
        if (outcome.result == 1) {
            ++decoded;
            EXPECT_EQ(outcome.message, "zero limit");
        } else {
            EXPECT_EQ(outcome.result, 0);
            EXPECT_EQ(outcome.length, kLengthMarker);
        }
        EXPECT_TRUE(outcome.tailUntouched);
    }
    std::printf("[zero limit] the early symbol decoded in %d of 5 calls\n", decoded);

    // A small symbol in a 1600 x 1250 picture, placed where only the search
    // level with step 63 reaches it. The grid is 2047 wide with offsets -224
    // and -399; the coarser levels scan every grid line at 63 mod 64, and the
    // symbol (12x12 of 3-pixel modules) with its quiet zone, 48 pixels, lies
    // between two of them, centred on grid (1375, 1247). Some 100 000 failed
    // attempts come first, far more than a tick's worth, so with a limit of 0
    // the call ends before.
    ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("late", {versionArg(1)}, matrix));
    RenderOptions options;
    options.moduleSize = 3;
    options.pictureWidth = 1600;
    options.pictureHeight = 1250;
    options.hasCenter = true;
    options.center = {1375 - 224, 1247 - 399};
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);
    const std::string latePath = writePicture(*image, "zero_limit_late.bmp");
    const DecodeOutcome late = decodeBmpFile(latePath, 128, 0);
    EXPECT_EQ(late.result, 0);
    EXPECT_EQ(late.length, kLengthMarker);
    EXPECT_TRUE(late.tailUntouched);
    // With time, the search gets there.
    EXPECT_EQ(decodeBmpFile(latePath, 128).message, "late");
}

TEST(DriverRules, FixedErrorCountStaysZeroAcrossDecodes) {
    E2E_REQUIRE_ZINT();
    EXPECT_EQ(GetFixedError(), 0);
    // A decode that corrects codewords does not change it either.
    ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("corrected codewords", {versionArg(7)}, matrix));
    RenderOptions options;
    options.moduleSize = 5;
    options.flippedModules = {{3, 3}, {3, 4}, {8, 9}, {12, 12}, {17, 5}};
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);
    const std::string damaged = writePicture(*image, "fixed_error.bmp");
    EXPECT_EQ(decodeBmpFile(damaged, 128).message, "corrected codewords");
    EXPECT_EQ(GetFixedError(), 0);
    OwnedImage blank(createPixelImage(40, 40));
    std::fill(blank->pixels, blank->pixels + 40 * 40 * 3, uint8_t{255});
    EXPECT_EQ(decodeBmpFile(writePicture(*blank, "fixed_error_blank.bmp"), 128).result, 0);
    EXPECT_EQ(GetFixedError(), 0);
}

}  // namespace
}  // namespace ecc200::e2e
