// Through ecc200_read_image: a symbol that only a strategy reads is reported
// with that strategy, mirrored where it was mirrored, at its corners in the
// source picture; options.strategies without that strategy leaves it unread.
// DMRE sizes are read when the size families include them.
#include <gtest/gtest.h>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

struct StrategyCase {
    const char* name;
    unsigned strategy;
    void (*setup)(RenderOptions& options);
    double cornerTolerance;  // pixels
    const char* text = "Strategy 42";
    // What reports it with every strategy allowed, when another reads it
    // first; 0: the strategy itself.
    unsigned firstOfAll = 0;
    const char* version = "";  // zint --vers; "": the smallest size
};

const StrategyCase kStrategyCases[] = {
    {"mirrored", ECC200_STRATEGY_MIRROR,
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.mirrored = true; }, 1.5},
    {"one-pixel modules", ECC200_STRATEGY_UPSCALE, [](RenderOptions& o) { o.moduleSize = 1; o.quietZone = 4; },
     1.5},
    {"narrow quiet zone", ECC200_STRATEGY_MARGIN,
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 0.25; }, 1.5},
    // The damaged reading, on the exact pass's near misses, measures its
    // sides against the dark margin and reads it before the inverse is made.
    {"inverted, narrow dark margin", ECC200_STRATEGY_INVERT,
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 0.3; o.invert = true; }, 1.5, "Strategy 42",
     ECC200_STRATEGY_DAMAGED},
    // Outlined roughly by the locator (the size checks fail on it), fitted.
    {"1.3 px modules, aliased", ECC200_STRATEGY_PATTERN_FIT,
     [](RenderOptions& o) { o.moduleSize = 1.3; o.quietZone = 4; o.supersampling = 1; }, 1.5},
    {"1.4 px modules at 33 degrees", ECC200_STRATEGY_PATTERN_FIT,
     [](RenderOptions& o) { o.moduleSize = 1.4; o.quietZone = 4; o.rotationDegrees = 33; }, 1.5},
    {"1.05 px modules at 12 degrees", ECC200_STRATEGY_PATTERN_FIT,
     [](RenderOptions& o) { o.moduleSize = 1.05; o.quietZone = 4; o.rotationDegrees = 12; }, 1.5},
    // Read inside the exact pass, reported after it.
    {"column drift 0.6 module", ECC200_STRATEGY_TIMING_GRID,
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 4; o.columnDrift = 0.6; o.rowDrift = 0.3; }, 1.5,
     "Thermal printer drift 0123456789"},
    // Read inside the exact pass too, from its near misses. Matrix rows count
    // from the top (row 0 is the top timing row); column 0 is the solid column.
    {"two flipped modules in the top timing row", ECC200_STRATEGY_DAMAGED,
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.flippedModules = {{0, 3}, {0, 8}}; }, 1.5,
     "Damaged 42", 0, "8"},
    {"two flipped modules in the solid column, turned 30 degrees", ECC200_STRATEGY_DAMAGED,
     [](RenderOptions& o) {
         o.moduleSize = 5; o.quietZone = 4; o.rotationDegrees = 30; o.flippedModules = {{5, 0}, {14, 0}};
     },
     1.5, "Damaged 42", 0, "8"},
    {"the solid column dented near its end", ECC200_STRATEGY_DAMAGED,
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.flippedModules = {{2, 0}, {3, 0}, {23, 21}}; },
     1.5, "Damaged 42", 0, "8"},
    // The far side under half as long as the solid column, the finder corner
    // opened to about 125 degrees.
    {"a rectangle tapered to under a half", ECC200_STRATEGY_DAMAGED,
     [](RenderOptions& o) {
         o.moduleSize = 4; o.quietZone = 4; o.rotationDegrees = 106;
         o.cornerOffsets[testing::kBottomLeft] = {25, -25};
         o.cornerOffsets[testing::kBottomRight] = {-20, -10};
         o.cornerOffsets[testing::kTopRight] = {-12, 26};
         o.cornerOffsets[testing::kTopLeft] = {-28, 8};
     },
     2.0, "Damaged 42", 0, "30"},
};

