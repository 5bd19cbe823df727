// gradeSymbol end to end on rendered pictures: clean symbols of every kind
// of size grade A, small modules and bad input are not measured, and each
// symbol of a picture is graded on its own.
#include "quality/symbol_quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/graded_symbol.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::GradedRendering;
using testing::RenderOptions;

struct SizeCase {
    const char* data;
    std::vector<std::string> args;
};

const SizeCase kSizes[] = {
    {"10x10", {"--vers=1"}},
    {"24x24 symbol", {"--vers=8"}},
    {"two blocks of 52x52", {"--vers=15"}},
    {"the largest square", {"--vers=24"}},
    {"8x18", {"--vers=25"}},
    {"16x48 rectangle", {"--vers=30"}},
    {"DMRE 8x48", {"--dmre", "--vers=31"}},
    {"DMRE 26x64 symbol", {"--dmre", "--vers=48"}},
};

void expectAllA(const SymbolQuality& q) {
    ASSERT_TRUE(q.measured) << q.reason;
    EXPECT_EQ(q.overallGrade, 4) << q.overallParameter;
    const std::vector<int> grades = testing::parameterGrades(q);
    for (size_t k = 0; k < grades.size(); ++k) EXPECT_EQ(grades[k], 4) << testing::kParameterNames[k];
    EXPECT_FALSE(q.limitation.empty());
    EXPECT_TRUE(q.marks.empty());
}

// Clean symbols at 6 pixels a module or more grade A, upright and turned,
// sharp and slightly blurred, by both methods.
TEST(SymbolGrading, CleanSymbolsGradeA) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct Look {
        double moduleSize;
        double rotation;
        double blur;
    };
    const Look looks[] = {{6.0, 0.0, 0.0}, {7.5, 17.0, 0.7}, {10.0, -95.0, 1.0}};
    for (const SizeCase& size : kSizes) {
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(size.data) + " at " + std::to_string(look.moduleSize) + " px, turned " +
                         std::to_string(look.rotation));
            RenderOptions o;
            o.moduleSize = look.moduleSize;
            o.rotationDegrees = look.rotation;
            o.blurSigma = look.blur;
            GradedRendering g;
            ASSERT_TRUE(testing::renderZintForGrading(size.data, size.args, o, g));
            const SymbolQuality q = gradeSymbol(g.input(), QualityMethod::iso15415);
            expectAllA(q);
            EXPECT_NEAR(q.moduleSize, look.moduleSize, 0.05 * look.moduleSize);
            EXPECT_NEAR(q.apertureDiameter, 0.8 * q.moduleSize, 1e-9);
            const SymbolQuality dpm = gradeSymbol(g.input(), QualityMethod::dpm29158);
            expectAllA(dpm);
            EXPECT_EQ(dpm.minimumReflectance.grade, 4);
            EXPECT_EQ(dpm.method, QualityMethod::dpm29158);
        }
    }
}

// A symbol printed light on a dark ground is graded like its dark-on-light
// twin, by both methods: the same grades, the same symbol contrast, its
// reflectances as the picture has them (the ground is the darkest), and a
// lowered contrast lowers symbol contrast alike in both polarities.
TEST(SymbolGrading, LightOnDarkGradesLikeDarkOnLight) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    for (const uint8_t grey : {uint8_t{0}, uint8_t{130}}) {
        SCOPED_TRACE("dark modules of grey " + std::to_string(grey));
        GradedRendering plain, inverted;
        RenderOptions o;
        o.moduleSize = 8.0;
        o.rotationDegrees = 11.0;
        o.foreground = testing::RgbColor{grey, grey, grey};
        ASSERT_TRUE(testing::renderZintForGrading("light on dark", {"--vers=8"}, o, plain));
        o.invert = true;
        ASSERT_TRUE(testing::renderZintForGrading("light on dark", {"--vers=8"}, o, inverted));
        for (const QualityMethod method : {QualityMethod::iso15415, QualityMethod::dpm29158}) {
            const SymbolQuality a = gradeSymbol(plain.input(), method);
            const SymbolQuality b = gradeSymbol(inverted.input(), method);
            ASSERT_TRUE(a.measured) << a.reason;
            ASSERT_TRUE(b.measured) << b.reason;
            EXPECT_EQ(testing::parameterGrades(b), testing::parameterGrades(a));
            EXPECT_EQ(b.overallGrade, a.overallGrade);
            if (method == QualityMethod::iso15415) {
                EXPECT_NEAR(b.symbolContrast.value, a.symbolContrast.value, 1.0);
                EXPECT_NEAR(b.reflectanceMax, a.reflectanceMax, 1.0);
                EXPECT_NEAR(b.reflectanceMin, a.reflectanceMin, 1.0);
            }
        }
        if (grey > 0) {
            EXPECT_LT(gradeSymbol(inverted.input(), QualityMethod::iso15415).symbolContrast.grade, 4);
        }
    }
}

