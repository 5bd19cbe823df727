#include "support/symbol_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/owned_image.h"
#include "support/zint_symbol.h"

namespace ecc200::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A 10 x 10 symbol as zint dumps it, so that these tests need no zint.
ModuleMatrix fixtureSymbol() {
    // Three hex digits hold 12 bits for 10 modules, so the last two bits of each row are padding.
    // The top row AA 8 is 1010 1010 10 plus 00, which is dark in the even columns and light in
    // column 9. FF C gives the ten dark modules of the solid bottom row.
    ModuleMatrix m;
    parseZintDump("AA 8\nDB 4\n81 8\n92 4\n99 8\nB0 C\nE6 8\nAC 4\n82 8\nFF C\n", m);
    return m;
}

double greyAt(const PixelImage& image, int x, int y) {
    uint8_t bgr[3] = {0, 0, 0};
    // The value -1 lies below every real grey, so a caller can tell a position that could not be
    // read from a black pixel.
    if (!readPixel(image, x, y, bgr)) return -1.0;
    return (bgr[0] + bgr[1] + bgr[2]) / 3.0;
}

double greyAt(const PixelImage& image, const Vec2& p) {
    // Rounds to the nearest pixel centre, with halves going away from zero: a module covering
    // pixels 12 to 17 has its centre at 14.5 and is sampled at pixel 15.
    return greyAt(image, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// Every module centre of the picture shows the module's colour.
void expectModulesAt(const RenderedSymbol& s, const ModuleMatrix& m, const std::string& label) {
    int wrong = 0;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            const double grey = greyAt(*s.image, moduleCenter(s, r, c));
            // Greys from 64 to 192 count as wrong for either colour, so a sample on a half-covered
            // edge pixel does not pass. The test for grey >= 0 keeps an unreadable position,
            // reported as -1, from passing as dark.
            const bool ok = m.at(r, c) ? (grey >= 0 && grey < 64) : grey > 192;
            // The counter goes up for each wrong module, but only the first five get a message of
            // their own. The total is checked after the loops, so a completely wrong picture does
            // not flood the log.
            if (!ok && ++wrong <= 5) ADD_FAILURE() << label << ": module " << r << "," << c << " grey " << grey;
        }
    }
    EXPECT_EQ(wrong, 0) << label;
}

// The parameter t is not clamped: a negative t gives a point beyond a on the side away from b,
// which the corner check uses to step outside the symbol.
Vec2 lerp(const Vec2& a, const Vec2& b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// The corner modules identify the corners from the picture itself: the three
// finder corners are dark, the top-right corner module is light.
void expectCornerModules(const RenderedSymbol& s, const std::string& label) {
    // The light entry belongs to corner 2, the top right. It is what tells the four corners apart,
    // so a symbol drawn with a wrong turn puts the light module at another index and fails.
    const bool dark[4] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        // Half a module along the diagonal towards the opposite corner.
        const Vec2 inside = lerp(s.corners[i], s.corners[(i + 2) % 4], 0.5 / s.cols);
        // For the upright 10 x 10 symbol at 6 px the step is 0.05 of the diagonal from 11.5 to
        // 71.5, which gives 14.5, the centre of the corner module.
        const double grey = greyAt(*s.image, inside);
        if (dark[i]) {
            EXPECT_LT(grey, 64) << label << " corner " << i;
        } else {
            EXPECT_GT(grey, 192) << label << " corner " << i;
        }
        // Half a module outside the corner is background.
        const Vec2 outside = lerp(s.corners[i], s.corners[(i + 2) % 4], -0.5 / s.cols);
        EXPECT_GT(greyAt(*s.image, outside), 192) << label << " outside corner " << i;
    }
}

