// The sparse search's look at a first side (reader/first_side_check.h): the
// outer edges of a symbol's finder bars pass it, drawn plain, tinted, dotted
// and turned; the edges that a checkerboard, a table and a page of letters
// offer fail it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reader/first_side_check.h"
#include "support/encoded_symbol.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::RenderedSymbol;
using testing::RenderOptions;

struct SymbolCase {
    const char* name;
    const char* version;  // zint --vers
    void (*setup)(RenderOptions& options);
};

const SymbolCase kSymbols[] = {
    {"plain 4 px modules", "6", [](RenderOptions& o) { o.moduleSize = 4.0; }},
    {"3 px modules turned 30 degrees", "10",
     [](RenderOptions& o) {
         o.moduleSize = 3.0;
         o.rotationDegrees = 30.0;
     }},
    {"red on green of one grey level", "3",
     [](RenderOptions& o) {
         o.moduleSize = 5.0;
         o.foreground = {170, 40, 40};
         o.background = {40, 108, 40};
     }},
    {"light modules on a dark ground", "1",
     [](RenderOptions& o) {
         o.moduleSize = 6.0;
         o.invert = true;
     }},
    {"dots of 0.7 module, blurred and noisy", "8",
     [](RenderOptions& o) {
         o.moduleSize = 7.0;
         o.dotDiameter = 0.7;
         o.blurSigma = 0.8;
         o.noiseSigma = 6.0;
     }},
};

// The line along a solid side as the first side finds it: on the pixels
// just inside or just outside the outer edge, from either end.
TEST(FirstSideCheck, TheFinderBarsOfSymbolsPass) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    for (const SymbolCase& c : kSymbols) {
        RenderOptions options;
        RenderedSymbol symbol;
        ASSERT_TRUE(testing::renderEncoded("1234", c.version, c.setup, options, symbol)) << c.name;
        testing::OwnedImage owner(symbol.image);
        ASSERT_NE(symbol.image, nullptr) << c.name;
        const PixelImage& picture = *symbol.image;
        // The solid column runs along fit u = 0, the solid row along v = 0;
        // a shift of half a pixel either way across the edge.
        for (double shift : {-0.5, 0.0, 0.5}) {
            const double du = shift / (options.moduleSize * symbol.cols);
            const double dv = shift / (options.moduleSize * symbol.rows);
            const Vec2 column[2] = {testing::symbolPoint(symbol, du, 0.0), testing::symbolPoint(symbol, du, 1.0)};
            const Vec2 row[2] = {testing::symbolPoint(symbol, 0.0, dv), testing::symbolPoint(symbol, 1.0, dv)};
            EXPECT_TRUE(sideLooksSolid(picture, column[0], column[1])) << c.name << ", column, shift " << shift;
            EXPECT_TRUE(sideLooksSolid(picture, column[1], column[0])) << c.name << ", column back, shift " << shift;
            EXPECT_TRUE(sideLooksSolid(picture, row[0], row[1])) << c.name << ", row, shift " << shift;
        }
        // A side that the trails found short of the corner passes as well.
        EXPECT_TRUE(sideLooksSolid(picture, testing::symbolPoint(symbol, 0.0, 0.3),
                                   testing::symbolPoint(symbol, 0.0, 0.8)))
            << c.name << ", part of the column";
    }
}

// A white picture for drawing clutter into, y upward as the locator counts.
struct Canvas {
    testing::OwnedImage owner;
    PixelImage& picture;
    Canvas(int width, int height) : owner(createPixelImage(width, height)), picture(*owner.get()) {
        std::memset(picture.pixels, 255, static_cast<size_t>(width) * height * 3);
    }
    void dark(int x, int y) { std::memset(picture.pixels + static_cast<size_t>(pixelIndex(picture, x, y)) * 3, 0, 3); }
};

struct ClutterCase {
    const char* name;
    void (*draw)(Canvas& canvas);
    Vec2 a;
    Vec2 b;
};

