#include "decode/size_detection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "decode/symbol_size.h"
#include "geometry/mat3.h"
#include "image/color_sampling.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

struct Rgb {
    uint8_t b, g, r;
};

// Module states of one symbol, row 0 the solid finder row, column 0 the solid
// finder column, following the finder, timing and alignment pattern rules:
// each data region has a solid line below and left of it and an alternating
// line (on at even symbol indices) above and right of it.
struct Symbol {
    int rows = 0, cols = 0;
    std::vector<uint8_t> on;  // rows * cols
    bool at(int r, int c) const { return on[static_cast<size_t>(r) * cols + c] != 0; }
    void set(int r, int c, bool v) { on[static_cast<size_t>(r) * cols + c] = v ? 1 : 0; }
};

Symbol patternSymbol(int sizeIdx, unsigned seed) {
    Symbol s;
    s.rows = symbolAttribute(attrSymbolRows, sizeIdx);
    s.cols = symbolAttribute(attrSymbolCols, sizeIdx);
    const int rr = symbolAttribute(attrRegionRows, sizeIdx);
    const int rk = symbolAttribute(attrRegionCols, sizeIdx);
    s.on.assign(static_cast<size_t>(s.rows) * s.cols, 0);
    std::mt19937 random(seed);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            const int lr = r % (rr + 2);
            const int lc = c % (rk + 2);
            bool v;
            if (lr == 0 || lc == 0) v = true;
            else if (lr == rr + 1) v = c % 2 == 0;
            else if (lc == rk + 1) v = r % 2 == 0;
            else v = (random() & 1) != 0;
            s.set(r, c, v);
        }
    }
    return s;
}

// An axis-aligned picture of the symbol, `module` pixels a module, with a quiet
// zone of `quiet` modules, and the region whose fit square is the symbol.
struct Picture {
    PixelImage* image = nullptr;
    SymbolRegion region{};
    ~Picture() { destroyPixelImage(image); }
};

void paint(PixelImage& image, int x, int y, Rgb c) {
    const int32_t n = pixelIndex(image, x, y);
    ASSERT_GE(n, 0);
    uint8_t* p = image.pixels + static_cast<size_t>(n) * 3;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

void drawSymbol(Picture& pic, const Symbol& s, int module, int quiet, Rgb onColour, Rgb offColour,
                const std::function<Rgb(int x, int y, Rgb)>& shade = nullptr) {
    const int width = (s.cols + 2 * quiet) * module;
    const int height = (s.rows + 2 * quiet) * module;
    pic.image = createPixelImage(width, height);
    ASSERT_NE(pic.image, nullptr);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int c = x / module - quiet;
            const int r = y / module - quiet;
            const bool inside = r >= 0 && r < s.rows && c >= 0 && c < s.cols;
            Rgb colour = inside && s.at(r, c) ? onColour : offColour;
            if (shade) colour = shade(x, y, colour);
            paint(*pic.image, x, y, colour);
        }
    }
    pic.region = SymbolRegion{};
    pic.region.status = 1;
    pic.region.sizeIdx = -7;  // shows whether detection wrote the size
    Mat3& m = pic.region.fit2raw;
    m = Mat3{{{double(s.cols * module), 0, 0},
              {0, double(s.rows * module), 0},
              {double(quiet * module), double(quiet * module), 1}}};
}

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

