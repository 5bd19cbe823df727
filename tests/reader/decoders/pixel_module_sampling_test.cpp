// Modules of about a pixel at their drawn outline: the colours at their
// centres blur into the neighbours' so that the even grid's transitions miss
// modules. Sharpened against their neighbours and compared with the middle
// level they decode; where even that fails, the states that best explain the
// pixels do (the aliased model an aliased picture, the area model an
// anti-aliased one).
#include <gtest/gtest.h>

#include <string>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "locate/scan_context.h"
#include "reader/decoders/deconvolved_sampling.h"
#include "reader/decoders/fixed_pattern_fit.h"
#include "reader/decoders/sharpened_sampling.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

constexpr double kSharpenings[] = {0.0, 0.6, 1.2};

struct Drawn {
    const char* name;
    double moduleSize;
    int supersampling;
    double rotationDegrees;
};

// A symbol drawn in a small picture with the region of its drawn outline,
// sized; image is null on failure.
struct DrawnSymbol {
    testing::OwnedImage image;
    SymbolRegion region{};
};

DrawnSymbol drawn(const testing::ModuleMatrix& matrix, const Drawn& c) {
    testing::RenderOptions options;
    options.moduleSize = c.moduleSize;
    options.supersampling = c.supersampling;
    options.rotationDegrees = c.rotationDegrees;
    options.center = Vec2{20.25, 20.4};
    options.hasCenter = true;
    options.pictureWidth = options.pictureHeight = 42;
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    DrawnSymbol out;
    out.image.reset(symbol.image);
    if (!out.image) return out;
    regionSetCorner(out.region, cornerBottomLeft, symbol.corners[0]);
    regionSetCorner(out.region, cornerBottomRight, symbol.corners[1]);
    regionSetCorner(out.region, cornerTopRight, symbol.corners[2]);
    regionSetCorner(out.region, cornerTopLeft, symbol.corners[3]);
    ScanContext context = scanContextInit(*out.image);
    int sizeIdx = -1;
    for (int i = 0; i < kSymbolSizeCount; ++i)
        if (symbolAttribute(attrSymbolRows, i) == matrix.rows && symbolAttribute(attrSymbolCols, i) == matrix.cols)
            sizeIdx = i;
    if (regionBuildTransforms(context, out.region) != 1 || regionTakeSize(*out.image, out.region, sizeIdx) != 1)
        out.image.reset();
    scanContextClear(context);
    return out;
}

std::string decodedText(DecodedMessage* message) {
    if (message == nullptr) return "(none)";
    std::string text(message->output, message->output + message->outputIdx);
    destroyMessage(message);
    return text;
}

TEST(SharpenedSampling, DecodesPixelModulesThatTheEvenGridMisses) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    const std::string text = "Sharpened 0123456789";
    ASSERT_TRUE(testing::zintEncode(text, {"--vers=8"}, matrix));
    const Drawn cases[] = {
        {"1.0 px, anti-aliased", 1.0, 4, 0.0},
        {"1.1 px, anti-aliased, 20 degrees", 1.1, 4, 20.0},
        {"1.2 px, aliased", 1.2, 1, 0.0},
    };
    for (const Drawn& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnSymbol symbol = drawn(matrix, c);
        ASSERT_TRUE(symbol.image);
        EXPECT_EQ(decodedText(decodeRegion(*symbol.image, symbol.region, -1)), "(none)");
        std::string read = "(none)";
        for (double sharpen : kSharpenings) {
            const std::string sharpened = decodedText(decodeRegionSharpened(*symbol.image, symbol.region, sharpen, -1));
            if (sharpened != "(none)") read = sharpened;
        }
        EXPECT_EQ(read, text);
    }
}

TEST(DeconvolvedSampling, ReadsPixelModulesThatCentreColoursMiss) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    const std::string text = "Modelled 0123456789 ABC";
    ASSERT_TRUE(testing::zintEncode(text, {"--vers=8"}, matrix));
    struct Modelled {
        Drawn drawn;
        int subsamples;  // of the model that reads it
    };
    const Modelled cases[] = {
        {{"1.05 px, anti-aliased", 1.05, 4, 0.0}, 4},
        {{"1.0 px, anti-aliased, 30 degrees", 1.0, 4, 30.0}, 4},
        {{"1.05 px, aliased, 10 degrees", 1.05, 1, 10.0}, 1},
    };
    for (const Modelled& c : cases) {
        SCOPED_TRACE(c.drawn.name);
        const DrawnSymbol symbol = drawn(matrix, c.drawn);
        ASSERT_TRUE(symbol.image);
        const PixelImage& image = *symbol.image;
        EXPECT_EQ(decodedText(decodeRegion(image, symbol.region, -1)), "(none)");
        for (double sharpen : kSharpenings)
            EXPECT_EQ(decodedText(decodeRegionSharpened(image, symbol.region, sharpen, -1)), "(none)") << sharpen;
        EXPECT_EQ(decodedText(decodeRegionDeconvolved(image, symbol.region, c.subsamples, -1)), text);
        // The other model of the pixels does not fit this picture.
        EXPECT_EQ(decodedText(decodeRegionDeconvolved(image, symbol.region, c.subsamples == 1 ? 4 : 1, -1)),
                  "(none)");
    }
}

TEST(PixelModuleSampling, RefusesWhatItCannotSample) {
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
    region.colorAxis = ColorAxis{{255, 255, 255}, {-0.57735, -0.57735, -0.57735}};
    region.sizeIdx = 2;
    // A flat picture has no on level.
    EXPECT_EQ(decodeRegionDeconvolved(*image, region, 4, -1), nullptr);
    EXPECT_EQ(decodeRegionDeconvolved(*image, region, 0, -1), nullptr);
    region.sizeIdx = -1;
    EXPECT_EQ(decodeRegionDeconvolved(*image, region, 4, -1), nullptr);
    EXPECT_EQ(decodeRegionSharpened(*image, region, 0.6, -1), nullptr);
    scanContextClear(context);
}

}  // namespace
}  // namespace ecc200