// 12-pixel squares from (0, 0); square (i, j) is dark when i + j is even.
void drawCheckerboard(Canvas& c) {
    for (int y = 0; y < c.picture.height; ++y)
        for (int x = 0; x < c.picture.width; ++x)
            if ((x / 12 + y / 12) % 2 == 0) c.dark(x, y);
}

// A table: columns of 1 pixel, rows of 2, 30 pixels apart.
void drawTable(Canvas& c) {
    for (int y = 0; y < c.picture.height; ++y)
        for (int x = 0; x < c.picture.width; ++x)
            if (x % 30 == 0 || y % 30 < 2) c.dark(x, y);
}

// Letters of 2-pixel strokes: an "L" and an "E" beside it.
void drawLetters(Canvas& c) {
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 22; ++x) c.dark(x, y);
    for (int x = 20; x < 44; ++x)
        for (int y = 20; y < 22; ++y) c.dark(x, y);
    for (int y = 20; y < 60; ++y)
        for (int x = 60; x < 62; ++x) c.dark(x, y);
    for (int bar : {20, 39, 58})
        for (int x = 60; x < 82; ++x)
            for (int y = bar; y < bar + 2; ++y) c.dark(x, y);
}

// The sides lie on whole pixels, as the trails' pixels put them: on either
// pixel next to the edge.
const ClutterCase kClutter[] = {
    // Along the line between two rows of squares, through four corners and
    // through one.
    {"checkerboard, across its corners", drawCheckerboard, {6.0, 35.0}, {54.0, 35.0}},
    {"checkerboard, across its corners, above", drawCheckerboard, {6.0, 36.0}, {54.0, 36.0}},
    {"checkerboard, through one corner", drawCheckerboard, {30.0, 36.0}, {47.0, 36.0}},
    {"table, on a 1 px column line", drawTable, {30.0, 5.0}, {30.0, 55.0}},
    {"table, beside a 1 px column line", drawTable, {31.0, 5.0}, {31.0, 55.0}},
    {"table, on a 2 px row line", drawTable, {5.0, 31.0}, {55.0, 31.0}},
    {"letter L, on its stem", drawLetters, {21.0, 23.0}, {21.0, 59.0}},
    {"letter E, on its stem", drawLetters, {60.0, 20.0}, {60.0, 59.0}},
    {"letter E, on its middle bar", drawLetters, {62.0, 40.0}, {81.0, 40.0}},
};

TEST(FirstSideCheck, SidesOfCheckerboardsTablesAndLettersFail) {
    for (const ClutterCase& c : kClutter) {
        Canvas canvas(100, 100);
        c.draw(canvas);
        EXPECT_FALSE(sideLooksSolid(canvas.picture, c.a, c.b)) << c.name;
        EXPECT_FALSE(sideLooksSolid(canvas.picture, c.b, c.a)) << c.name << ", from its other end";
    }
}

// A bar of 6 pixels, as wide as a finder bar of 6-pixel modules, passes on
// the same pictures: the checks above fail for the clutter, not for the
// canvas.
TEST(FirstSideCheck, AWideBarOnTheSameCanvasPasses) {
    Canvas canvas(100, 100);
    for (int y = 10; y < 90; ++y)
        for (int x = 40; x < 46; ++x) canvas.dark(x, y);
    for (double x : {39.0, 40.0, 45.0, 46.0})
        EXPECT_TRUE(sideLooksSolid(canvas.picture, Vec2{x, 12.0}, Vec2{x, 88.0})) << "x " << x;
}

// Where the picture leaves too few points to look at, the side passes: the
// stages after it decide.
TEST(FirstSideCheck, ASideMostlyOutsideThePicturePasses) {
    Canvas canvas(40, 40);
    drawTable(canvas);
    EXPECT_TRUE(sideLooksSolid(canvas.picture, Vec2{30.0, 5.0}, Vec2{30.0, 120.0}));
    EXPECT_FALSE(sideLooksSolid(canvas.picture, Vec2{30.0, 5.0}, Vec2{30.0, 38.0}));
}

}  // namespace
}  // namespace ecc200
