#include "reader/decoders/side_refit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleCell;

Vec2 along(const Vec2& from, const Vec2& to, double share) {
    return Vec2{from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

struct RefitCase {
    const char* name;
    void (*setup)(testing::RenderOptions& options);
    // The starting outline: each corner moved this share of the way towards
    // the next corner (counter-clockwise), as a calibration led astray puts it.
    double shift[4];
};

const RefitCase kRefitCases[] = {
    {"dented solid column, outline short at two corners",
     [](testing::RenderOptions& o) { o.rotationDegrees = 20; o.flippedModules = {{2, 0}, {3, 0}, {11, 0}}; },
     {0.0, 0.08, 0.0, 0.12}},
    {"tapered to two thirds, outline a parallelogram",
     [](testing::RenderOptions& o) {
         o.rotationDegrees = 110;
         o.cornerOffsets[testing::kBottomRight] = {-12, 14};
         o.cornerOffsets[testing::kTopRight] = {14, -8};
     },
     {0.0, 0.0, 0.15, 0.0}},
    {"every corner off by a few pixels",
     [](testing::RenderOptions& o) { o.flippedModules = {{0, 5}, {0, 9}, {23, 7}}; },
     {0.04, -0.05, 0.05, -0.04}},
};

TEST(SideRefit, RepeatedRefitsFindTheDrawnCorners) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("Damaged 42", {"--vers=8"}, matrix));
    for (const RefitCase& c : kRefitCases) {
        SCOPED_TRACE(c.name);
        testing::RenderOptions options;
        options.moduleSize = 5;
        options.quietZone = 4;
        c.setup(options);
        const testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(rendered.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        context.squareDevnCos = 0.5;
        context.maxSideRatio = 3.0;

        // Rendered corners: bottom left, bottom right, top right, top left.
        const Vec2* drawn = rendered.corners;
        Vec2 start[4];
        for (int k = 0; k < 4; ++k) start[k] = along(drawn[k], drawn[(k + 1) % 4], c.shift[k]);
        SymbolRegion region{};
        regionSetCorner(region, cornerBottomLeft, start[0]);
        regionSetCorner(region, cornerBottomRight, start[1]);
        regionSetCorner(region, cornerTopRight, start[2]);
        regionSetCorner(region, cornerTopLeft, start[3]);
        ASSERT_EQ(regionBuildTransforms(context, region), 1);

        for (int pass = 0; pass < 4; ++pass) {
            SymbolRegion before = region;
            ASSERT_EQ(refitSides(context, region), 1) << "pass " << pass;
            if (largestCornerMove(before, region) < 0.25) break;
        }
        const Vec2 found[4] = {region.bottomLeft, region.bottomRight, region.topRight, region.topLeft};
        for (int k = 0; k < 4; ++k)
            EXPECT_LT(std::hypot(found[k].x - drawn[k].x, found[k].y - drawn[k].y), 1.0)
                << "corner " << k << " at (" << found[k].x << ", " << found[k].y << "), drawn at (" << drawn[k].x
                << ", " << drawn[k].y << ")";
        scanContextClear(context);
    }
}

// Nothing to measure: the refit fails and leaves the region as it was.
TEST(SideRefit, BlankPictureLeavesTheRegion) {
    testing::OwnedImage image(createPixelImage(120, 120));
    ASSERT_TRUE(image);
    ScanContext context = scanContextInit(*image);
    SymbolRegion region{};
    regionSetCorner(region, cornerBottomLeft, Vec2{30, 30});
    regionSetCorner(region, cornerTopLeft, Vec2{30, 90});
    ASSERT_EQ(regionBuildTransforms(context, region), 1);
    const SymbolRegion before = region;
    EXPECT_EQ(refitSides(context, region), 0);
    EXPECT_EQ(region.bottomLeft.x, before.bottomLeft.x);
    EXPECT_EQ(region.topLeft.y, before.topLeft.y);
    EXPECT_EQ(region.fit2raw.m[0][0], before.fit2raw.m[0][0]);
    EXPECT_EQ(largestCornerMove(region, before), 0.0);
    scanContextClear(context);
}

}  // namespace
}  // namespace ecc200