TEST(SizeDetection, IdealTenByTenBlackOnWhite) {
    Picture pic;
    drawSymbol(pic, patternSymbol(0, 1), 4, 2, kBlack, kWhite);
    ASSERT_EQ(detectSymbolSize(*pic.image, pic.region), 1);
    const SymbolRegion& r = pic.region;
    EXPECT_EQ(r.sizeIdx, 0);
    EXPECT_EQ(r.symbolRows, 10);
    EXPECT_EQ(r.symbolCols, 10);
    EXPECT_NEAR(r.onColor, 255.0 * std::sqrt(3.0), 1e-9);
    EXPECT_EQ(r.offColor, 0.0);
    // The axis starts at the off colour (white) and points at the on colour.
    EXPECT_NEAR(r.colorAxis.origin.x, 255.0, 1e-9);
    EXPECT_NEAR(r.colorAxis.direction.x, -1 / std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(r.colorAxis.direction.z, -1 / std::sqrt(3.0), 1e-12);

    struct Line {
        int col, row, direction, expected;
    };
    const Line lines[] = {
        {0, 9, lineAlongRow, 9},  {9, 0, lineAlongColumn, 9}, {0, 0, lineAlongRow, 0},
        {0, 0, lineAlongColumn, 0}, {0, -1, lineAlongRow, 0}, {-1, 0, lineAlongColumn, 0},
        {0, 10, lineAlongRow, 0}, {10, 0, lineAlongColumn, 0}, {0, 1, lineAlongRow, -1},
    };
    const Symbol s = patternSymbol(0, 1);
    for (const Line& l : lines) {
        int expected = l.expected;
        if (expected < 0) {  // a data row: count its changes from the symbol itself
            expected = 0;
            bool state = true;
            for (int c = 1; c < 10; ++c)
                if (s.at(l.row, c) != state) {
                    state = s.at(l.row, c);
                    ++expected;
                }
        }
        EXPECT_EQ(countTransitions(*pic.image, r, l.col, l.row, l.direction), expected)
            << l.col << "," << l.row << " dir " << l.direction;
    }
}

// Every size, square and rectangular, in a few colour pairs, both polarities.
TEST(SizeDetection, PicksEverySize) {
    struct Colours {
        Rgb on, off;
    };
    const Colours pairs[] = {{kBlack, kWhite}, {kWhite, kBlack}, {{200, 40, 10}, {20, 220, 240}}};
    for (int sizeIdx = 0; sizeIdx < kSymbolSizeCount; ++sizeIdx) {
        for (const Colours& c : pairs) {
            Picture pic;
            drawSymbol(pic, patternSymbol(sizeIdx, 100 + sizeIdx), 3, 2, c.on, c.off);
            ASSERT_EQ(detectSymbolSize(*pic.image, pic.region), 1) << "size " << sizeIdx;
            EXPECT_EQ(pic.region.sizeIdx, sizeIdx);
            EXPECT_EQ(pic.region.symbolRows, symbolAttribute(attrSymbolRows, sizeIdx));
            EXPECT_EQ(pic.region.symbolCols, symbolAttribute(attrSymbolCols, sizeIdx));
            EXPECT_GE(pic.region.onColor, 20.0);
            // The axis runs from the off colour to the on colour.
            ColorVec on{double(c.on.b), double(c.on.g), double(c.on.r)};
            ColorVec off{double(c.off.b), double(c.off.g), double(c.off.r)};
            EXPECT_NEAR(colorAxisProject(pic.region.colorAxis, off), 0.0, 1e-6);
            EXPECT_NEAR(colorAxisProject(pic.region.colorAxis, on), pic.region.onColor, 1e-6);
        }
    }
}

TEST(SizeDetection, ContrastRuleAtTwenty) {
    struct Case {
        Rgb on, off;
        int expected;
    };
    const Case cases[] = {
        {{100, 100, 100}, {120, 100, 100}, 1},  // exactly 20 qualifies
        {{100, 100, 100}, {119, 106, 100}, 0},  // about 19.92
        {{120, 120, 120}, {131, 131, 131}, 0},  // about 19.05
        {{120, 120, 120}, {132, 132, 132}, 1},  // about 20.78
    };
    for (const Case& c : cases) {
        Picture pic;
        drawSymbol(pic, patternSymbol(3, 9), 4, 2, c.on, c.off);
        EXPECT_EQ(detectSymbolSize(*pic.image, pic.region), c.expected) << int(c.off.b);
        if (c.expected == 1) {
            EXPECT_EQ(pic.region.sizeIdx, 3);
        } else {
            EXPECT_EQ(pic.region.sizeIdx, -7);  // nothing written when no size qualifies
            EXPECT_EQ(pic.region.onColor, 0.0);
        }
    }
}

// Damage to one line at a time: up to two changes more or fewer than the line
// should show pass, three fail.
TEST(SizeDetection, TransitionChecks) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> edits;  // row, col, on
        int expected;
    };
    // 16x16 symbol (size 3): the top timing row is row 15, the right column 15.
    const Case cases[] = {
        {"clean", {}, 1},
        {"timing row -2", {{15, 3, 1}}, 1},
        {"timing row -3", {{15, 3, 1}, {15, 15, 1}}, 0},
        {"timing row -4", {{15, 3, 1}, {15, 7, 1}}, 0},
        {"timing column -2", {{5, 15, 1}}, 1},
        {"timing column -3", {{5, 15, 1}, {15, 15, 1}}, 0},
        {"finder row 2", {{0, 6, 0}}, 1},
        {"finder row 3", {{0, 6, 0}, {0, 15, 0}}, 0},
        {"finder row 4", {{0, 4, 0}, {0, 8, 0}}, 0},
        {"finder column 3", {{6, 0, 0}, {15, 0, 0}}, 0},
        {"quiet below 2", {{-1, 6, 1}}, 1},
        {"quiet below 4", {{-1, 4, 1}, {-1, 8, 1}}, 0},
        {"quiet left 4", {{4, -1, 1}, {8, -1, 1}}, 0},
        {"quiet above 4", {{16, 4, 1}, {16, 8, 1}}, 0},
        {"quiet right 4", {{4, 16, 1}, {8, 16, 1}}, 0},
        {"quiet right 3", {{4, 16, 1}, {15, 16, 1}}, 0},
    };
    for (const Case& c : cases) {
        // Draw the symbol with a quiet zone of two modules held in a larger matrix.
        Symbol inner = patternSymbol(3, 5);
        Symbol s;
        s.rows = inner.rows + 4;
        s.cols = inner.cols + 4;
        s.on.assign(static_cast<size_t>(s.rows) * s.cols, 0);
        for (int r = 0; r < inner.rows; ++r)
            for (int c2 = 0; c2 < inner.cols; ++c2) s.set(r + 2, c2 + 2, inner.at(r, c2));
        for (const auto& e : c.edits) s.set(e[0] + 2, e[1] + 2, e[2] != 0);
        Picture pic;
        drawSymbol(pic, s, 4, 0, kBlack, kWhite);
        // The fit square covers the inner 16x16 modules.
        pic.region.fit2raw = Mat3{{{16.0 * 4, 0, 0}, {0, 16.0 * 4, 0}, {8, 8, 1}}};
        EXPECT_EQ(detectSymbolSize(*pic.image, pic.region), c.expected) << c.what;
        EXPECT_EQ(pic.region.sizeIdx, 3) << c.what;  // the size is chosen before the checks
    }
}

