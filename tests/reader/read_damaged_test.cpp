// Through ecc200_read_image: what the damaged reading must not read (what it
// reads is among the strategy cases of read_strategies_test.cpp).
#include <gtest/gtest.h>

#include "reader_test_support.h"
#include "support/clutter_picture.h"

namespace ecc200::readertest {
namespace {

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