// A symbol under perspective still has a regular grid: the projective fit
// takes the taper, so axial and grid non-uniformity stay A.
TEST(SymbolGrading, PerspectiveIsNotGridDamage) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    RenderOptions o;
    o.moduleSize = 8.0;
    o.cornerOffsets[testing::kTopRight] = Vec2{-14.0, -10.0};
    o.cornerOffsets[testing::kTopLeft] = Vec2{12.0, -6.0};
    o.blurSigma = 0.6;
    GradedRendering g;
    ASSERT_TRUE(testing::renderZintForGrading("perspective", {"--vers=10"}, o, g));
    const SymbolQuality q = gradeSymbol(g.input(), QualityMethod::iso15415);
    ASSERT_TRUE(q.measured) << q.reason;
    EXPECT_LT(q.gridNonuniformity.value, 0.1);
    EXPECT_EQ(q.gridNonuniformity.grade, 4);
    EXPECT_EQ(q.overallGrade, 4) << q.overallParameter;
}

// A symbol seen from the back (mirrored): its finder corner is where the
// renderer's bottom-right corner lies, and the corners given in the finder's
// order are all the grading needs; the same symbol upright grades the same.
TEST(SymbolGrading, MirroredSymbolGradesFromItsFinderCorners) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    RenderOptions o;
    o.moduleSize = 7.0;
    o.rotationDegrees = 21.0;
    o.blurSigma = 0.6;
    o.flippedModules = testing::codewordErrorCells(9, 4);
    GradedRendering upright;
    ASSERT_TRUE(testing::renderZintForGrading("seen from the back", {"--vers=10"}, o, upright));
    o.mirrored = true;
    GradedRendering mirrored;
    ASSERT_TRUE(testing::renderZintForGrading("seen from the back", {"--vers=10"}, o, mirrored));
    GradedSymbolInput in = mirrored.input();
    const Vec2* c = mirrored.rendered.corners;
    in.corners[0] = c[testing::kBottomRight];
    in.corners[1] = c[testing::kBottomLeft];
    in.corners[2] = c[testing::kTopLeft];
    in.corners[3] = c[testing::kTopRight];
    in.mirrored = true;
    const SymbolQuality q = gradeSymbol(in, QualityMethod::iso15415);
    const SymbolQuality reference = gradeSymbol(upright.input(), QualityMethod::iso15415);
    ASSERT_TRUE(q.measured) << q.reason;
    ASSERT_TRUE(reference.measured) << reference.reason;
    EXPECT_EQ(testing::parameterGrades(q), testing::parameterGrades(reference));
    EXPECT_NEAR(q.unusedErrorCorrection.value, 1.0 - 2.0 * 4 / 36.0, 1e-9);
    EXPECT_EQ(q.fixedPatternDamage.grade, 4);
    // Marks name the same modules in the symbol's own rows and columns.
    ASSERT_EQ(q.marks.size(), reference.marks.size());
    for (size_t k = 0; k < q.marks.size(); ++k) {
        EXPECT_EQ(q.marks[k].row, reference.marks[k].row);
        EXPECT_EQ(q.marks[k].col, reference.marks[k].col);
    }
}

// Corners given up to 0.6 module away from the symbol's (as a rough outline
// gives them): the outline measured from the symbol's edges takes their
// place, and the figures are those of the exact corners.
TEST(SymbolGrading, RoughCornersAreRefinedFromTheEdges) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    RenderOptions o;
    o.moduleSize = 6.0;
    o.rotationDegrees = 12.0;
    o.blurSigma = 0.8;
    o.noiseSigma = 6.0;
    GradedRendering g;
    ASSERT_TRUE(testing::renderZintForGrading("rough corners", {"--vers=10"}, o, g));
    const SymbolQuality exact = gradeSymbol(g.input(), QualityMethod::iso15415);
    ASSERT_TRUE(exact.measured) << exact.reason;
    for (double error : {0.3, 0.6}) {
        SCOPED_TRACE(error);
        GradedSymbolInput in = g.input();
        const double px = error * o.moduleSize;
        in.corners[0].x += px;
        in.corners[1].y -= px;
        in.corners[2].x -= 0.7 * px;
        in.corners[2].y += 0.5 * px;
        in.corners[3].y += px;
        const SymbolQuality q = gradeSymbol(in, QualityMethod::iso15415);
        ASSERT_TRUE(q.measured) << q.reason;
        EXPECT_EQ(testing::parameterGrades(q), testing::parameterGrades(exact));
        EXPECT_EQ(q.overallGrade, 4) << q.overallParameter;
        EXPECT_NEAR(q.gridNonuniformity.value, exact.gridNonuniformity.value, 0.03);
        EXPECT_NEAR(q.moduleSize, exact.moduleSize, 0.02);
    }
}