// A grey picture with a dot at every timing module centre of each of the given sizes
// (rows, columns) over the fit square at (x0, y0), width x height pixels: black at even
// indices, white at odd ones. Sizes whose module sides are whole even pixel counts get their
// centres on whole pixels.
struct TimingDots {
    int rows, cols;
};

PixelImage* timingDotsPicture(int pictureWidth, int pictureHeight, int x0, int y0, int width,
                              int height, const std::vector<TimingDots>& sizes) {
    PixelImage* image = createPixelImage(pictureWidth, pictureHeight);
    if (image == nullptr) return nullptr;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) paint(*image, x, y, Rgb{128, 128, 128});
    for (const TimingDots& size : sizes) {
        const int colStep = width / size.cols;
        const int rowStep = height / size.rows;
        for (int k = 0; k < size.cols; ++k)  // top row
            paint(*image, x0 + colStep * k + colStep / 2, y0 + height - rowStep / 2, k % 2 == 0 ? kBlack : kWhite);
        for (int k = 0; k < size.rows; ++k)  // right column
            paint(*image, x0 + width - colStep / 2, y0 + rowStep * k + rowStep / 2, k % 2 == 0 ? kBlack : kWhite);
    }
    return image;
}

// Dots at exactly the timing module centres of two sizes, 10x10 and 20x20, on a
// grey picture: both reach the same contrast and the smaller index wins.
TEST(SizeDetection, EqualContrastKeepsTheSmallerSize) {
    // Fit (u, v) lies at picture (40 + 400 u, 40 + 400 v).
    PixelImage* image = timingDotsPicture(480, 480, 40, 40, 400, 400, {{10, 10}, {20, 20}});
    ASSERT_NE(image, nullptr);
    SymbolRegion region{};
    region.fit2raw = Mat3{{{400, 0, 0}, {0, 400, 0}, {40, 40, 1}}};
    EXPECT_EQ(detectSymbolSize(*image, region), 1);
    EXPECT_EQ(region.sizeIdx, 0);
    EXPECT_NEAR(region.onColor, 255.0 * std::sqrt(3.0), 1e-9);
    destroyPixelImage(image);
}