// With a whole number of pixels per module and no rotation, module edges fall exactly between
// pixels. No pixel is mixed, so the colours can be compared for equality instead of against
// thresholds.
TEST(SymbolRenderer, UprightSymbolLandsOnTheModuleGrid) {
    const ModuleMatrix m = fixtureSymbol();
    // fixtureSymbol does not look at the parser's result, so this catches a dump that was not read
    // as ten rows.
    ASSERT_EQ(m.rows, 10);
    RenderOptions o;
    o.moduleSize = 6;
    o.quietZone = 2;
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage owner(s.image);
    ASSERT_NE(s.image, nullptr);
    // Quiet zone of 12 px on each side of 60 px of modules.
    EXPECT_EQ(s.image->width, 84);
    EXPECT_EQ(s.image->height, 84);
    // The first symbol pixel is 12 and its left edge lies half a pixel before its centre, hence
    // 11.5. Sixty pixels further on, the far edge is at 71.5.
    const Vec2 expected[4] = {{11.5, 11.5}, {71.5, 11.5}, {71.5, 71.5}, {11.5, 71.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.corners[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(s.corners[i].y, expected[i].y, 1e-9) << i;
    }
    // Every pixel of the symbol is exactly its module's colour: module
    // (row, col) covers x in 12 + 6 col .. 17 + 6 col and y counted from the
    // bottom, so matrix row 0 is at the top.
    for (int y = 0; y < 84; ++y) {
        for (int x = 0; x < 84; ++x) {
            const int col = (x - 12) / 6, rowFromBottom = (y - 12) / 6;
            // Integer division rounds towards zero, so x from 7 to 11 also gives column 0. The
            // explicit tests against 12 keep those quiet zone pixels out of the symbol.
            const bool inside = x >= 12 && y >= 12 && col < 10 && rowFromBottom < 10;
            const bool dark = inside && m.at(9 - rowFromBottom, col);
            ASSERT_EQ(greyAt(*s.image, x, y), dark ? 0.0 : 255.0) << x << "," << y;
        }
    }
    expectModulesAt(s, m, "upright");
}

TEST(SymbolRenderer, RotationsAndPerspectiveKeepModulesAndCorners) {
    const ModuleMatrix m = fixtureSymbol();
    struct Case {
        const char* label;
        double degrees;
        Vec2 offsets[4];
    };
    // Offsets are in picture pixels and are added after the rotation. In the trapezoid they move
    // the bottom corners apart and the top corners together, so the 80 px square gets a bottom
    // side of 92 px and a top side of 68 px.
    const Case cases[] = {
        {"0 deg", 0, {}},
        {"30 deg", 30, {}},
        {"90 deg", 90, {}},
        {"200 deg", 200, {}},
        {"-45 deg", -45, {}},
        {"trapezoid", 0, {{-6, 0}, {6, 0}, {-6, 0}, {6, 0}}},
        {"perspective at 120 deg", 120, {{4, -3}, {-5, 2}, {7, 6}, {-3, -4}}},
    };
    for (const Case& c : cases) {
        RenderOptions o;
        o.moduleSize = 8;
        o.rotationDegrees = c.degrees;
        for (int i = 0; i < 4; ++i) o.cornerOffsets[i] = c.offsets[i];
        o.pictureWidth = 200;
        o.pictureHeight = 180;
        o.hasCenter = true;
        o.center = {90, 95};
        RenderedSymbol s = renderSymbol(m, o);
        OwnedImage owner(s.image);
        ASSERT_NE(s.image, nullptr) << c.label;
        // Corners: the rotated square about the centre plus the offsets.
        const double a = c.degrees * kPi / 180.0;
        // Ten modules of 8 px make a side of 80 px, so the corners lie 40 px from the centre along
        // each axis before the turn.
        const double local[4][2] = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
        for (int i = 0; i < 4; ++i) {
            const double x = 90 + std::cos(a) * local[i][0] - std::sin(a) * local[i][1] + c.offsets[i].x;
            const double y = 95 + std::sin(a) * local[i][0] + std::cos(a) * local[i][1] + c.offsets[i].y;
            EXPECT_NEAR(s.corners[i].x, x, 1e-9) << c.label << " corner " << i;
            EXPECT_NEAR(s.corners[i].y, y, 1e-9) << c.label << " corner " << i;
            // The fit square's corners map onto them.
            const double fit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Fit coordinates run from 0 to 1 across the whole symbol, with the second one growing
            // upwards. This ties the mapping used for module centres to the reported corners,
            // which were compared with independently computed values just above.
            const Vec2 p = symbolPoint(s, fit[i][0], fit[i][1]);
            EXPECT_NEAR(p.x, x, 1e-6) << c.label;
            EXPECT_NEAR(p.y, y, 1e-6) << c.label;
        }
        expectCornerModules(s, c.label);
        expectModulesAt(s, m, c.label);
    }
}

// Positive angles turn counterclockwise with y upwards: a corner at (-30, -30) from the centre
// goes to (30, -30), which is the bottom right.
TEST(SymbolRenderer, QuarterTurnPutsTheFinderCornerBottomRight) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.rotationDegrees = 90;
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage owner(s.image);
    ASSERT_NE(s.image, nullptr);
    // The middle of the picture is half of width - 1 because the pixel centres run from 0 to width
    // - 1.
    const double cx = 0.5 * (s.image->width - 1), cy = 0.5 * (s.image->height - 1);
    EXPECT_GT(s.corners[kBottomLeft].x, cx);
    EXPECT_LT(s.corners[kBottomLeft].y, cy);
    EXPECT_GT(s.corners[kBottomRight].y, cy);  // the solid row now runs upwards
    EXPECT_LT(s.corners[kTopLeft].x, cx);      // the solid column runs to the left
    expectCornerModules(s, "quarter turn");
}

TEST(SymbolRenderer, ProjectiveMappingKeepsDiagonalsCrossingAtTheFitCentre) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.moduleSize = 7;
    o.cornerOffsets[kTopLeft] = {10, -8};
    o.cornerOffsets[kTopRight] = {-12, -6};
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage owner(s.image);
    ASSERT_NE(s.image, nullptr);
    // A projective map sends the square's centre to where the picture
    // quadrilateral's diagonals cross.
    const Vec2* q = s.corners;
    const double d1x = q[2].x - q[0].x, d1y = q[2].y - q[0].y;
    const double d2x = q[3].x - q[1].x, d2y = q[3].y - q[1].y;
    // Solves q0 + t d1 = q1 + s d2 for t by taking the cross product with d2, which removes s.
    // Measured from the bottom left corner, the quadrilateral is (0, 0), (70, 0), (58, 64), (10,
    // 62), so t = 4340 / 7436 = 0.584 and the crossing is near (33.9, 37.4). A bilinear mapping
    // would give the mean of the corners, (34.5, 31.5), and fail here.
    const double t = ((q[1].x - q[0].x) * d2y - (q[1].y - q[0].y) * d2x) / (d1x * d2y - d1y * d2x);
    const Vec2 centre = symbolPoint(s, 0.5, 0.5);
    EXPECT_NEAR(centre.x, q[0].x + t * d1x, 1e-9);
    EXPECT_NEAR(centre.y, q[0].y + t * d1y, 1e-9);
    // The auto-fit still leaves the quiet zone free.
    for (int x = 0; x < s.image->width; ++x) {
        EXPECT_EQ(greyAt(*s.image, x, 0), 255.0);
        EXPECT_EQ(greyAt(*s.image, x, s.image->height - 1), 255.0);
    }
    expectModulesAt(s, m, "top tilted back");
}

