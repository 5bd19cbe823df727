// Modules of about a pixel at their drawn outline: the states that best
// explain the pixels decode where the colours at the module centres, even
// sharpened, do not; the aliased model reads an aliased picture, the area
// model an anti-aliased one.
#include <gtest/gtest.h>

#include <string>

#include "decode/deconvolved_sampling.h"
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

// supersampling says how the picture is drawn, subsamples how it is read back. The two are equal
// in each row, 4 with 4 and 1 with 1, and the test then takes the other of 1 and 4 as the model
// that must fail.
struct Drawn {
    const char* name;
    double moduleSize;
    int supersampling;
    double rotationDegrees;
    int subsamples;  // of the model that reads it
};

// The 24 modules a side stay inside the 42 pixel picture even when turned: at 1.0 px and 30
// degrees the symbol spans 24 * (cos 30 + sin 30), about 33 pixels.
const Drawn kDrawn[] = {
    {"1.05 px, anti-aliased", 1.05, 4, 0.0, 4},
    {"1.0 px, anti-aliased, 30 degrees", 1.0, 4, 30.0, 4},
    {"1.05 px, aliased, 10 degrees", 1.05, 1, 10.0, 1},
};

// Takes ownership: the bytes are copied before the message is destroyed, so a caller must not keep
// the pointer. A null message becomes "(none)", which lets failed and successful decodes be
// compared in the same way.
std::string decodedText(DecodedMessage* message) {
    if (message == nullptr) return "(none)";
    std::string text(message->output, message->output + message->outputIdx);
    destroyMessage(message);
    return text;
}

// The outline is the drawn one and the size is given, so neither a corner fit nor a size search
// affects the outcome; the calls differ in how they read the modules.
TEST(DeconvolvedSampling, ReadsPixelModulesThatCentreColoursMiss) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    const std::string text = "Modelled 0123456789 ABC";
    ASSERT_TRUE(testing::zintEncode(text, {"--vers=8"}, matrix));
    int sizeIdx = -1;
    for (int i = 0; i < kSymbolSizeCount; ++i)
        if (symbolAttribute(attrSymbolRows, i) == matrix.rows && symbolAttribute(attrSymbolCols, i) == matrix.cols)
            sizeIdx = i;
    ASSERT_GE(sizeIdx, 0);
    for (const Drawn& c : kDrawn) {
        SCOPED_TRACE(c.name);
        testing::RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.supersampling = c.supersampling;
        options.rotationDegrees = c.rotationDegrees;
        options.quietZone = 4;
        options.center = Vec2{20.5, 20.5};
        options.hasCenter = true;
        options.pictureWidth = options.pictureHeight = 42;
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        SymbolRegion region{};
        regionSetCorner(region, cornerBottomLeft, symbol.corners[0]);
        regionSetCorner(region, cornerBottomRight, symbol.corners[1]);
        regionSetCorner(region, cornerTopRight, symbol.corners[2]);
        regionSetCorner(region, cornerTopLeft, symbol.corners[3]);
        ASSERT_EQ(regionBuildTransforms(context, region), 1);
        ASSERT_EQ(regionTakeSize(*image, region, sizeIdx), 1);
        // The plain and the sharpened decoder must fail first. That shows the picture is hard
        // enough for the later success to come from the pixel model.
        EXPECT_EQ(decodedText(decodeRegion(*image, region, -1)), "(none)");
        for (double sharpen : {0.0, 0.6, 1.2})
            EXPECT_EQ(decodedText(decodeRegionSharpened(*image, region, sharpen, -1)), "(none)") << sharpen;
        EXPECT_EQ(decodedText(decodeRegionDeconvolved(*image, region, c.subsamples, -1)), text);
        // The other model of the pixels does not fit this picture.
        EXPECT_EQ(decodedText(decodeRegionDeconvolved(*image, region, c.subsamples == 1 ? 4 : 1, -1)), "(none)");
        scanContextClear(context);
    }
}

TEST(DeconvolvedSampling, RefusesWhatItCannotModel) {
    testing::OwnedImage image(createPixelImage(30, 30));
    ASSERT_TRUE(image);
    for (int i = 0; i < 30 * 30 * 3; ++i) image->pixels[i] = 255;
    ScanContext context = scanContextInit(*image);
    SymbolRegion region{};
    regionSetCorner(region, cornerBottomLeft, Vec2{5, 5});
    regionSetCorner(region, cornerBottomRight, Vec2{25, 5});
    regionSetCorner(region, cornerTopRight, Vec2{25, 25});
    regionSetCorner(region, cornerTopLeft, Vec2{5, 25});
    ASSERT_EQ(regionBuildTransforms(context, region), 1);
    // Set by hand, because a flat picture gives regionTakeSize nothing to measure. The axis starts
    // at white, and its direction, 1/sqrt(3) = 0.57735 per channel, has length 1 and points to
    // black, so each pixel here lies at 0 along it.
    region.colorAxis = ColorAxis{{255, 255, 255}, {-0.57735, -0.57735, -0.57735}};
    region.sizeIdx = 2;
    // A flat picture has no on level.
    EXPECT_EQ(decodeRegionDeconvolved(*image, region, 4, -1), nullptr);
    region.sizeIdx = -1;
    EXPECT_EQ(decodeRegionDeconvolved(*image, region, 4, -1), nullptr);
    region.sizeIdx = 2;
    EXPECT_EQ(decodeRegionDeconvolved(*image, region, 0, -1), nullptr);
    scanContextClear(context);
}

}  // namespace
}  // namespace ecc200
