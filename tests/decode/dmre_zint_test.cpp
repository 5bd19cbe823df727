// The DMRE sizes of ISO/IEC 21471 against symbols made by zint: the size table, placement
// and correction from zint's modules, and size detection and sampling of rendered symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/module_sampling.h"
#include "decode/size_detection.h"
#include "decode/symbol_size.h"
#include "support/owned_image.h"
#include "support/symbol_codewords.h"
#include "support/symbol_renderer.h"
#include "support/zint_mapping.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;

class DmreAgainstZint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    }
};

// zint numbers the sizes from 1 in the order of the size table; 31..48 are the DMRE sizes.
std::vector<std::string> versionArgs(int sizeIdx) { return {"--vers=" + std::to_string(sizeIdx + 1)}; }

std::string sizeName(int s) {
    return std::to_string(s) + " (" + std::to_string(symbolAttribute(attrSymbolRows, s)) + "x" +
           std::to_string(symbolAttribute(attrSymbolCols, s)) + ")";
}

// Digits fill a symbol two to a codeword, so a size holds exactly twice its data codewords of
// them; zint's symbol of that many digits shows the size's geometry, its regions and, through
// its check codewords, the blocks and check codewords per block.
TEST_F(DmreAgainstZint, SizeTableMatchesZintSymbols) {
    for (int s = kSymbolSizeCount; s < kAllSymbolSizeCount; ++s) {
        SCOPED_TRACE(sizeName(s));
        const int dataWords = symbolAttribute(attrDataWords, s);
        const std::string digits(2 * dataWords, '7');
        ModuleMatrix matrix;
        std::string error;
        ASSERT_TRUE(testing::zintEncode(digits, versionArgs(s), matrix, &error)) << error;
        ModuleMatrix tooLong;
        EXPECT_FALSE(testing::zintEncode(digits + "7", versionArgs(s), tooLong)) << "capacity above the table";

        EXPECT_EQ(matrix.rows, symbolAttribute(attrSymbolRows, s));
        EXPECT_EQ(matrix.cols, symbolAttribute(attrSymbolCols, s));
        EXPECT_EQ(testing::sizeIndexOf(matrix.rows, matrix.cols), s);
        std::vector<uint8_t> modules;
        std::string problem;
        ASSERT_TRUE(testing::mappingMatrixOf(matrix, s, modules, &problem)) << problem;

        const testing::ModuleDecode result = testing::decodeModules(modules, s);
        EXPECT_EQ(result.placed, dataWords + symbolAttribute(attrEccWords, s));
        ASSERT_EQ(result.corrected, 1);
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), digits);
        // The test's own encoder gives zint's check codewords from zint's data codewords.
        const std::vector<uint8_t> data(result.codewords.begin(), result.codewords.begin() + dataWords);
        EXPECT_EQ(testing::encodeSymbolCodewords(data, s), result.codewords);
    }
}

// The region whose fit square is exactly the rendered symbol.
SymbolRegion regionOver(const testing::RenderedSymbol& symbol) {
    SymbolRegion region{};
    region.status = 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) region.fit2raw.m[r][c] = symbol.fitToPicture[c][r];
    return region;
}

// Size detection over the exact outline of a rendered DMRE symbol: the DMRE families find its
// size and the samples are zint's modules; the thirty sizes alone do not give it its size.
TEST_F(DmreAgainstZint, RenderedSymbolsAreSizedAndSampledWhenDmreIsAllowed) {
    for (int s = kSymbolSizeCount; s < kAllSymbolSizeCount; ++s) {
        SCOPED_TRACE(sizeName(s));
        ModuleMatrix matrix;
        ASSERT_TRUE(testing::zintEncode("DMRE " + std::to_string(s), versionArgs(s), matrix));
        testing::RenderOptions options;
        options.moduleSize = 4;
        options.rotationDegrees = 9;
        const testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(rendered.image);
        ASSERT_TRUE(image);

        for (uint32_t families : {kAllSizeFamilies, uint32_t{sizeFamilyDmre}}) {
            SymbolRegion region = regionOver(rendered);
            ASSERT_EQ(detectSymbolSize(*image, region, families), 1) << families;
            EXPECT_EQ(region.sizeIdx, s) << families;
            DecodedMessage* message = createMessage(s);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(sampleModules(*message, *image, region), 1);
            std::vector<uint8_t> expected;
            ASSERT_TRUE(testing::mappingMatrixOf(matrix, s, expected));
            EXPECT_EQ(std::vector<uint8_t>(message->array, message->array + message->arraySize), expected);
            destroyMessage(message);
        }
        for (uint32_t families : {kExactSizeFamilies, uint32_t{sizeFamilyRectangle}, uint32_t{sizeFamilySquare}}) {
            SymbolRegion region = regionOver(rendered);
            if (detectSymbolSize(*image, region, families) == 1) {
                EXPECT_NE(symbolSizeFamily(region.sizeIdx) & families, 0u);
                EXPECT_NE(region.sizeIdx, s);
            }
        }
    }
}

}  // namespace
}  // namespace ecc200
