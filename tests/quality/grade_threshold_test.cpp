// The grade thresholds checked at their boundaries through rendered
// values: a grey pair gives the symbol (or cell) contrast, a stretch factor
// the axial non-uniformity, a displaced column the grid non-uniformity, a
// count of wrong codewords the unused error correction, erased modules the
// fixed pattern damage, grown dark modules the print growth.
#include "quality/symbol_quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/graded_symbol.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::GradedRendering;
using testing::RenderOptions;

// A 24x24 symbol (one block: 24 check codewords, 12 correctable errors),
// 8 pixels a module.
class GradeThresholds : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
        ASSERT_TRUE(testing::zintEncode("Grade thresholds of a 24x24", {"--vers=8"}, matrix_));
        ASSERT_EQ(matrix_.rows, 24);
    }

    SymbolQuality grade(const RenderOptions& options, QualityMethod method = QualityMethod::iso15415) {
        GradedRendering g;
        EXPECT_TRUE(testing::renderForGrading(matrix_, options, g));
        if (g.image == nullptr) return SymbolQuality{};
        return gradeSymbol(g.input(), method);
    }

    static RenderOptions base() {
        RenderOptions o;
        o.moduleSize = 8.0;
        return o;
    }

    testing::ModuleMatrix matrix_;
};

struct Boundary {
    double threshold;
    int gradeAbove;  // the grade just on the better side
};

// Grey 255 for the light modules and a dark grey 1.5 % of reflectance each
// side of the threshold; grey g reads as g / 2.55 percent.
TEST_F(GradeThresholds, SymbolContrastFromAGreyPair) {
    for (const Boundary& b : {Boundary{70, 4}, Boundary{55, 3}, Boundary{40, 2}, Boundary{20, 1}}) {
        for (int side : {+1, -1}) {
            const int dark = static_cast<int>(std::lround(255.0 - (b.threshold + 1.5 * side) * 2.55));
            const double expected = (255 - dark) / 2.55;
            SCOPED_TRACE("dark grey " + std::to_string(dark));
            RenderOptions o = base();
            o.foreground = {uint8_t(dark), uint8_t(dark), uint8_t(dark)};
            const SymbolQuality q = grade(o);
            ASSERT_TRUE(q.measured) << q.reason;
            EXPECT_NEAR(q.symbolContrast.value, expected, 0.3);
            EXPECT_NEAR(q.reflectanceMax, 100.0, 0.3);
            EXPECT_NEAR(q.reflectanceMin, dark / 2.55, 0.3);
            EXPECT_NEAR(q.globalThreshold, 0.5 * (100.0 + dark / 2.55), 0.3);
            const int expectedGrade = side > 0 ? b.gradeAbove : b.gradeAbove - 1;
            EXPECT_EQ(q.symbolContrast.grade, expectedGrade);
            EXPECT_EQ(q.overallGrade, expectedGrade);
            if (expectedGrade < 4) {
                EXPECT_EQ(q.overallParameter, "symbol contrast");
            }
        }
    }
}

// Stretched along the solid row by s, the pitches differ by s: the axial
// non-uniformity is |s - 1| / ((s + 1) / 2).
TEST_F(GradeThresholds, AxialNonuniformityFromAStretch) {
    for (const Boundary& b : {Boundary{0.06, 4}, Boundary{0.08, 3}, Boundary{0.10, 2}, Boundary{0.12, 1}}) {
        for (int side : {-1, +1}) {
            const double wanted = b.threshold + 0.005 * side;
            const double factor = (2.0 + wanted) / (2.0 - wanted);
            const double expected = std::fabs(factor - 1.0) / (0.5 * (factor + 1.0));
            SCOPED_TRACE("stretch " + std::to_string(factor));
            RenderOptions o = base();
            testing::stretchAlongRow(o, matrix_.cols, factor);
            const SymbolQuality q = grade(o);
            ASSERT_TRUE(q.measured) << q.reason;
            EXPECT_NEAR(q.axialNonuniformity.value, expected, 0.002);
            EXPECT_EQ(q.axialNonuniformity.grade, side < 0 ? b.gradeAbove : b.gradeAbove - 1);
            EXPECT_LE(q.gridNonuniformity.value, 0.05);
        }
    }
}

