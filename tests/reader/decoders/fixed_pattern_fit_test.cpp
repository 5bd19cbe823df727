// Rough outlines of symbols with modules of one or two pixels: the fit to
// the fixed modules brings the corners back to the drawn ones, and the
// period along the alternating sides names the module count.
#include <gtest/gtest.h>

#include <cmath>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "locate/scan_context.h"
#include "reader/decoders/fixed_pattern_fit.h"
#include "reader/decoders/timing_period.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

struct RoughOutline {
    const char* name;
    double moduleSize;
    int supersampling;
    double rotationDegrees;
    // Moves of the four drawn corners, in modules along picture x and y.
    double moves[4][2];
};

const RoughOutline kOutlines[] = {
    {"1.3 px, anti-aliased", 1.3, 4, 0.0, {{0.4, -0.3}, {-0.35, 0.4}, {0.3, 0.3}, {-0.4, -0.25}}},
    {"1.5 px, aliased, 25 degrees", 1.5, 1, 25.0, {{-0.3, 0.35}, {0.4, 0.2}, {-0.3, -0.4}, {0.25, 0.4}}},
    {"1.9 px, 40 degrees", 1.9, 4, 40.0, {{0.45, 0.0}, {0.0, -0.45}, {-0.4, 0.2}, {0.3, -0.3}}},
};

int sizeIndexOf(int rows, int cols) {
    for (int i = 0; i < kAllSymbolSizeCount; ++i)
        if (symbolAttribute(attrSymbolRows, i) == rows && symbolAttribute(attrSymbolCols, i) == cols) return i;
    return -1;
}

// The symbol drawn as the case says, and its corners moved by the case's moves.
testing::RenderedSymbol renderedRoughly(const testing::ModuleMatrix& matrix, const RoughOutline& c, Vec2 rough[4]) {
    testing::RenderOptions options;
    options.moduleSize = c.moduleSize;
    options.supersampling = c.supersampling;
    options.rotationDegrees = c.rotationDegrees;
    options.quietZone = 4;
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    for (int k = 0; k < 4; ++k)
        rough[k] = Vec2{symbol.corners[k].x + c.moves[k][0] * c.moduleSize,
                        symbol.corners[k].y + c.moves[k][1] * c.moduleSize};
    return symbol;
}

Vec2 drawnCorner(const testing::RenderedSymbol& symbol, int k) { return symbol.corners[k]; }

SymbolRegion outlineAt(const Vec2 corners[4]) {
    SymbolRegion region{};
    regionSetCorner(region, cornerBottomLeft, corners[0]);
    regionSetCorner(region, cornerBottomRight, corners[1]);
    regionSetCorner(region, cornerTopRight, corners[2]);
    regionSetCorner(region, cornerTopLeft, corners[3]);
    return region;
}

double largestCornerError(const SymbolRegion& region, const testing::RenderedSymbol& symbol) {
    const Vec2 fitted[4] = {region.bottomLeft, region.bottomRight, region.topRight, region.topLeft};
    double error = 0.0;
    for (int k = 0; k < 4; ++k)
        error = std::max(error, std::hypot(fitted[k].x - drawnCorner(symbol, k).x, fitted[k].y - drawnCorner(symbol, k).y));
    return error;
}

