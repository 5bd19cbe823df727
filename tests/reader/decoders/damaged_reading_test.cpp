#include "reader/decoders/damaged_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleCell;

// The damaged reading with and without a least module width: a 24x24 symbol
// of two wrong timing modules, its outline a few pixels off at one corner,
// reads with the sparse search's least width (its modules are wider), and
// not once the least width is wider than its modules, which leaves its own
// size out.
TEST(DamagedReading, LeastModuleWidthKeepsTheSizesOfWiderModules) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    const std::string text = "Damaged 42";
    ASSERT_TRUE(testing::zintEncode(text, {"--vers=8"}, matrix));
    for (double moduleSize : {2.0, 3.0, 5.0}) {
        SCOPED_TRACE("module " + std::to_string(moduleSize));
        testing::RenderOptions options;
        options.moduleSize = moduleSize;
        options.quietZone = 4;
        options.rotationDegrees = 12;
        options.flippedModules = std::vector<ModuleCell>{{0, 3}, {0, 8}};
        const testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(rendered.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        const Vec2* drawn = rendered.corners;
        SymbolRegion start{};
        regionSetCorner(start, cornerBottomLeft, drawn[0]);
        regionSetCorner(start, cornerBottomRight, drawn[1]);
        regionSetCorner(start, cornerTopRight, Vec2{drawn[2].x + 0.4 * moduleSize, drawn[2].y - 0.3 * moduleSize});
        regionSetCorner(start, cornerTopLeft, drawn[3]);
        ASSERT_EQ(regionBuildTransforms(context, start), 1);
        scanContextClear(context);
        for (double least : {0.0, 1.0, moduleSize * 1.5}) {
            SCOPED_TRACE("least width " + std::to_string(least));
            SymbolRegion region = start;
            MessagePtr message(decodeAmidDamage(*image, region, kExactSizeFamilies, true, least));
            if (least < moduleSize) {
                ASSERT_TRUE(message);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(message->output),
                                      static_cast<size_t>(message->outputIdx)),
                          text);
                EXPECT_EQ(region.symbolRows, 24);
            } else {
                EXPECT_FALSE(message);
            }
        }
    }
}

}  // namespace
}  // namespace ecc200
