// decodeRegion on rendered pictures of zint symbols, with the region set from the renderer's
// own geometry (no location involved).
#include "decode/region_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "decode/symbol_content.h"
#include "decode/symbol_size.h"
#include "support/owned_image.h"
#include "support/symbol_codewords.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"
#include "support/zint_mapping.h"

namespace ecc200 {
namespace {

// A sized candidate for the rendered symbol: its fit-to-picture transform, and a colour
// axis from white (off) towards black (on).
SymbolRegion regionOf(const testing::RenderedSymbol& symbol, int sizeIdx) {
    SymbolRegion region{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) region.fit2raw.m[i][j] = symbol.fitToPicture[j][i];  // row vectors
    }
    // The direction needs unit length for projections to be colour distances. Black minus white is
    // (-255, -255, -255), which projects to 3 * 255 / sqrt(3) = 255 * sqrt(3), the on level below;
    // white projects to 0.
    const double unit = 1.0 / std::sqrt(3.0);
    region.colorAxis.origin = ColorVec{255, 255, 255};
    region.colorAxis.direction = ColorVec{-unit, -unit, -unit};
    region.offColor = 0.0;
    region.onColor = 255.0 * std::sqrt(3.0);
    region.sizeIdx = sizeIdx;
    region.symbolRows = symbolAttribute(attrSymbolRows, sizeIdx);
    region.symbolCols = symbolAttribute(attrSymbolCols, sizeIdx);
    return region;
}

// One row of the table: what to encode, how to draw it and whether it should be read. sizeIdx
// counts from 0 while zint's version option counts from 1, hence the + 1 in the test body.
struct RegionCase {
    const char* data;
    int sizeIdx;
    double rotation;
    int randomFlips;
    bool decodes;
};

class RegionDecoding : public ::testing::TestWithParam<RegionCase> {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so the body can encode without
        // asking again.
        if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    }
};

TEST_P(RegionDecoding, RenderedSymbol) {
    const RegionCase& c = GetParam();
    testing::ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode(c.data, {"--vers=" + std::to_string(c.sizeIdx + 1)}, matrix));
    testing::RenderOptions options;
    options.moduleSize = 5.0;
    options.rotationDegrees = c.rotation;
    options.randomFlips = c.randomFlips;
    // A fixed seed keeps the flipped modules the same from run to run, so a row's outcome does not
    // change by chance.
    options.seed = 17;
    testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
    testing::OwnedImage image(rendered.image);
    ASSERT_NE(image, nullptr);

    DecodedMessage* message = decodeRegion(*image, regionOf(rendered, c.sizeIdx), -1);
    if (!c.decodes) {
        EXPECT_EQ(message, nullptr);
        // EXPECT_EQ does not end the test, so a message returned against expectation is still
        // freed here. On the expected path the pointer is null.
        destroyMessage(message);
        return;
    }
    ASSERT_NE(message, nullptr);
    // The text's length comes from outputIdx, not from a terminating zero.
    EXPECT_EQ(std::string(message->output, message->output + message->outputIdx), c.data);
    destroyMessage(message);
}

// Random flips may hit the finder and timing patterns too; the counts stay well within what
// the symbols correct (10x10 corrects 2 codewords, 32x32 18, 16x48 14), or far beyond it.
INSTANTIATE_TEST_SUITE_P(Table, RegionDecoding,
                         ::testing::Values(RegionCase{"123456", 0, 0.0, 0, true},
                                           RegionCase{"Hello, World", 9, 0.0, 0, true},
                                           RegionCase{"Hello, World", 9, 30.0, 10, true},
                                           RegionCase{"RECTANGLE 16X48", 29, 0.0, 5, true},
                                           RegionCase{"144 BY 144", 23, 0.0, 100, true},
                                           RegionCase{"123456", 0, 0.0, 40, false}));

// The symbol matrix cell (row from the top, column) of mapping-matrix module index m.
void flipMappingModule(testing::ModuleMatrix& matrix, int sizeIdx, int m) {
    const int R = symbolAttribute(attrRegionRows, sizeIdx);
    const int K = symbolAttribute(attrRegionCols, sizeIdx);
    const int mappingCols = symbolAttribute(attrMappingCols, sizeIdx);
    const int mappingRow = m / mappingCols;
    const int mappingCol = m % mappingCols;
    // Each data region is R x K modules inside a border one module wide, so regions repeat every R
    // + 2 rows and the 1 skips the near border. For 32x32 (R = K = 14, 28 mapping columns) module
    // 400 is mapping row 14, column 8: row 1 * 16 + 1 + 0 = 17, column 0 + 1 + 8 = 9.
    const int row = (mappingRow / R) * (R + 2) + 1 + mappingRow % R;
    const int col = (mappingCol / K) * (K + 2) + 1 + mappingCol % K;
    // Toggles the module, so flipping the same one twice would undo the damage; the codeword lists
    // must not repeat an index.
    matrix.set(row, col, !matrix.at(row, col));
}