// Columns 8 to 14 moved along the row in a smooth bump of height d (column
// 11 by all of d): the grid non-uniformity is the largest distance of a
// column centre from the straight line through the first and the last
// column centres, in pitches of that line.
TEST_F(GradeThresholds, GridNonuniformityFromADisplacedColumn) {
    const int cols = matrix_.cols;
    auto edgesFor = [cols](double d) {
        std::vector<double> edges(static_cast<size_t>(cols) + 1);
        for (int i = 0; i <= cols; ++i) {
            const double rise = std::clamp((i - 8) / 3.0, 0.0, 1.0);
            const double fall = std::clamp((15 - i) / 3.0, 0.0, 1.0);
            edges[i] = i + d * std::min(rise, fall);
        }
        return edges;
    };
    auto largestDeviation = [cols](const std::vector<double>& edges) {
        std::vector<double> x(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) x[c] = 0.5 * (edges[c] + edges[c + 1]);
        const double pitch = (x[cols - 1] - x[0]) / (cols - 1);
        double largest = 0;
        for (int c = 0; c < cols; ++c) largest = std::max(largest, std::fabs(x[c] - x[0] - pitch * c) / pitch);
        return largest;
    };
    for (const Boundary& b : {Boundary{0.38, 4}, Boundary{0.50, 3}, Boundary{0.63, 2}, Boundary{0.75, 1}}) {
        for (int side : {-1, +1}) {
            // The bump whose deviation lies 0.04 modules on the chosen side.
            double d = 0.0;
            while (largestDeviation(edgesFor(d)) < b.threshold + 0.04 * side) d += 0.001;
            const std::vector<double> edges = edgesFor(d);
            const double expected = largestDeviation(edges);
            SCOPED_TRACE("bump " + std::to_string(d) + ", deviation " + std::to_string(expected));
            RenderOptions o = base();
            o.supersampling = 16;  // edges placed to a sixteenth of a pixel
            o.columnEdges = edges;
            const SymbolQuality q = grade(o);
            ASSERT_TRUE(q.measured) << q.reason;
            EXPECT_NEAR(q.gridNonuniformity.value, expected, 0.025);
            EXPECT_EQ(q.gridNonuniformity.grade, side < 0 ? b.gradeAbove : b.gradeAbove - 1);
        }
    }
}

// t codewords each with one wrong module: the unused error correction is
// 1 - 2t / 24 (24 check codewords, 12 errors correctable); the reflectance
// margin follows it, as each of those codewords has a module on the wrong
// side of the threshold.
TEST_F(GradeThresholds, UnusedErrorCorrectionFromWrongCodewords) {
    struct Case {
        int errors;
        int grade;
    };
    const Case cases[] = {{0, 4}, {4, 4}, {5, 3}, {6, 3}, {7, 2}, {8, 1}, {9, 1}, {10, 0}, {12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.errors) + " wrong codewords");
        RenderOptions o = base();
        o.flippedModules = testing::codewordErrorCells(7, c.errors);
        ASSERT_EQ(static_cast<int>(o.flippedModules.size()), c.errors);
        const SymbolQuality q = grade(o);
        ASSERT_TRUE(q.measured) << q.reason;
        EXPECT_NEAR(q.unusedErrorCorrection.value, 1.0 - 2.0 * c.errors / 24.0, 1e-9);
        EXPECT_EQ(q.unusedErrorCorrection.grade, c.grade);
        EXPECT_EQ(q.reflectanceMargin.grade, c.grade);
        EXPECT_EQ(q.decode.grade, 4);
        EXPECT_EQ(q.modulation.grade, 4);
        int wrong = 0;
        for (const QualityModuleMark& m : q.marks) wrong += m.kind == QualityModuleMark::Kind::wrongModule;
        EXPECT_EQ(wrong, c.errors);
    }
}

// k of the 24 modules of the solid column (or row) erased: none A, up to 9 %
// B (2 modules), 13 % C (3), 17 % D (4), more F.
TEST_F(GradeThresholds, FixedPatternDamageFromErasedFinderModules) {
    struct Case {
        int erased;
        int grade;
    };
    for (bool column : {true, false}) {
        for (const Case& c : {Case{0, 4}, Case{1, 3}, Case{2, 3}, Case{3, 2}, Case{4, 1}, Case{5, 0}}) {
            SCOPED_TRACE(std::string(column ? "column" : "row") + ", erased " + std::to_string(c.erased));
            RenderOptions o = base();
            for (int k = 0; k < c.erased; ++k) {
                if (column) {
                    o.flippedModules.push_back({3 + 4 * k, 0});
                } else {
                    o.flippedModules.push_back({23, 2 + 4 * k});
                }
            }
            const SymbolQuality q = grade(o);
            ASSERT_TRUE(q.measured) << q.reason;
            EXPECT_EQ(q.fixedPatternDamage.grade, c.grade);
            const char* name = column ? "L1" : "L2";
            bool seen = false;
            for (const FixedPatternSegment& s : q.segments) {
                if (s.name != name) continue;
                seen = true;
                EXPECT_EQ(s.modules, 24);
                EXPECT_EQ(s.damagedModules, c.erased);
                EXPECT_EQ(s.grade, c.grade);
            }
            EXPECT_TRUE(seen);
        }
    }
}

