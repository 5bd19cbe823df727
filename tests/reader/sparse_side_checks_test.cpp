// The sparse search's looks at the first and second sides and its limit on
// the probes of a trace, end to end: square and rectangular symbols, turned
// so that either of their solid sides is met first, on a picture large
// enough for the looks, among the lines of a table and the squares of a
// checkerboard, are read at the fast and balanced efforts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

struct PlacedCase {
    const char* version;  // zint --vers
    double moduleSize;
    double rotation;
};

// 20x20, 8x32, 12x36, 16x36, 16x48 and the 8x64 of the rectangular
// extensions, turned by quarter turns and in between.
const PlacedCase kCases[] = {
    {"6", 4.0, 0.0},    {"6", 3.0, 97.0},  {"26", 4.0, 0.0},   {"26", 5.0, 90.0}, {"28", 3.0, 180.0},
    {"28", 4.0, 23.0},  {"30", 3.0, 270.0}, {"29", 4.0, 141.0}, {"32", 3.0, 90.0}, {"32", 4.0, 200.0},
};

enum class Ground { table, checkerboard };

// Draws the ground's dark pixels everywhere farther than keepOut pixels
// from the symbol's centre.
void drawGround(PixelImage& picture, Ground ground, const Vec2& centre, double keepOut) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (std::hypot(x - centre.x, y - centre.y) <= keepOut) continue;
            const bool dark = ground == Ground::table ? (x % 24 == 0 || y % 24 < 2) : ((x / 10 + y / 10) % 2 == 0);
            if (dark) std::memset(picture.pixels + static_cast<size_t>(pixelIndex(picture, x, y)) * 3, 0, 3);
        }
}

TEST(SparseSideChecks, SymbolsAmidTablesAndCheckerboardsAreRead) {
    READER_REQUIRE_ZINT();
    for (const PlacedCase& c : kCases) {
        for (Ground ground : {Ground::table, Ground::checkerboard}) {
            const std::string text = std::string("Side ") + c.version;
            SCOPED_TRACE(text + ", module " + std::to_string(c.moduleSize) + ", turned " +
                         std::to_string(c.rotation) + (ground == Ground::table ? ", table" : ", checkerboard"));
            const ModuleMatrix matrix = encoded(text, {std::string("--vers=") + c.version});
            RenderOptions options;
            options.moduleSize = c.moduleSize;
            options.rotationDegrees = c.rotation;
            options.pictureWidth = 720;
            options.pictureHeight = 540;
            options.hasCenter = true;
            options.center = Vec2{430.0, 250.0};
            testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
            OwnedImage image(symbol.image);
            ASSERT_TRUE(image);
            // The ground stops two modules beyond the symbol's corners.
            double reach = 0.0;
            for (const Vec2& corner : symbol.corners)
                reach = std::max(reach, std::hypot(corner.x - options.center.x, corner.y - options.center.y));
            drawGround(*image, ground, options.center, reach + 2.0 * c.moduleSize);
            const PixelView view = viewOf(*image, ECC200_BGR24, 0);
            for (int effort : {ECC200_EFFORT_FAST, ECC200_EFFORT_BALANCED}) {
                SCOPED_TRACE("effort " + std::to_string(effort));
                ecc200_options read = optionsWith(1);
                read.effort = effort;
                read.sizes = ECC200_SIZES_ALL;
                EXPECT_EQ(readViewData(view.image, &read), std::vector<std::string>{text});
            }
        }
    }
}

}  // namespace
}  // namespace ecc200::readertest