TEST(FixedPatternFit, RoughCornersComeBackToTheDrawnOnesAndDecode) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    const std::string text = "Fitted 0123456789 ABCDEF";
    ASSERT_TRUE(testing::zintEncode(text, {"--vers=7"}, matrix));
    const int sizeIdx = sizeIndexOf(matrix.rows, matrix.cols);
    ASSERT_GE(sizeIdx, 0);
    for (const RoughOutline& c : kOutlines) {
        SCOPED_TRACE(c.name);
        Vec2 rough[4];
        const testing::RenderedSymbol symbol = renderedRoughly(matrix, c, rough);
        testing::OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        SymbolRegion region = outlineAt(rough);
        ASSERT_EQ(regionBuildTransforms(context, region), 1);
        ColorAxis axis;
        ASSERT_GT(finderColorAxis(*image, region, sizeIdx, axis), 100.0);
        const double before = fixedPatternAgreement(*image, region, sizeIdx, axis);
        const double after = fitCornersToFixedPattern(context, region, sizeIdx, axis, 0.25, 3);
        EXPECT_GT(after, 0.95);
        EXPECT_GT(after, before);
        // Within a third of a module, where it was about half a module off.
        EXPECT_LT(largestCornerError(region, symbol), 0.35 * c.moduleSize);
        EXPECT_LT(largestCornerError(region, symbol), 0.7 * largestCornerError(outlineAt(rough), symbol));

        // The fitted outline decodes; the rough one does not.
        SymbolRegion roughRegion = outlineAt(rough);
        ASSERT_EQ(regionBuildTransforms(context, roughRegion), 1);
        ASSERT_EQ(regionTakeSize(*image, roughRegion, sizeIdx), 1);
        DecodedMessage* message = decodeRegion(*image, roughRegion, -1);
        EXPECT_EQ(message, nullptr);
        destroyMessage(message);
        ASSERT_EQ(regionTakeSize(*image, region, sizeIdx), 1);
        message = decodeRegion(*image, region, -1);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(std::string(message->output, message->output + message->outputIdx), text);
        destroyMessage(message);
        scanContextClear(context);
    }
}

TEST(FixedPatternFit, AFlatPictureHasNoAxisAndNoAgreement) {
    testing::OwnedImage image(createPixelImage(40, 40));
    ASSERT_TRUE(image);
    for (int i = 0; i < 40 * 40 * 3; ++i) image->pixels[i] = 200;
    const Vec2 corners[4] = {{5, 5}, {30, 5}, {30, 30}, {5, 30}};
    ScanContext context = scanContextInit(*image);
    SymbolRegion region = outlineAt(corners);
    ASSERT_EQ(regionBuildTransforms(context, region), 1);
    const int sizeIdx = sizeIndexOf(14, 14);
    ColorAxis axis{{200, 200, 200}, {1, 0, 0}};
    EXPECT_EQ(finderColorAxis(*image, region, sizeIdx, axis), 0.0);
    EXPECT_EQ(fixedPatternAgreement(*image, region, sizeIdx, axis), -1.0);
    EXPECT_EQ(regionTakeSize(*image, region, sizeIdx), 0);
    EXPECT_EQ(fixedPatternAgreement(*image, region, -1, axis), -1.0);
    scanContextClear(context);
}

TEST(TimingPeriod, TheDrawnModuleCountRepeatsMostStrongly) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("Period 0123456789", {"--vers=28"}, matrix));  // 12 x 36
    for (const RoughOutline& c : kOutlines) {
        SCOPED_TRACE(c.name);
        Vec2 rough[4];
        const testing::RenderedSymbol symbol = renderedRoughly(matrix, c, rough);
        testing::OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        const SymbolRegion region = outlineAt(rough);
        TimingProfiles profiles;
        ASSERT_EQ(timingProfilesOf(*image, region, profiles), 1);
        // Columns along the top side, rows along the right side.
        const double cols = timingPeriodStrength(profiles, 0, 0.5 * matrix.cols);
        const double rows = timingPeriodStrength(profiles, 1, 0.5 * matrix.rows);
        EXPECT_GT(cols, 0.5);
        EXPECT_GT(rows, 0.5);
        for (int other : {matrix.cols - 4, matrix.cols - 2, matrix.cols + 2, matrix.cols + 4})
            EXPECT_LT(timingPeriodStrength(profiles, 0, 0.5 * other), cols) << other << " columns";
        for (int other : {matrix.rows - 2, matrix.rows + 2})
            EXPECT_LT(timingPeriodStrength(profiles, 1, 0.5 * other), rows) << other << " rows";
    }
}

}  // namespace
}  // namespace ecc200
