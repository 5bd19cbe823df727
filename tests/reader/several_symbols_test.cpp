// Several symbols in one picture through ecc200_read_image: every one
// reported once, in reading order, each at the corners the renderer drew.
#include <gtest/gtest.h>

#include <set>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

// Checks that a picture holding four symbols comes back from ecc200_read_image complete, without
// repeats and with corners where they were drawn. A fixed table gives the text, place and rotation
// of each symbol; renderFour draws them into one picture, which each test takes into an
// OwnedImage, converts to a pixel view and reads. Matrix i, drawn symbol i and table row i belong
// together, while results arrive in reading order and are matched by text.
struct Placed {
    const char* text;
    Vec2 centre;  // renderer coordinates: y upward
    double rotationDegrees;
};

// A 2 x 2 arrangement in a 640 x 480 picture, given in an order that is
// neither the search's nor the reading order; the reading order is
// "top left", "top right", "bottom left", "bottom right".
const Placed kFour[] = {
    {"bottom right", {480, 120}, 0},
    {"top left", {160, 360}, 0},
    {"bottom left", {160, 120}, 12},
    {"top right", {480, 360}, -20},
};

// Filled in the order of kFour, so one index serves the matrices, the drawn symbols and the table.
// The caller takes over the picture's raw image pointer.
struct FourSymbols {
    std::vector<ModuleMatrix> matrices;
    testing::RenderedPicture picture;
};

FourSymbols renderFour(double moduleSize) {
    FourSymbols four;
    for (const Placed& p : kFour) four.matrices.push_back(encoded(p.text, {"--square"}));
    std::vector<testing::SymbolInPicture> symbols;
    // Encoding has to finish before this loop: each SymbolInPicture keeps a pointer into the
    // matrices vector, and a later push_back could reallocate it and leave the pointers dangling.
    for (size_t i = 0; i < four.matrices.size(); ++i) {
        testing::SymbolInPicture s{&four.matrices[i], {}};
        s.options.moduleSize = moduleSize;
        s.options.hasCenter = true;
        s.options.center = kFour[i].centre;
        s.options.rotationDegrees = kFour[i].rotationDegrees;
        symbols.push_back(s);
    }
    RenderOptions picture;
    picture.pictureWidth = 640;
    picture.pictureHeight = 480;
    four.picture = testing::renderSymbols(symbols, picture);
    return four;
}

TEST(SeveralSymbols, FourSymbolsGiveFourResultsInReadingOrder) {
    READER_REQUIRE_ZINT();
    FourSymbols four = renderFour(5.0);
    OwnedImage image(four.picture.image);
    ASSERT_TRUE(image);
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    for (int threads : {1, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        // A limit of 0 asks for every symbol; the order must be the same for both thread counts.
        ecc200_options options = optionsWith(0);
        options.threads = threads;
        ecc200_result* raw = nullptr;
        const int status = ecc200_read_image(&view.image, &options, &raw);
        // Owned before the assertions, since a failing ASSERT returns at once and would leave the
        // raw result unfreed.
        OwnedResult result(raw);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(status, ECC200_STATUS_DECODED);
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(dataOf(result.get()),
                  (std::vector<std::string>{"top left", "top right", "bottom left", "bottom right"}));
    }
}

TEST(SeveralSymbols, CornersLieWithinAModuleOfTheDrawnCorners) {
    READER_REQUIRE_ZINT();
    const double moduleSize = 5.0;
    FourSymbols four = renderFour(moduleSize);
    OwnedImage image(four.picture.image);
    ASSERT_TRUE(image);
    const PixelView view = viewOf(*image, ECC200_RGB24, 0);
    ecc200_options options = optionsWith(0);
    ecc200_result* raw = nullptr;
    ecc200_read_image(&view.image, &options, &raw);
    OwnedResult result(raw);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->symbol_count, 4);
    for (int i = 0; i < result->symbol_count; ++i) {
        const ecc200_symbol& s = result->symbols[i];
        // The text finds the table row: result 0, "top left", matches row 1. An index of 4 means
        // no match and must stop the test before it is used on the drawn symbols.
        size_t drawn = 0;
        while (drawn < 4 && dataOf(s) != kFour[drawn].text) ++drawn;
        ASSERT_LT(drawn, 4u) << dataOf(s);
        const testing::RenderedSymbol& expected = four.picture.symbols[drawn];
        EXPECT_EQ(s.rows, expected.rows);
        EXPECT_EQ(s.columns, expected.cols);
        EXPECT_EQ(s.strategy, 0u);
        EXPECT_EQ(s.mirrored, 0);
        for (int c = 0; c < 4; ++c) {
            // The renderer counts y upward and the result downward: with a height of 480, y = 360
            // becomes 480 - 0.5 - 360 = 119.5, while x only gains 0.5.
            const ecc200_point want = resultPoint(expected.corners[kResultCornerOrder[c]], image->height);
            EXPECT_LT(distance(s.corners[c], want), moduleSize)
                << dataOf(s) << " corner " << c << ": (" << s.corners[c].x << ", " << s.corners[c].y
                << ") against (" << want.x << ", " << want.y << ")";
        }
    }
}

TEST(SeveralSymbols, MaxSymbolsStopsTheSearchAndOneSymbolIsReportedOnce) {
    READER_REQUIRE_ZINT();
    FourSymbols four = renderFour(5.0);
    OwnedImage image(four.picture.image);
    ASSERT_TRUE(image);
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    // With four symbols present, the count must equal each limit exactly, and the set, which drops
    // duplicates, must keep the same size. Which symbols are found is left open.
    for (int maxSymbols : {1, 2, 3}) {
        const ecc200_options options = optionsWith(maxSymbols);
        const std::vector<std::string> data = readViewData(view.image, &options);
        EXPECT_EQ(data.size(), static_cast<size_t>(maxSymbols));
        EXPECT_EQ(std::set<std::string>(data.begin(), data.end()).size(), data.size());
    }

    // One large symbol, many seeds on it: still one result when every symbol is asked for.
    const ModuleMatrix big = encoded("only one symbol here, with modules large enough for many seeds");
    RenderOptions one;
    one.moduleSize = 9.0;
    one.rotationDegrees = 7.0;
    const PixelView singleView = renderedView(big, one);
    const ecc200_options options = optionsWith(0);
    EXPECT_EQ(readViewData(singleView.image, &options),
              std::vector<std::string>{"only one symbol here, with modules large enough for many seeds"});
}

}  // namespace
}  // namespace ecc200::readertest