// The DMRE sizes are tried only when their family is asked for; a family left out is
// skipped, and the thirty sizes alone never answer a DMRE size.
TEST(SizeDetection, FamiliesSelectTheSizesTried) {
    for (int sizeIdx = 0; sizeIdx < kAllSymbolSizeCount; ++sizeIdx) {
        Picture pic;
        drawSymbol(pic, patternSymbol(sizeIdx, 300 + sizeIdx), 3, 2, kBlack, kWhite);
        const SymbolRegion fresh = pic.region;
        const uint32_t own = symbolSizeFamily(sizeIdx);
        for (uint32_t families : {kAllSizeFamilies, own, kAllSizeFamilies & ~own, kExactSizeFamilies, 0u}) {
            SCOPED_TRACE("size " + std::to_string(sizeIdx) + " families " + std::to_string(families));
            pic.region = fresh;
            const int found = detectSymbolSize(*pic.image, pic.region, families);
            if ((families & own) != 0) {
                ASSERT_EQ(found, 1);
                EXPECT_EQ(pic.region.sizeIdx, sizeIdx);
            } else if (pic.region.sizeIdx != -7) {
                // Another size may win the contrast; it belongs to the families asked for.
                EXPECT_NE(symbolSizeFamily(pic.region.sizeIdx) & families, 0u);
            }
        }
        // The default is the thirty sizes.
        pic.region = fresh;
        const int byDefault = detectSymbolSize(*pic.image, pic.region);
        SymbolRegion exact = fresh;
        EXPECT_EQ(detectSymbolSize(*pic.image, exact, kExactSizeFamilies), byDefault);
        EXPECT_EQ(exact.sizeIdx, pic.region.sizeIdx);
    }
}

// A least module width leaves out the sizes whose modules would be narrower
// along the region's sides: each size drawn at two pixels a module is still
// found with a least width of one or two pixels, and none of more columns or
// rows than the sides allow is chosen with a least width of three.
TEST(SizeDetection, LeastModuleWidthLeavesOutTheFinerSizes) {
    for (int sizeIdx = 0; sizeIdx < kSymbolSizeCount; ++sizeIdx) {
        SCOPED_TRACE("size " + std::to_string(sizeIdx));
        Picture pic;
        drawSymbol(pic, patternSymbol(sizeIdx, 500 + sizeIdx), 2, 2, kBlack, kWhite);
        const SymbolRegion fresh = pic.region;
        for (double least : {0.0, 1.0, 2.0}) {
            pic.region = fresh;
            ASSERT_EQ(detectSymbolSize(*pic.image, pic.region, kExactSizeFamilies, least), 1) << least;
            EXPECT_EQ(pic.region.sizeIdx, sizeIdx);
        }
        pic.region = fresh;
        const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
        const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
        if (detectSymbolSize(*pic.image, pic.region, kExactSizeFamilies, 3.0) == 1) {
            EXPECT_NE(pic.region.sizeIdx, sizeIdx);
            EXPECT_LE(pic.region.symbolCols * 3, cols * 2);
            EXPECT_LE(pic.region.symbolRows * 3, rows * 2);
        }
    }
}