TEST(SymbolRenderer, FractionalModuleSizeAndRectangles) {
    if (!zintAvailable()) GTEST_SKIP() << kZintMissingMessage;
    ModuleMatrix m;
    std::string error;
    ASSERT_TRUE(zintEncode("Hello from ecc200", {"--vers=27"}, m, &error)) << error;
    ASSERT_EQ(m.rows, 12);
    ASSERT_EQ(m.cols, 26);
    for (double size : {3.0, 3.5, 4.25, 10.0}) {
        for (double degrees : {0.0, 17.0}) {
            RenderOptions o;
            o.moduleSize = size;
            o.rotationDegrees = degrees;
            RenderedSymbol s = renderSymbol(m, o);
            OwnedImage owner(s.image);
            ASSERT_NE(s.image, nullptr);
            const std::string label = "size " + std::to_string(size) + " at " + std::to_string(degrees);
            // Rotation does not change lengths, so the same expected sides hold at both angles. At
            // 4.25 px per module they are 110.5 px and 51 px.
            EXPECT_NEAR(std::hypot(s.corners[1].x - s.corners[0].x, s.corners[1].y - s.corners[0].y), 26 * size, 1e-9);
            EXPECT_NEAR(std::hypot(s.corners[3].x - s.corners[0].x, s.corners[3].y - s.corners[0].y), 12 * size, 1e-9);
            // The corner check steps along the diagonal by half a module in the column direction,
            // which is only 0.5 * 12 / 26 = 0.23 module in the row direction. At 3 px per module
            // that is about 0.7 px from the edge, so rounding to a pixel could hit a mixed one.
            if (size >= 4) expectCornerModules(s, label);
            // At 3 px a module centre can fall on a mixed pixel once rotated.
            if (degrees == 0.0 || size >= 4) expectModulesAt(s, m, label);
        }
    }
}

