// The crops that a search of a reduced copy plans, read at full resolution:
// small symbols on a picture large enough to be searched at half its size,
// whose modules the halving makes too fine, are read at the fast and
// balanced efforts from their crops, whose 96 x 96 pixels or fewer are read
// at the effort itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

struct SmallSymbolCase {
    const char* version;  // zint --vers
    double moduleSize;
    double rotation;
};

// 10x10 to 18x18 of modules the halving leaves at 1.25 to 1.75 pixels,
// upright, turned a quarter and in between: sides of 30 to 48 pixels, crops
// of 96 x 96 pixels or fewer.
const SmallSymbolCase kCases[] = {
    {"1", 3.0, 0.0},  {"1", 3.0, 90.0}, {"1", 3.5, 30.0}, {"2", 3.0, 90.0},  {"2", 3.5, 0.0},
    {"3", 3.0, 90.0}, {"4", 3.0, 0.0},  {"3", 2.5, 30.0}, {"3", 2.5, 90.0}, {"5", 2.5, 0.0},
};

TEST(ReducedSearchCrops, SmallSymbolsOnALargePictureAreReadFromTheirCrops) {
    READER_REQUIRE_ZINT();
    for (const SmallSymbolCase& c : kCases) {
        const std::string text = std::string("C") + c.version;
        SCOPED_TRACE(text + ", module " + std::to_string(c.moduleSize) + ", turned " + std::to_string(c.rotation));
        const ModuleMatrix matrix = encoded(text, {std::string("--vers=") + c.version});
        RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.rotationDegrees = c.rotation;
        options.pictureWidth = 1700;
        options.pictureHeight = 1500;
        options.hasCenter = true;
        options.center = Vec2{1130.0, 610.0};
        testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        const PixelView view = viewOf(*image, ECC200_BGR24, 0);
        for (int effort : {ECC200_EFFORT_FAST, ECC200_EFFORT_BALANCED}) {
            SCOPED_TRACE("effort " + std::to_string(effort));
            ecc200_options read = optionsWith(1);
            read.effort = effort;
            ecc200_result* raw = nullptr;
            EXPECT_EQ(ecc200_read_image(&view.image, &read, &raw), ECC200_STATUS_DECODED);
            OwnedResult result(raw);
            ASSERT_TRUE(result);
            EXPECT_EQ(dataOf(result.get()), std::vector<std::string>{text});
            // Read in a crop at full resolution, not by the reduced copy's search.
            if (result->symbol_count == 1) {
                EXPECT_EQ(result->symbols[0].strategy, ECC200_FOUND_SPARSE);
            }
        }
    }
}

}  // namespace
}  // namespace ecc200::readertest