TEST(RegionDecodingCount, CorrectedCodewordsAreCounted) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    // 32x32 (size 9): two blocks correcting 9 each; whole codewords inverted.
    const int sizeIdx = 9;
    const std::vector<int> map = testing::codewordModuleMap(sizeIdx);
    // The empty list checks that a clean symbol counts 0. Codewords go to the two blocks in turn,
    // so the last list puts 7 errors (odd indices) in one and 5 (even) in the other, both within
    // 9, though 12 in all would be too many for one block.
    const std::vector<int> damaged[] = {{}, {0}, {3, 40, 97}, {1, 2, 5, 8, 13, 21, 34, 55, 89, 90, 91, 92}};
    for (const std::vector<int>& codewords : damaged) {
        testing::ModuleMatrix matrix;
        ASSERT_TRUE(testing::zintEncode("Count the corrections", {"--vers=10"}, matrix));
        for (int k : codewords) {
            // The map holds eight module indices per codeword. Inverting all eight is still one
            // wrong symbol to the decoder, which is why the count below equals the number of
            // codewords.
            for (int bit = 0; bit < 8; ++bit) flipMappingModule(matrix, sizeIdx, map[k * 8 + bit]);
        }
        testing::RenderOptions options;
        options.moduleSize = 5.0;
        testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(rendered.image);
        ASSERT_NE(image, nullptr);
        DecodedMessage* message = decodeRegion(*image, regionOf(rendered, sizeIdx), -1);
        ASSERT_NE(message, nullptr) << codewords.size() << " damaged";
        // The count is the sum over both blocks, not that of the last one decoded.
        EXPECT_EQ(message->correctedCount, int32_t(codewords.size()));
        EXPECT_EQ(std::string(message->output, message->output + message->outputIdx), "Count the corrections");
        destroyMessage(message);
    }
}

// The transmitted content of rendered, rotated symbols, from the codewords decodeRegion
// corrected.
TEST(RegionDecodingContent, TransmittedContentOfRenderedSymbols) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct ContentCase {
        std::string data;
        std::vector<std::string> args;
        std::string transmitted;
        const char* identifier;
    };
    // String literals are split after some escapes because a hex escape takes in all hex digits
    // that follow: "\x1E05" would be one character. The GS1 case expects the brackets gone and a
    // 0x1D ending the variable-length lot number. The ECI 7 case goes in as UTF-8 and comes out as
    // three ISO 8859-5 bytes.
    const ContentCase cases[] = {
        {"[)>\x1E" "05\x1D" "PART 4711\x1E\x04", {}, "[)>\x1E" "05\x1D" "PART 4711\x1E\x04", "]d1"},
        {"[10]LOT42[21]SERIAL7", {"--gs1"}, "10LOT42\x1D" "21SERIAL7", "]d2"},
        {"\xD0\x9C\xD0\xB8\xD1\x80", {"--eci=7"}, "\xBC\xD8\xE0", "]d4"},
        {"PART 2 OF 3", {"--structapp=2,3,1001"}, "PART 2 OF 3", "]d1"},
    };
    for (const ContentCase& c : cases) {
        testing::ModuleMatrix matrix;
        ASSERT_TRUE(testing::zintEncode(c.data, c.args, matrix)) << c.transmitted;
        // Without a version option zint picks the size itself, so the index has to be found from
        // the matrix it returned.
        const int sizeIdx = testing::sizeIndexOf(matrix.rows, matrix.cols);
        ASSERT_GE(sizeIdx, 0);
        testing::RenderOptions options;
        options.moduleSize = 6.0;
        options.rotationDegrees = 20.0;
        options.randomFlips = 3;
        options.seed = 5;
        testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(rendered.image);
        ASSERT_NE(image, nullptr);
        DecodedMessage* message = decodeRegion(*image, regionOf(rendered, sizeIdx), -1);
        ASSERT_NE(message, nullptr) << c.transmitted;
        SymbolContent content;
        // Only the data codewords are passed on; the check codewords after them carry no content.
        EXPECT_EQ(decodeSymbolContent(message->code, symbolAttribute(attrDataWords, sizeIdx), content), 1);
        EXPECT_EQ(std::string(content.data.begin(), content.data.end()), c.transmitted);
        EXPECT_STREQ(content.symbologyId, c.identifier) << c.transmitted;
        destroyMessage(message);
    }
}

}  // namespace
}  // namespace ecc200