// All three channels differ in both colours, so any swapped pair of channels changes at least one
// of the expected values.
TEST(SymbolRenderer, ColoursAreStoredBlueGreenRedAndInvertSwapsThem) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.supersampling = 1;
    o.foreground = {200, 10, 30};   // red, green, blue
    o.background = {20, 240, 100};
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage owner(s.image);
    ASSERT_NE(s.image, nullptr);
    o.invert = true;
    RenderedSymbol inv = renderSymbol(m, o);
    OwnedImage invOwner(inv.image);
    ASSERT_NE(inv.image, nullptr);
    uint8_t px[3] = {0, 0, 0};
    // Row 9, column 0 is where the solid row and the solid column meet, so it is dark and shows
    // the foreground colour, or the background colour once inverted.
    const Vec2 finder = moduleCenter(s, 9, 0);
    ASSERT_TRUE(readPixel(*s.image, int(std::lround(finder.x)), int(std::lround(finder.y)), px));
    EXPECT_EQ(px[0], 30);
    EXPECT_EQ(px[1], 10);
    EXPECT_EQ(px[2], 200);
    ASSERT_TRUE(readPixel(*inv.image, int(std::lround(finder.x)), int(std::lround(finder.y)), px));
    EXPECT_EQ(px[0], 100);
    EXPECT_EQ(px[1], 240);
    EXPECT_EQ(px[2], 20);
    ASSERT_TRUE(readPixel(*inv.image, 0, 0, px));  // surroundings
    EXPECT_EQ(px[2], 200);
}

TEST(SymbolRenderer, InversionMirrorsGreyLevelsIncludingEdges) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.rotationDegrees = 23;
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage owner(s.image);
    o.invert = true;
    RenderedSymbol inv = renderSymbol(m, o);
    OwnedImage invOwner(inv.image);
    ASSERT_NE(s.image, nullptr);
    ASSERT_NE(inv.image, nullptr);
    ASSERT_EQ(s.image->width, inv.image->width);
    int mixed = 0;
    for (int y = 0; y < s.image->height; ++y) {
        for (int x = 0; x < s.image->width; ++x) {
            const double a = greyAt(*s.image, x, y), b = greyAt(*inv.image, x, y);
            // An edge pixel with grey g should become 255 - g. Each picture stores whole numbers
            // of its own, so the sum may be off by one from rounding.
            ASSERT_NEAR(a + b, 255.0, 1.0) << x << "," << y;
            if (a > 0 && a < 255) ++mixed;
        }
    }
    EXPECT_GT(mixed, 100);  // the rotated edges are anti-aliased
}

TEST(SymbolRenderer, ListedAndRandomDamageFlipsModules) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.flippedModules = {{0, 0}, {4, 5}, {4, 5}, {99, 1}};  // duplicate and outside are ignored
    o.randomFlips = 6;
    o.seed = 7;
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage owner(s.image);
    ASSERT_NE(s.image, nullptr);
    // Two distinct listed modules inside the matrix plus six random ones make eight. The listed
    // ones come first in their given order, so the random ones are entries 2 to 7.
    ASSERT_EQ(s.flipped.size(), 8u);
    EXPECT_EQ(s.flipped[0].row, 0);
    EXPECT_EQ(s.flipped[1].row, 4);
    ModuleMatrix damaged = m;
    // The new value is taken from the undamaged matrix, so a module listed twice would still be
    // changed just once. The count of eight differences below therefore proves that no entry
    // repeats.
    for (const ModuleCell& c : s.flipped) damaged.set(c.row, c.col, !m.at(c.row, c.col));
    int differing = 0;
    for (size_t i = 0; i < m.dark.size(); ++i) differing += m.dark[i] != damaged.dark[i];
    EXPECT_EQ(differing, 8);  // all distinct
    expectModulesAt(s, damaged, "damaged");

    RenderedSymbol again = renderSymbol(m, o);
    OwnedImage againOwner(again.image);
    ASSERT_EQ(again.flipped.size(), 8u);
    o.seed = 8;
    RenderedSymbol other = renderSymbol(m, o);
    OwnedImage otherOwner(other.image);
    ASSERT_EQ(other.flipped.size(), 8u);
    bool sameAsFirst = true, sameAsOther = true;
    // Starts at 2 because the listed modules are the same for any seed and say nothing about the
    // random choice.
    for (size_t i = 2; i < 8; ++i) {
        sameAsFirst &= again.flipped[i].row == s.flipped[i].row && again.flipped[i].col == s.flipped[i].col;
        sameAsOther &= other.flipped[i].row == s.flipped[i].row && other.flipped[i].col == s.flipped[i].col;
    }
    EXPECT_TRUE(sameAsFirst);
    EXPECT_FALSE(sameAsOther);
}