// Dots at the timing module centres of 8x32 and of the DMRE size 8x64, which share their
// right column: both reach the same contrast, and the ISO/IEC 16022 size, earlier in the
// table, wins; without it the DMRE size is chosen.
TEST(SizeDetection, EqualContrastPrefersTheThirtySizesOverDmre) {
    // Fit (u, v) lies at picture (40 + 640 u, 20 + 80 v).
    PixelImage* image = timingDotsPicture(720, 120, 40, 20, 640, 80, {{8, 32}, {8, 64}});
    ASSERT_NE(image, nullptr);
    SymbolRegion region{};
    region.fit2raw = Mat3{{{640, 0, 0}, {0, 80, 0}, {40, 20, 1}}};
    SymbolRegion all = region;
    detectSymbolSize(*image, all, kAllSizeFamilies);
    EXPECT_EQ(all.sizeIdx, 25);
    EXPECT_NEAR(all.onColor, 255.0 * std::sqrt(3.0), 1e-9);
    SymbolRegion dmre = region;
    detectSymbolSize(*image, dmre, sizeFamilyDmre);
    EXPECT_EQ(dmre.sizeIdx, 31);
    EXPECT_NEAR(dmre.onColor, 255.0 * std::sqrt(3.0), 1e-9);
    destroyPixelImage(image);
}

// A checkerboard has timing-like edges everywhere, but its finder edges alternate too.
TEST(SizeDetection, CheckerboardFailsTheFinderChecks) {
    Symbol s;
    s.rows = s.cols = 10;
    s.on.resize(100);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) s.set(r, c, (r + c) % 2 == 0);
    Picture pic;
    drawSymbol(pic, s, 4, 2, kBlack, kWhite);
    EXPECT_EQ(detectSymbolSize(*pic.image, pic.region), 0);
    EXPECT_EQ(pic.region.sizeIdx, 0);
    // Here the axis points at the light squares; the finder row starts "on"
    // at a dark square, so its first rise is not counted: 8 of 9 changes.
    EXPECT_EQ(countTransitions(*pic.image, pic.region, 0, 0, lineAlongRow), 8);
}

// zint's symbols of all thirty sizes, slightly rotated, over the region whose
// fit square is the rendered outline.
TEST(SizeDetection, PicksEveryZintSize) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    for (int version = 1; version <= 30; ++version) {
        testing::ModuleMatrix matrix;
        std::string error;
        ASSERT_TRUE(testing::zintEncode("1", {"--vers=" + std::to_string(version)}, matrix, &error)) << error;
        testing::RenderOptions options;
        options.moduleSize = version <= 20 ? 4 : 3;
        options.rotationDegrees = (version % 5) * 3.0 - 6.0;
        options.invert = version % 7 == 0;
        testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(rendered.image);
        ASSERT_NE(image, nullptr);
        SymbolRegion region{};
        // The renderer's matrix acts on column vectors; the region's on row vectors.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) region.fit2raw.m[r][c] = rendered.fitToPicture[c][r];
        ASSERT_EQ(detectSymbolSize(*image, region), 1) << matrix.rows << "x" << matrix.cols;
        EXPECT_EQ(region.symbolRows, matrix.rows);
        EXPECT_EQ(region.symbolCols, matrix.cols);
        EXPECT_EQ(symbolAttribute(attrSymbolRows, region.sizeIdx), matrix.rows);
        EXPECT_EQ(symbolAttribute(attrSymbolCols, region.sizeIdx), matrix.cols);
        EXPECT_GE(region.onColor, 20.0);
        // The finder colour projects to the contrast, the light one (or the
        // dark one of an inverted symbol) to 0.
        const ColorVec dark{0, 0, 0}, light{255, 255, 255};
        const ColorVec& finder = options.invert ? light : dark;
        const ColorVec& other = options.invert ? dark : light;
        EXPECT_NEAR(colorAxisProject(region.colorAxis, finder), region.onColor, 1.0);
        EXPECT_NEAR(colorAxisProject(region.colorAxis, other), 0.0, 1.0);
        EXPECT_NEAR(colorLength(region.colorAxis.direction), 1.0, 1e-12);
    }
}

