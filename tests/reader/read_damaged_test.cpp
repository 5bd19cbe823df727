// Through ecc200_read_image: symbols with wrong modules on their finder and
// timing lines, or a strong taper, that the exact search misses and the
// damaged reading reads, at their drawn corners; pictures it must not read.
#include <gtest/gtest.h>

#include "reader_test_support.h"
#include "support/clutter_picture.h"

namespace ecc200::readertest {
namespace {

using testing::ModuleCell;

struct DamagedCase {
    const char* name;
    const char* version;  // zint --vers
    void (*setup)(RenderOptions& options);
    double cornerTolerance;  // pixels
};

// Matrix rows count from the top (row 0 is the top timing row); column 0 is
// the solid finder column.
const DamagedCase kDamagedCases[] = {
    {"two flipped modules in the top timing row", "8",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.flippedModules = {{0, 3}, {0, 8}}; }, 1.5},
    {"two flipped modules in the solid column, turned 30 degrees", "8",
     [](RenderOptions& o) {
         o.moduleSize = 5; o.quietZone = 4; o.rotationDegrees = 30; o.flippedModules = {{5, 0}, {14, 0}};
     }, 1.5},
    {"the solid column dented near its end", "8",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.flippedModules = {{2, 0}, {3, 0}, {23, 21}}; },
     1.5},
    // The far side under half as long as the solid column, the finder
    // corner opened to about 125 degrees.
    {"a rectangle tapered to under a half", "30",
     [](RenderOptions& o) {
         o.moduleSize = 4; o.quietZone = 4; o.rotationDegrees = 106;
         o.cornerOffsets[testing::kBottomLeft] = {25, -25};
         o.cornerOffsets[testing::kBottomRight] = {-20, -10};
         o.cornerOffsets[testing::kTopRight] = {-12, 26};
         o.cornerOffsets[testing::kTopLeft] = {-28, 8};
     },
     2.0},
};

TEST(ReadDamaged, WhatTheExactSearchMissesAtItsCorners) {
    READER_REQUIRE_ZINT();
    const std::string text = "Damaged 42";
    for (const DamagedCase& c : kDamagedCases) {
        SCOPED_TRACE(c.name);
        const ModuleMatrix matrix = encoded(text, {std::string("--vers=") + c.version});
        RenderOptions render;
        c.setup(render);
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, render);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        const PixelView view = viewOf(*image, ECC200_BGR24, 0);

        ecc200_options options = optionsWith(1);
        ecc200_result* raw = nullptr;
        ASSERT_EQ(ecc200_read_image(&view.image, &options, &raw), ECC200_STATUS_DECODED);
        OwnedResult result(raw);
        ASSERT_EQ(result->symbol_count, 1);
        const ecc200_symbol& s = result->symbols[0];
        EXPECT_EQ(dataOf(s), text);
        EXPECT_EQ(s.strategy, ECC200_STRATEGY_DAMAGED);
        EXPECT_EQ(s.rows, matrix.rows);
        EXPECT_EQ(s.columns, matrix.cols);
        for (int k = 0; k < 4; ++k) {
            const ecc200_point want = resultPoint(symbol.corners[kResultCornerOrder[k]], image->height);
            EXPECT_LT(distance(s.corners[k], want), c.cornerTolerance)
                << "corner " << k << ": (" << s.corners[k].x << ", " << s.corners[k].y << ") against (" << want.x
                << ", " << want.y << ")";
        }

        ecc200_options only = optionsWith(1);
        only.strategies = ECC200_STRATEGY_DAMAGED;
        EXPECT_EQ(readViewData(view.image, &only), std::vector<std::string>{text});
        ecc200_options others = optionsWith(1);
        others.strategies = ECC200_STRATEGY_ALL & ~ECC200_STRATEGY_DAMAGED;
        readViewData(view.image, &others, ECC200_STATUS_NO_SYMBOL);
    }
}

// A symbol damaged far beyond what correction repairs, its timing row as
// well, and pictures of edges without a symbol: the damaged reading decodes
// nothing from them, so the reader reports no symbol rather than a wrong one.
TEST(ReadDamaged, NoMessageFromTooMuchDamageOrFromClutter) {
    READER_REQUIRE_ZINT();
    const ModuleMatrix matrix = encoded("Damaged 42", {"--vers=8"});
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RenderOptions render;
        render.moduleSize = 5;
        render.quietZone = 4;
        render.flippedModules = {{0, 3}, {0, 8}};
        render.randomFlips = 60;
        render.seed = seed;
        const PixelView view = renderedView(matrix, render);
        ecc200_options only = optionsWith(1);
        only.strategies = ECC200_STRATEGY_DAMAGED;
        readViewData(view.image, &only, ECC200_STATUS_NO_SYMBOL);

        OwnedImage clutter(testing::renderClutter(400, 300, seed));
        ASSERT_TRUE(clutter);
        const PixelView clutterView = viewOf(*clutter, ECC200_BGR24, 0);
        readViewData(clutterView.image, &only, ECC200_STATUS_NO_SYMBOL);
    }
}

}  // namespace
}  // namespace ecc200::readertest