TEST(SymbolRenderer, NoiseHasTheAskedSpreadAndFollowsTheSeed) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.pictureWidth = 300;
    o.pictureHeight = 200;
    o.hasCenter = true;
    o.center = {50, 100};
    // Mid-grey lies more than ten sigmas from both 0 and 255, so cutting values off at the ends of
    // the byte range cannot noticeably shrink the measured spread.
    o.background = {128, 128, 128};
    o.noiseSigma = 12;
    o.seed = 3;
    RenderedSymbol a = renderSymbol(m, o);
    RenderedSymbol b = renderSymbol(m, o);
    o.seed = 4;
    RenderedSymbol c = renderSymbol(m, o);
    OwnedImage oa(a.image), ob(b.image), oc(c.image);
    ASSERT_TRUE(a.image && b.image && c.image);
    const size_t bytes = size_t(300) * 200 * 3;
    EXPECT_TRUE(std::equal(a.image->pixels, a.image->pixels + bytes, b.image->pixels));
    EXPECT_FALSE(std::equal(a.image->pixels, a.image->pixels + bytes, c.image->pixels));
    // Statistics over the plain right half, every channel.
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int y = 0; y < 200; ++y) {
        // The symbol is centred at x = 50 and is 60 px wide at the default module size, so it ends
        // near x = 80 and the columns from 150 hold nothing but background and noise.
        for (int x = 150; x < 300; ++x) {
            uint8_t px[3] = {0, 0, 0};
            readPixel(*a.image, x, y, px);
            for (uint8_t v : px) {
                sum += v;
                sumSq += double(v) * v;
                ++n;
            }
        }
    }
    // The spread is the root of the mean square minus the squared mean. With 200 * 150 * 3 = 90000
    // values the chance error of both results is far below the tolerance of 0.5.
    const double mean = sum / n, sigma = std::sqrt(sumSq / n - mean * mean);
    EXPECT_NEAR(mean, 128, 0.5);
    EXPECT_NEAR(sigma, 12, 0.5);
}

TEST(SymbolRenderer, BlurSoftensEdgesAndKeepsFlatAreas) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.moduleSize = 10;
    RenderedSymbol sharp = renderSymbol(m, o);
    o.blurSigma = 2;
    RenderedSymbol soft = renderSymbol(m, o);
    OwnedImage os(sharp.image), ob(soft.image);
    ASSERT_TRUE(sharp.image && soft.image);
    // Across the solid column's left edge (x = 19.5) on the row of the
    // finder's corner module: a step becomes a ramp.
    const int y = 25;
    // The picture without blur confirms that the edge lies between pixels 19 and 20, so the greys
    // read next at the same two pixels are due to the blur alone.
    EXPECT_EQ(greyAt(*sharp.image, 19, y), 255.0);
    EXPECT_EQ(greyAt(*sharp.image, 20, y), 0.0);
    const double left = greyAt(*soft.image, 19, y), right = greyAt(*soft.image, 20, y);
    // The limits only ask for a ramp in the right direction. A Gaussian of sigma 2 would leave
    // about 60 percent of the background at pixel 19, near 153, and about 40 percent at pixel 20,
    // near 102.
    EXPECT_GT(left, 140);
    EXPECT_LT(left, 230);
    EXPECT_GT(right, 25);
    EXPECT_LT(right, 115);
    EXPECT_EQ(greyAt(*soft.image, 2, 2), 255.0);  // far from the symbol
}