TEST(ReadStrategies, EachIsReportedWithItsCornersAndCanBeLeftOut) {
    READER_REQUIRE_ZINT();
    for (const StrategyCase& c : kStrategyCases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text;
        const ModuleMatrix matrix =
            *c.version ? encoded(text, {std::string("--vers=") + c.version}) : encoded(text);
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
        EXPECT_EQ(s.rows, matrix.rows);
        EXPECT_EQ(s.columns, matrix.cols);
        EXPECT_EQ(s.strategy, c.firstOfAll != 0 ? c.firstOfAll : c.strategy);
        EXPECT_EQ(s.mirrored, c.strategy == ECC200_STRATEGY_MIRROR ? 1 : 0);
        // Corners as read: in the mirror image the finder corner is the drawn
        // outline's bottom-right one, and left and right swap throughout.
        for (int k = 0; k < 4; ++k) {
            const int drawn = s.mirrored ? kResultCornerOrder[k ^ 1] : kResultCornerOrder[k];
            const ecc200_point want = resultPoint(symbol.corners[drawn], image->height);
            EXPECT_LT(distance(s.corners[k], want), c.cornerTolerance)
                << "corner " << k << ": (" << s.corners[k].x << ", " << s.corners[k].y << ") against (" << want.x
                << ", " << want.y << ")";
        }

        // The strategy alone reads it; the exact search alone does not.
        ecc200_options only = optionsWith(1);
        only.strategies = c.strategy;
        raw = nullptr;
        EXPECT_EQ(ecc200_read_image(&view.image, &only, &raw), ECC200_STATUS_DECODED);
        OwnedResult alone(raw);
        ASSERT_EQ(alone->symbol_count, 1);
        EXPECT_EQ(alone->symbols[0].strategy, c.strategy);
        ecc200_options none = optionsWith(1);
        none.strategies = 0;
        raw = nullptr;
        EXPECT_EQ(ecc200_read_image(&view.image, &none, &raw), ECC200_STATUS_NO_SYMBOL);
        ecc200_result_free(raw);
    }
}

TEST(ReadStrategies, DmreSizesWhenTheFamiliesIncludeThem) {
    READER_REQUIRE_ZINT();
    const ModuleMatrix matrix = encoded("DMRE 8x48", {"--vers=31"});
    ASSERT_EQ(matrix.rows, 8);
    ASSERT_EQ(matrix.cols, 48);
    RenderOptions render;
    render.moduleSize = 5;
    render.rotationDegrees = 10;
    const PixelView view = renderedView(matrix, render);
    struct Case {
        unsigned sizes;
        int exact;
        int status;
    };
    const Case cases[] = {
        {ECC200_SIZES_ALL, 0, ECC200_STATUS_DECODED},
        {ECC200_SIZES_DMRE, 0, ECC200_STATUS_DECODED},
        {ECC200_SIZES_SQUARE | ECC200_SIZES_RECTANGLE, 0, ECC200_STATUS_NO_SYMBOL},
        {ECC200_SIZES_ALL, 1, ECC200_STATUS_NO_SYMBOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sizes " + std::to_string(c.sizes) + ", exact " + std::to_string(c.exact));
        ecc200_options options = optionsWith(1);
        options.sizes = c.sizes;
        options.exact = c.exact;
        options.strategies = 0;
        ecc200_result* raw = nullptr;
        EXPECT_EQ(ecc200_read_image(&view.image, &options, &raw), c.status);
        OwnedResult result(raw);
        ASSERT_NE(result, nullptr);
        if (c.status == ECC200_STATUS_DECODED) {
            ASSERT_EQ(result->symbol_count, 1);
            EXPECT_EQ(dataOf(result->symbols[0]), "DMRE 8x48");
            EXPECT_EQ(result->symbols[0].rows, 8);
            EXPECT_EQ(result->symbols[0].columns, 48);
        }
    }
}

}  // namespace
}  // namespace ecc200::readertest
