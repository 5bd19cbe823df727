// Two symbols in one 640 x 480 picture: the driver reports the first that
// decodes in search order, and only that one.
//
// The search order of a 640 x 480 picture: the grid side is 1023, centred
// with offsets x - 192 and y - 272, so the first level is the cross through
// the cell centre (319, 239): row 239 from x = 0 rightwards to 318, then from
// x = 639 leftwards to 320; then column 319 from y = 0 (the bottom row)
// upwards to 238, then from y = 479 downwards to 240. At the second level
// (step 511) the cell centres are x = 63 and 575, y = -17 and 495: the
// horizontal arms lie outside the picture and only the vertical ones remain,
// visited cell row by cell row from the bottom: x = 63 (y = 238 down to 0),
// x = 575 (the same), then x = 63 (y = 240 up to 479) and x = 575.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

struct TwoSymbolCase {
    const char* name;
    Vec2 first;   // centre of the symbol the search reaches first
    Vec2 second;  // centre of the other one
    const char* reason;
};

const TwoSymbolCase kCases[] = {
    {"both on the middle row", {120, 239}, {520, 239},
     "the left half of the middle row is scanned before the right half"},
    {"middle row against middle column", {520, 239}, {319, 100},
     "the whole middle row comes before the middle column"},
    {"both on the middle column", {319, 100}, {319, 380},
     "the lower half of the middle column is scanned before the upper half"},
    {"off the first cross", {575, 120}, {63, 360},
     "at the second level the lower row of cells (both columns) comes before the upper one"},
};

TEST(TwoSymbols, TheFirstInSearchOrderIsReported) {
    E2E_REQUIRE_ZINT();
    ModuleMatrix firstMatrix, secondMatrix;
    const std::string firstText = "FIRST 1111";
    const std::string secondText = "second 2222";
    ASSERT_TRUE(testing::zintEncode(firstText, {"--vers=4"}, firstMatrix));
    ASSERT_TRUE(testing::zintEncode(secondText, {"--vers=4"}, secondMatrix));
    RenderOptions picture;
    picture.pictureWidth = 640;
    picture.pictureHeight = 480;
    RateTally rate{"two symbols"};
    for (const TwoSymbolCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.reason);
        testing::SymbolInPicture first{&firstMatrix, {}};
        first.options.moduleSize = 5;  // 80 pixels a side
        first.options.hasCenter = true;
        first.options.center = c.first;
        testing::SymbolInPicture second{&secondMatrix, first.options};
        second.options.center = c.second;

        // Each alone decodes, so the choice between them is the search order's.
        for (const testing::SymbolInPicture* alone : {&first, &second}) {
            const testing::RenderedPicture one = testing::renderSymbols({*alone}, picture);
            OwnedImage image(one.image);
            ASSERT_TRUE(image);
            const DecodeOutcome outcome = decodeBmpFile(writePicture(*image, "alone.bmp"), 128);
            EXPECT_EQ(outcome.message, alone == &first ? firstText : secondText);
        }
        // Together, in either drawing order, the first one is reported.
        for (bool swap : {false, true}) {
            const testing::RenderedPicture both =
                swap ? testing::renderSymbols({second, first}, picture) : testing::renderSymbols({first, second}, picture);
            OwnedImage image(both.image);
            ASSERT_TRUE(image);
            const std::string path = writePicture(*image, "both.bmp");
            for (int threshold : {128, 0}) {
                const DecodeOutcome outcome = decodeBmpFile(path, threshold);
                ASSERT_EQ(outcome.result, 1);
                EXPECT_TRUE(outcome.message == firstText || outcome.message == secondText)
                    << "neither symbol: " << shown(outcome.message);
                EXPECT_EQ(outcome.message, firstText) << "threshold " << threshold;
                EXPECT_TRUE(outcome.tailUntouched);
                rate.add(outcome.message == firstText);
            }
        }
    }
}

}  // namespace
}  // namespace ecc200::e2e