TEST(SymbolRenderer, PlacesSymbolsInALargerPicture) {
    const ModuleMatrix m = fixtureSymbol();
    ModuleMatrix other;
    ASSERT_TRUE(parseZintDump("AA AA 8\nD9 B1 C\n86 78 8\n9D EE C\nA7 0C 0\n93 BE C\nE0 D5 0\nFF FF C\n", other));
    ASSERT_EQ(other.cols, 18);

    RenderOptions picture;
    picture.pictureWidth = 320;
    picture.pictureHeight = 240;
    picture.noiseSigma = 0;
    // Position, turn and module size belong to each symbol's own options, while the picture size
    // and noise come from the separate picture options. The entry points to the matrix, which has
    // to live until renderSymbols has run.
    SymbolInPicture first{&m, {}};
    first.options.hasCenter = true;
    first.options.center = {80, 160};
    first.options.moduleSize = 5;
    SymbolInPicture second{&other, {}};
    second.options.hasCenter = true;
    second.options.center = {220, 70};
    second.options.rotationDegrees = 180;
    second.options.moduleSize = 6;
    RenderedPicture both = renderSymbols({first, second}, picture);
    OwnedImage owner(both.image);
    ASSERT_NE(both.image, nullptr);
    ASSERT_EQ(both.symbols.size(), 2u);
    EXPECT_EQ(both.image->width, 320);
    EXPECT_EQ(both.image->height, 240);
    const Vec2 centers[2] = {{80, 160}, {220, 70}};
    const ModuleMatrix* matrices[2] = {&m, &other};
    for (int k = 0; k < 2; ++k) {
        RenderedSymbol s = both.symbols[k];
        // The picture belongs to the result as a whole and not to its symbols. The copy borrows
        // the pointer further down so that the helpers can read pixels, and it must not get an
        // OwnedImage of its own.
        EXPECT_EQ(s.image, nullptr);
        double cx = 0, cy = 0;
        for (const Vec2& c : s.corners) {
            // Without corner offsets the symbol is a rectangle, so the mean of its corners is its
            // centre.
            cx += c.x / 4;
            cy += c.y / 4;
        }
        EXPECT_NEAR(cx, centers[k].x, 1e-9);
        EXPECT_NEAR(cy, centers[k].y, 1e-9);
        s.image = both.image;
        expectCornerModules(s, "symbol " + std::to_string(k));
        expectModulesAt(s, *matrices[k], "symbol " + std::to_string(k));
    }
    // Upside down, the second symbol's finder corner is its top-right.
    EXPECT_GT(both.symbols[1].corners[kBottomLeft].x, 220);
    // The symbol has 18 columns and 8 rows of 6 px, so half its size is 54 by 24 px and the half
    // turn puts this corner at about (274, 94).
    EXPECT_GT(both.symbols[1].corners[kBottomLeft].y, 70);

    // Without a centre a symbol is centred in a picture of given size.
    RenderOptions centred;
    centred.pictureWidth = 101;
    centred.pictureHeight = 81;
    RenderedSymbol s = renderSymbol(m, centred);
    OwnedImage centredOwner(s.image);
    ASSERT_NE(s.image, nullptr);
    // The centre of a 101 x 81 picture is pixel (50, 40), and half of ten default modules is 30
    // px.
    EXPECT_NEAR(s.corners[kBottomLeft].x, 50 - 30, 1e-9);
    EXPECT_NEAR(s.corners[kTopRight].y, 40 + 30, 1e-9);
}

TEST(SymbolRenderer, MirroredSymbolShowsEachRowReversed) {
    const ModuleMatrix m = fixtureSymbol();
    // Sampling positions still count columns from the left of the picture, so the expected matrix
    // is reversed instead of the coordinates. The light corner module moves to the top left, which
    // is why the corner check is not used here.
    ModuleMatrix reversed = m;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) reversed.set(r, c, m.at(r, m.cols - 1 - c));
    RenderOptions o;
    o.moduleSize = 6;
    o.mirrored = true;
    const RenderedSymbol s = renderSymbol(m, o);
    OwnedImage image(s.image);
    ASSERT_TRUE(image);
    expectModulesAt(s, reversed, "mirrored");
}

