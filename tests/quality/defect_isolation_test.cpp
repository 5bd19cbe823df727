// One known defect at a time, in growing steps, on rendered symbols: the
// parameter that measures the defect falls, the others stay within one grade
// of the clean symbol's, and neither that parameter's grade nor the overall
// grade rises as the defect grows.
#include "quality/symbol_quality.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/graded_symbol.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;
using testing::RenderOptions;

// Indices into testing::parameterGrades.
enum Parameter { decode, contrast, modulation, margin, fixedPattern, axial, grid, unusedEc };

struct Defect {
    const char* name;
    std::vector<double> steps;  // the first is no defect
    std::vector<int> targets;   // the parameters that must fall
    std::function<void(RenderOptions&, const ModuleMatrix&, int sizeIdx, double step)> apply;
    // Print growth follows the defect: +1 rising, -1 falling, 0 not checked.
    int growthTrend = 0;
};

// Grown squares drawn with edges placed to an eighth of a pixel, so that
// the steps of growth are not lost to the drawing's own resolution.
void grownBy(RenderOptions& o, double growth) {
    o.darkGrowth = growth;
    o.supersampling = 8;
}

std::vector<Defect> defects() {
    return {
        {"one axis stretched", {1.0, 1.03, 1.065, 1.085, 1.105, 1.14}, {axial},
         [](RenderOptions& o, const ModuleMatrix& m, int, double s) { testing::stretchAlongRow(o, m.cols, s); }},
        {"wavy grid", {0.0, 0.2, 0.3, 0.4, 0.5, 0.6}, {grid},
         [](RenderOptions& o, const ModuleMatrix&, int, double s) {
             o.columnDrift = s;
             o.rowDrift = s;
         }},
        {"erased solid column", {0, 1, 2, 3, 4, 6}, {fixedPattern},
         [](RenderOptions& o, const ModuleMatrix& m, int, double s) {
             for (int k = 0; k < static_cast<int>(s); ++k) o.flippedModules.push_back({m.rows - 3 - 2 * k, 0});
         }},
        {"erased clock track", {0, 2, 4, 8, 12, 16}, {fixedPattern},
         [](RenderOptions& o, const ModuleMatrix& m, int, double s) {
             for (int k = 0; k < static_cast<int>(s); ++k) o.flippedModules.push_back({0, (2 + 2 * k) % (m.cols - 2)});
         }},
        {"lowered contrast", {0, 60, 100, 130, 160, 200}, {contrast},
         [](RenderOptions& o, const ModuleMatrix&, int, double s) {
             const uint8_t g = static_cast<uint8_t>(s);
             o.foreground = {g, g, g};
         }},
        {"codeword errors", {0, 2, 4, 6, 8, 10}, {unusedEc, margin},
         [](RenderOptions& o, const ModuleMatrix&, int sizeIdx, double s) {
             o.flippedModules = testing::codewordErrorCells(sizeIdx, static_cast<int>(s));
         }},
        {"dark modules grown", {0.0, 0.1, 0.2, 0.25, 0.3, 0.35}, {modulation, margin},
         [](RenderOptions& o, const ModuleMatrix&, int, double s) { grownBy(o, s); }, +1},
        {"dark modules shrunk", {0.0, -0.1, -0.2, -0.25, -0.3, -0.35}, {},
         [](RenderOptions& o, const ModuleMatrix&, int, double s) { grownBy(o, s); }, -1},
    };
}

bool isTarget(const Defect& d, int parameter) {
    for (int t : d.targets) {
        if (t == parameter) return true;
    }
    return false;
}

TEST(DefectIsolation, EachDefectMovesItsParameterAlone) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct SizeCase {
        const char* data;
        std::vector<std::string> args;
    };
    const SizeCase sizes[] = {{"Defect isolation on a 24x24", {"--vers=8"}},
                              {"Defect isolation on a 16x48", {"--vers=30"}},
                              {"isolation on DMRE 20x44", {"--dmre", "--vers=40"}}};
    for (const SizeCase& size : sizes) {
        ModuleMatrix matrix;
        ASSERT_TRUE(testing::zintEncode(size.data, size.args, matrix));
        for (const Defect& defect : defects()) {
            SCOPED_TRACE(std::string(size.data) + ": " + defect.name);
            std::vector<int> clean;
            int lastOverall = 4;
            std::vector<int> lastTarget(defect.targets.size(), 4);
            double lastGrowth = 0.0;
            for (size_t step = 0; step < defect.steps.size(); ++step) {
                SCOPED_TRACE("step " + std::to_string(defect.steps[step]));
                RenderOptions o;
                o.moduleSize = 8.0;
                o.blurSigma = 0.8;
                testing::GradedRendering g;
                int sizeIdx = -1;
                std::vector<uint8_t> codewords;
                ASSERT_TRUE(testing::codewordsOfMatrix(matrix, sizeIdx, codewords));
                defect.apply(o, matrix, sizeIdx, defect.steps[step]);
                ASSERT_TRUE(testing::renderForGrading(matrix, o, g));
                const SymbolQuality q = gradeSymbol(g.input(), QualityMethod::iso15415);
                ASSERT_TRUE(q.measured) << q.reason;
                const std::vector<int> grades = testing::parameterGrades(q);
                if (step == 0) {
                    clean = grades;
                    EXPECT_EQ(q.overallGrade, 4) << q.overallParameter;
                }
                for (size_t p = 0; p < grades.size(); ++p) {
                    if (isTarget(defect, static_cast<int>(p))) continue;
                    EXPECT_GE(grades[p], clean[p] - 1) << testing::kParameterNames[p];
                }
                for (size_t t = 0; t < defect.targets.size(); ++t) {
                    const int grade = grades[defect.targets[t]];
                    EXPECT_LE(grade, lastTarget[t]) << testing::kParameterNames[defect.targets[t]];
                    lastTarget[t] = grade;
                }
                EXPECT_LE(q.overallGrade, lastOverall);
                lastOverall = q.overallGrade;
                const double growth = 0.5 * (q.printGrowthHorizontal.value + q.printGrowthVertical.value);
                if (step > 0 && defect.growthTrend != 0) {
                    EXPECT_GT(defect.growthTrend * (growth - lastGrowth), 0.0);
                }
                lastGrowth = growth;
            }
            // The target has fallen by the last step.
            for (size_t t = 0; t < defect.targets.size(); ++t) {
                EXPECT_LT(lastTarget[t], clean[defect.targets[t]]) << testing::kParameterNames[defect.targets[t]];
            }
        }
    }
}

}  // namespace
}  // namespace ecc200