// Modules under 3 pixels give no grade; just above 3 they are measured.
TEST(SymbolGrading, ModulesUnderThreePixelsAreNotMeasured) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct Case {
        double moduleSize;
        bool measured;
    };
    for (const Case& c : {Case{1.5, false}, Case{2.9, false}, Case{3.2, true}, Case{4.0, true}}) {
        SCOPED_TRACE(c.moduleSize);
        RenderOptions o;
        o.moduleSize = c.moduleSize;
        GradedRendering g;
        ASSERT_TRUE(testing::renderZintForGrading("small modules", {"--vers=6"}, o, g));
        const SymbolQuality q = gradeSymbol(g.input(), QualityMethod::iso15415);
        EXPECT_EQ(q.measured, c.measured) << q.reason;
        if (!c.measured) {
            EXPECT_NE(q.reason.find("under 3"), std::string::npos) << q.reason;
            EXPECT_EQ(q.overallGrade, -1);
            EXPECT_EQ(q.modulation.grade, -1);
        }
    }
}

// Bad input answers measured = false with a reason, never a grade.
TEST(SymbolGrading, BadInputIsNotMeasured) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    RenderOptions o;
    o.moduleSize = 6.0;
    GradedRendering g;
    ASSERT_TRUE(testing::renderZintForGrading("bad input", {"--vers=4"}, o, g));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        void (*spoil)(GradedSymbolInput&, double);
    };
    const Case cases[] = {
        {"no picture", [](GradedSymbolInput& in, double) { in.picture = nullptr; }},
        {"unknown size", [](GradedSymbolInput& in, double) { in.sizeIdx = 48; }},
        {"another size", [](GradedSymbolInput& in, double) { in.sizeIdx = 2; }},
        {"no codewords", [](GradedSymbolInput& in, double) { in.codewords = nullptr; }},
        {"short codewords", [](GradedSymbolInput& in, double) { in.codewordCount -= 1; }},
        {"corner not a number", [](GradedSymbolInput& in, double n) { in.corners[2].x = n; }},
        {"collapsed outline", [](GradedSymbolInput& in, double) {
             for (Vec2& c : in.corners) c = in.corners[0];
         }},
        {"symbol outside the picture", [](GradedSymbolInput& in, double) {
             for (Vec2& c : in.corners) c.x += 5000.0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GradedSymbolInput in = g.input();
        c.spoil(in, nan);
        const SymbolQuality q = gradeSymbol(in, QualityMethod::iso15415);
        EXPECT_FALSE(q.measured);
        EXPECT_FALSE(q.reason.empty());
        EXPECT_EQ(q.overallGrade, -1);
    }
}

// Two symbols in one picture, one with half its solid column erased: each
// is graded on its own.
TEST(SymbolGrading, SymbolsOfOnePictureAreGradedEachOnItsOwn) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix left, right;
    ASSERT_TRUE(testing::zintEncode("left symbol", {"--vers=6"}, left));
    ASSERT_TRUE(testing::zintEncode("right symbol", {"--vers=6"}, right));
    std::vector<testing::SymbolInPicture> symbols(2);
    symbols[0].matrix = &left;
    symbols[0].options.moduleSize = 7.0;
    symbols[0].options.hasCenter = true;
    symbols[0].options.center = Vec2{100.0, 100.0};
    symbols[1].matrix = &right;
    symbols[1].options = symbols[0].options;
    symbols[1].options.center = Vec2{300.0, 110.0};
    symbols[1].options.rotationDegrees = 30.0;
    for (int row = 2; row < 12; ++row) symbols[1].options.flippedModules.push_back({row, 0});
    RenderOptions picture;
    picture.pictureWidth = 420;
    picture.pictureHeight = 220;
    testing::RenderedPicture rendered = testing::renderSymbols(symbols, picture);
    testing::OwnedImage image(rendered.image);
    ASSERT_NE(image, nullptr);
    const testing::ModuleMatrix* matrices[2] = {&left, &right};
    int fixedPatternGrade[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        int sizeIdx = -1;
        std::vector<uint8_t> codewords;
        ASSERT_TRUE(testing::codewordsOfMatrix(*matrices[k], sizeIdx, codewords));
        GradedSymbolInput in;
        in.picture = image.get();
        for (int c = 0; c < 4; ++c) in.corners[c] = rendered.symbols[k].corners[c];
        in.sizeIdx = sizeIdx;
        in.codewords = codewords.data();
        in.codewordCount = static_cast<int32_t>(codewords.size());
        const SymbolQuality q = gradeSymbol(in, QualityMethod::iso15415);
        ASSERT_TRUE(q.measured) << q.reason;
        fixedPatternGrade[k] = q.fixedPatternDamage.grade;
        EXPECT_EQ(q.modulation.grade, 4);
    }
    EXPECT_EQ(fixedPatternGrade[0], 4);
    EXPECT_EQ(fixedPatternGrade[1], 0);
}

}  // namespace
}  // namespace ecc200