// Drifting columns and rows: the reported boundaries move by at most the
// drift, the outline stays, and each drawn module sits between its boundaries.
TEST(SymbolRenderer, DriftMovesTheModuleBoundaries) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.moduleSize = 8;
    o.columnDrift = 0.7;
    o.rowDrift = 0.4;
    o.seed = 5;
    const RenderedSymbol s = renderSymbol(m, o);
    OwnedImage image(s.image);
    ASSERT_TRUE(image);
    // Ten modules have eleven boundaries, counted in modules from the left or from the bottom, so
    // boundary i would be at i without drift.
    ASSERT_EQ(s.columnEdges.size(), 11u);
    ASSERT_EQ(s.rowEdges.size(), 11u);
    double largestColumn = 0.0, largestRow = 0.0;
    for (int i = 0; i <= 10; ++i) {
        largestColumn = std::max(largestColumn, std::fabs(s.columnEdges[i] - i));
        largestRow = std::max(largestRow, std::fabs(s.rowEdges[i] - i));
        if (i > 0) {
            // Drift may squeeze a column but has to leave it at least 0.2 module wide, so
            // boundaries can neither meet nor change places.
            EXPECT_GE(s.columnEdges[i] - s.columnEdges[i - 1], 0.2 - 1e-9);
        }
    }
    // The largest shift has to equal the requested drift and not merely stay below it, so a
    // renderer that ignored the option would fail.
    EXPECT_NEAR(largestColumn, 0.7, 1e-9);
    EXPECT_NEAR(largestRow, 0.4, 1e-9);
    EXPECT_EQ(s.columnEdges.front(), 0.0);
    EXPECT_EQ(s.columnEdges.back(), 10.0);
    // The centre of each drifted module shows that module (matrix row 0 is
    // the top row, rows are counted upwards in fit coordinates).
    int wrong = 0;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            // The middle between two boundaries is in modules, and dividing by the number of
            // columns turns it into a fit coordinate: boundaries 3.5 and 4.1 give 3.8 / 10 = 0.38.
            const double u = 0.5 * (s.columnEdges[c] + s.columnEdges[c + 1]) / m.cols;
            const int fromBottom = m.rows - 1 - r;
            const double v = 0.5 * (s.rowEdges[fromBottom] + s.rowEdges[fromBottom + 1]) / m.rows;
            const double grey = greyAt(*s.image, symbolPoint(s, u, v));
            // The limits are wider than in expectModulesAt because a squeezed column can be as
            // narrow as 0.2 * 8 = 1.6 px, where even the pixel nearest its centre may take in some
            // of the neighbour's colour.
            if (m.at(r, c) ? grey > 96 : grey < 160) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Without drift the boundaries are the even grid.
    o.columnDrift = o.rowDrift = 0.0;
    const RenderedSymbol even = renderSymbol(m, o);
    OwnedImage evenImage(even.image);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(even.columnEdges[i], i);
}

// A refused request is reported by a null image. The cases cover bad sizes as well as outlines
// that are no longer a convex quadrilateral in the original turning direction.
TEST(SymbolRenderer, RefusesImpossibleRequests) {
    const ModuleMatrix m = fixtureSymbol();
    struct Case {
        const char* label;
        RenderOptions options;
    };
    std::vector<Case> cases(5);
    cases[0].label = "zero module size";
    cases[0].options.moduleSize = 0;
    cases[1].label = "only a width";
    cases[1].options.pictureWidth = 100;
    cases[2].label = "mirror image";
    // The default symbol is 60 px wide, so moving both right corners 120 px to the left puts them
    // 60 px beyond the left side and reverses the order in which the corners run round.
    cases[2].options.cornerOffsets[kBottomRight] = {-120, 0};
    cases[2].options.cornerOffsets[kTopRight] = {-120, 0};
    cases[3].label = "folded";
    // This moves the corner from (60, 60) to (10, 10), measured from the bottom left corner. That
    // is inside the triangle of the other three, so the outline is dented and no projective map of
    // a square fits it.
    cases[3].options.cornerOffsets[kTopRight] = {-50, -50};
    cases[4].label = "huge";
    // Ten modules of 5000 px give a side of 50000 px, or 2.5 billion pixels before any quiet zone.
    cases[4].options.moduleSize = 5000;
    for (const Case& c : cases) {
        RenderedSymbol s = renderSymbol(m, c.options);
        OwnedImage owner(s.image);
        EXPECT_EQ(s.image, nullptr) << c.label;
    }
    EXPECT_EQ(renderSymbol(ModuleMatrix(), RenderOptions()).image, nullptr);
}