// Projections along a line step by exactly the threshold: no change counted.
TEST(SizeDetection, StepOfExactlyTheThresholdIsNoTransition) {
    struct Case {
        std::vector<int> levels;  // first byte of each module along row 0
        int expected;
    };
    // Contrast 50 gives a threshold of 0.3 * 50 = 15.
    const Case cases[] = {
        {{90, 75, 60, 45, 30, 15, 30, 45, 60, 75}, 0},  // on: drops of 15 never switch off
        {{90, 74, 60, 45, 30, 15, 30, 45, 60, 75}, 1},  // a drop of 16 does; rises of 15 don't switch back
        {{90, 74, 90, 45, 30, 15, 30, 45, 60, 75}, 3},
        {{90, 90, 90, 90, 90, 90, 90, 90, 90, 90}, 0},
    };
    for (const Case& c : cases) {
        PixelImage* image = createPixelImage(40, 40);
        ASSERT_NE(image, nullptr);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                paint(*image, x, y, Rgb{uint8_t(y < 4 ? c.levels[x / 4] : 0), 0, 0});
        SymbolRegion region{};
        region.fit2raw = Mat3{{{40, 0, 0}, {0, 40, 0}, {0, 0, 1}}};
        region.sizeIdx = 0;
        region.symbolRows = region.symbolCols = 10;
        region.colorAxis.origin = ColorVec{0, 0, 0};
        region.colorAxis.direction = ColorVec{1, 0, 0};
        region.onColor = 50.0;
        region.offColor = 0.0;
        EXPECT_EQ(countTransitions(*image, region, 0, 0, lineAlongRow), c.expected) << c.levels[1];
        destroyPixelImage(image);
    }
}

// A symbol whose finder sides touch the picture border: the quiet-zone lines
// left of and below it lie outside the picture and read the border pixels.
TEST(SizeDetection, FinderSidesOnThePictureBorder) {
    const Symbol s = patternSymbol(1, 3);
    Picture pic;
    pic.image = createPixelImage(12 * 4 + 8, 12 * 4 + 8);
    ASSERT_NE(pic.image, nullptr);
    for (int y = 0; y < pic.image->height; ++y)
        for (int x = 0; x < pic.image->width; ++x) {
            const int c = x / 4, r = y / 4;
            paint(*pic.image, x, y, r < 12 && c < 12 && s.at(r, c) ? kBlack : kWhite);
        }
    pic.region.fit2raw = Mat3{{{48, 0, 0}, {0, 48, 0}, {0, 0, 1}}};
    EXPECT_EQ(detectSymbolSize(*pic.image, pic.region), 1);
    EXPECT_EQ(pic.region.sizeIdx, 1);
}

// A fit square whose transform sends some module centres to infinity: those
// centres read the same defined colour as a point far outside the picture.
TEST(SizeDetection, CentreThatDoesNotMapIsSampledAsFarOutside) {
    PixelImage* image = createPixelImage(20, 20);
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) paint(*image, x, y, Rgb{uint8_t(x * 10), uint8_t(y * 10), 7});
    SymbolRegion region{};
    // w = 1 - 4x: zero at fit x = 0.25, the centre of column 2 of a 10-column size.
    region.fit2raw = Mat3{{{20, 0, -4}, {0, 20, 0}, {0, 0, 1}}};
    Vec2 probe;
    ASSERT_EQ(mat3ApplyPoint(probe, Vec2{0.25, 0.55}, region.fit2raw), 0);
    ColorVec colour{-1, -1, -1};
    sampleModuleColor(colour, *image, region, 5, 2, 0);
    ColorVec far;
    sampleColorBilinear(far, *image, kMat3FailedCoordinate, kMat3FailedCoordinate);
    EXPECT_EQ(colour.x, far.x);
    EXPECT_EQ(colour.y, far.y);
    EXPECT_EQ(colour.z, far.z);
    // Far outside means the nearest pixel inside, here the top-right corner.
    EXPECT_EQ(colour.x, 190.0);
    EXPECT_EQ(colour.y, 190.0);
    destroyPixelImage(image);
}

}  // namespace
}  // namespace ecc200