// Dark spots in the quiet zone beside the solid column: the symbol is drawn
// inside a ring of light modules that carries them.
TEST_F(GradeThresholds, FixedPatternDamageFromSpotsInTheQuietZone) {
    testing::ModuleMatrix framed;
    framed.rows = matrix_.rows + 2;
    framed.cols = matrix_.cols + 2;
    framed.dark.assign(static_cast<size_t>(framed.rows) * framed.cols, 0);
    for (int row = 0; row < matrix_.rows; ++row) {
        for (int col = 0; col < matrix_.cols; ++col) framed.set(row + 1, col + 1, matrix_.at(row, col));
    }
    int sizeIdx = -1;
    std::vector<uint8_t> codewords;
    ASSERT_TRUE(testing::codewordsOfMatrix(matrix_, sizeIdx, codewords));
    for (int spots : {0, 2, 3, 5}) {
        SCOPED_TRACE(std::to_string(spots) + " spots");
        testing::ModuleMatrix m = framed;
        for (int k = 0; k < spots; ++k) m.set(2 + 4 * k, 0, true);
        RenderOptions o = base();
        testing::RenderedSymbol r = testing::renderSymbol(m, o);
        testing::OwnedImage image(r.image);
        ASSERT_NE(image, nullptr);
        GradedSymbolInput in;
        in.picture = image.get();
        const double du = 1.0 / framed.cols;
        const double dv = 1.0 / framed.rows;
        in.corners[0] = testing::symbolPoint(r, du, dv);
        in.corners[1] = testing::symbolPoint(r, 1 - du, dv);
        in.corners[2] = testing::symbolPoint(r, 1 - du, 1 - dv);
        in.corners[3] = testing::symbolPoint(r, du, 1 - dv);
        in.sizeIdx = sizeIdx;
        in.codewords = codewords.data();
        in.codewordCount = static_cast<int32_t>(codewords.size());
        const SymbolQuality q = gradeSymbol(in, QualityMethod::iso15415);
        ASSERT_TRUE(q.measured) << q.reason;
        const int expected = spots == 0 ? 4 : spots <= 2 ? 3 : spots == 3 ? 2 : 0;
        EXPECT_EQ(q.fixedPatternDamage.grade, expected);
        for (const FixedPatternSegment& s : q.segments) {
            const int damaged = s.name == "QZL1" ? spots : 0;
            EXPECT_EQ(s.damagedModules, damaged) << s.name;
        }
    }
}

// Dark squares grown by g (half a side each) are g wider along both axes.
TEST_F(GradeThresholds, PrintGrowthFromGrownAndShrunkModules) {
    for (double growth : {-0.3, -0.15, 0.0, 0.15, 0.3}) {
        SCOPED_TRACE(growth);
        RenderOptions o = base();
        o.darkGrowth = growth;
        const SymbolQuality q = grade(o);
        ASSERT_TRUE(q.measured) << q.reason;
        EXPECT_NEAR(q.printGrowthHorizontal.value, growth, 0.03);
        EXPECT_NEAR(q.printGrowthVertical.value, growth, 0.03);
        EXPECT_EQ(q.printGrowthHorizontal.grade, -1);
        EXPECT_EQ(q.printGrowthVertical.grade, -1);
    }
}

// The DPM method: cell contrast (light - dark) / light around 0.30 and
// 0.15, and the minimum reflectance of the light cells around 5 %.
TEST_F(GradeThresholds, CellContrastAndMinimumReflectance) {
    struct Case {
        int light;
        int dark;
        int contrastGrade;
        int reflectanceGrade;
    };
    const Case cases[] = {
        {200, 137, 4, 4},  // 0.315
        {200, 143, 3, 4},  // 0.285
        {200, 168, 1, 4},  // 0.16
        {200, 172, 0, 4},  // 0.14
        {14, 0, 4, 4},     // light cells at 5.5 %
        {11, 0, 4, 0},     // 4.3 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.light) + " over " + std::to_string(c.dark));
        RenderOptions o = base();
        o.foreground = {uint8_t(c.dark), uint8_t(c.dark), uint8_t(c.dark)};
        o.background = {uint8_t(c.light), uint8_t(c.light), uint8_t(c.light)};
        const SymbolQuality q = grade(o, QualityMethod::dpm29158);
        ASSERT_TRUE(q.measured) << q.reason;
        EXPECT_NEAR(q.symbolContrast.value, 100.0 * (c.light - c.dark) / c.light, 0.3);
        EXPECT_EQ(q.symbolContrast.grade, c.contrastGrade);
        EXPECT_NEAR(q.minimumReflectance.value, c.light / 2.55, 0.2);
        EXPECT_EQ(q.minimumReflectance.grade, c.reflectanceGrade);
        EXPECT_EQ(q.modulation.grade, 4);
    }
}

}  // namespace
}  // namespace ecc200