TEST(SymbolRenderer, SymbolOutsideAGivenPictureLeavesItBlank) {
    const ModuleMatrix m = fixtureSymbol();
    // At -70 the 60 px symbol ends 40 px left of the picture. The coordinate 1e6 still fits a
    // 32-bit int while 1e15 does not, so the last value also covers positions that cannot be
    // converted to pixel numbers.
    for (double far : {-70.0, 1e6, 1e15}) {
        RenderOptions o;
        o.pictureWidth = 40;
        o.pictureHeight = 30;
        o.hasCenter = true;
        o.center = {far, 15};
        RenderedSymbol s = renderSymbol(m, o);
        OwnedImage owner(s.image);
        ASSERT_NE(s.image, nullptr) << far;
        for (int i = 0; i < 40 * 30 * 3; ++i) ASSERT_EQ(s.image->pixels[i], 255) << far;
    }
}

TEST(SymbolRenderer, DotsLeaveLightGapsBetweenDarkModules) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.moduleSize = 20;
    o.quietZone = 2;
    o.dotDiameter = 0.7;
    RenderedSymbol dots = renderSymbol(m, o);
    o.dotDiameter = 0.0;
    RenderedSymbol squares = renderSymbol(m, o);
    OwnedImage od(dots.image), os(squares.image);
    ASSERT_TRUE(dots.image && squares.image);
    expectModulesAt(dots, m, "dots");
    // The solid bottom row: between two dark modules, and near a module's
    // corner, the dots leave the light colour; squares do not.
    const int bottom = m.rows - 1;
    for (int c = 0; c + 1 < m.cols; ++c) {
        const Vec2 between = symbolPoint(dots, (c + 1.0) / m.cols, 0.5 / m.rows);
        EXPECT_GT(greyAt(*dots.image, between), 192) << "column " << c;
        EXPECT_LT(greyAt(*squares.image, between), 64) << "column " << c;
        const Vec2 nearCorner = symbolPoint(dots, (c + 0.1) / m.cols, 0.1 / m.rows);
        EXPECT_GT(greyAt(*dots.image, nearCorner), 192) << "column " << c;
        EXPECT_LT(greyAt(*dots.image, moduleCenter(dots, bottom, c)), 64) << "column " << c;
    }
}

TEST(SymbolRenderer, PictureBlurAndNoiseMatchTheRenderedOnes) {
    const ModuleMatrix m = fixtureSymbol();
    RenderOptions o;
    o.moduleSize = 7;
    o.rotationDegrees = 20;
    o.supersampling = 1;  // whole grey levels before the effects
    o.seed = 11;
    RenderedSymbol plain = renderSymbol(m, o);
    o.blurSigma = 1.5;
    RenderedSymbol blurred = renderSymbol(m, o);
    o.blurSigma = 0.0;
    o.noiseSigma = 20;
    RenderedSymbol noisy = renderSymbol(m, o);
    OwnedImage op(plain.image), ob(blurred.image), on(noisy.image);
    ASSERT_TRUE(plain.image && blurred.image && noisy.image);
    const size_t bytes = size_t(plain.image->width) * plain.image->height * 3;

    OwnedImage copy(createPixelImage(plain.image->width, plain.image->height));
    std::copy(plain.image->pixels, plain.image->pixels + bytes, copy->pixels);
    blurPicture(*copy, 1.5);
    int far = 0, changed = 0;
    for (size_t i = 0; i < bytes; ++i) {
        far += std::abs(int(copy->pixels[i]) - int(blurred.image->pixels[i])) > 0;
        changed += copy->pixels[i] != plain.image->pixels[i];
    }
    EXPECT_EQ(far, 0);
    EXPECT_GT(changed, 100);

    std::copy(plain.image->pixels, plain.image->pixels + bytes, copy->pixels);
    addPictureNoise(*copy, 20, 11);
    EXPECT_TRUE(std::equal(copy->pixels, copy->pixels + bytes, noisy.image->pixels));
    addPictureNoise(*copy, 20, 12);
    EXPECT_FALSE(std::equal(copy->pixels, copy->pixels + bytes, noisy.image->pixels));
}

}  // namespace
}  // namespace ecc200::testing
