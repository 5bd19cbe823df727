// Modules of about a pixel, at their drawn outline: the colours at their
// centres blur into the neighbours' so that the even grid's transitions miss
// modules; sharpened and compared with the middle level they decode.
#include <gtest/gtest.h>

#include <string>

#include "decode/fixed_pattern_fit.h"
#include "decode/region_decoder.h"
#include "decode/sharpened_sampling.h"
#include "decode/symbol_size.h"
#include "locate/scan_context.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

// One way of drawing the symbol. The name only labels failures; supersampling above 1 gives the
// anti-aliased pictures and 1 the aliased one.
struct Blurred {
    const char* name;
    double moduleSize;
    int supersampling;
    double rotationDegrees;
};

const Blurred kBlurred[] = {
    {"1.0 px, anti-aliased", 1.0, 4, 0.0},
    {"1.1 px, anti-aliased, 20 degrees", 1.1, 4, 20.0},
    {"1.2 px, aliased", 1.2, 1, 0.0},
};

// Copies the text and frees the message, so the caller must not touch the pointer afterwards. Null
// becomes "(none)", which differs from the text encoded here and can be compared like any other
// result.
std::string decodedText(DecodedMessage* message) {
    if (message == nullptr) return "(none)";
    std::string text(message->output, message->output + message->outputIdx);
    destroyMessage(message);
    return text;
}

TEST(SharpenedSampling, DecodesOnePixelModulesThatTheEvenGridMisses) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    const std::string text = "Sharpened 0123456789";
    ASSERT_TRUE(testing::zintEncode(text, {"--vers=8"}, matrix));
    // Stays -1 if no size in the table matches the matrix, which the assertion after the loop
    // catches.
    int sizeIdx = -1;
    for (int i = 0; i < kSymbolSizeCount; ++i)
        if (symbolAttribute(attrSymbolRows, i) == matrix.rows && symbolAttribute(attrSymbolCols, i) == matrix.cols)
            sizeIdx = i;
    ASSERT_GE(sizeIdx, 0);
    for (const Blurred& c : kBlurred) {
        SCOPED_TRACE(c.name);
        testing::RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.supersampling = c.supersampling;
        options.rotationDegrees = c.rotationDegrees;
        options.quietZone = 4;
        // Slightly off the picture's middle at 20.5, by different amounts in x and y. At 1.2
        // pixels, 24 modules and the quiet zones span 32 * 1.2 = 38.4 of the 41 pixels.
        options.center = Vec2{20.25, 20.4};
        options.hasCenter = true;
        options.pictureWidth = options.pictureHeight = 41;
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        SymbolRegion region{};
        // The renderer lists its corners from the bottom left by way of the bottom right. All four
        // are set before the transforms are built from them, and the size is taken after that.
        regionSetCorner(region, cornerBottomLeft, symbol.corners[0]);
        regionSetCorner(region, cornerBottomRight, symbol.corners[1]);
        regionSetCorner(region, cornerTopRight, symbol.corners[2]);
        regionSetCorner(region, cornerTopLeft, symbol.corners[3]);
        ASSERT_EQ(regionBuildTransforms(context, region), 1);
        ASSERT_EQ(regionTakeSize(*image, region, sizeIdx), 1);
        // The plain decoder has to fail first; otherwise a read below would say nothing about
        // sharpening.
        EXPECT_EQ(decodedText(decodeRegion(*image, region, -1)), "(none)");
        std::string best = "(none)";
        for (double sharpen : {0.0, 0.6, 1.2}) {
            const std::string read = decodedText(decodeRegionSharpened(*image, region, sharpen, -1));
            // One strength that reads is enough. The last text read is kept, so a wrong text at a
            // later strength replaces a right one and fails the comparison.
            if (read != "(none)") best = read;
        }
        EXPECT_EQ(best, text);
        scanContextClear(context);
    }
}

TEST(SharpenedSampling, RegionWithoutSizeIsRefused) {
    testing::OwnedImage image(createPixelImage(8, 8));
    ASSERT_TRUE(image);
    SymbolRegion region{};
    // Has to be set by hand: the zero from the initialiser is a valid index, that of the 10x10
    // size.
    region.sizeIdx = -1;
    EXPECT_EQ(decodeRegionSharpened(*image, region, 0.6, -1), nullptr);
}

}  // namespace
}  // namespace ecc200
