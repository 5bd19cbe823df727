#include "quality/symbol_figures.h"

#include <cmath>
#include <utility>
#include <vector>

#include "quality/aperture_sampling.h"
#include "quality/codeword_grading.h"
#include "quality/dpm_figures.h"
#include "quality/fixed_pattern_damage.h"
#include "quality/quality_grades.h"
#include "quality/quality_marks.h"
#include "quality/reflectance_histogram.h"

namespace ecc200 {

namespace {

const char* const kLimitation =
    "grey levels of an uncalibrated picture stand in for reflectance: an estimate, not a certified "
    "verification";

QualityParameter graded(double value, int grade) {
    QualityParameter p;
    p.value = value;
    p.grade = grade;
    return p;
}

// The lowest grade of the graded parameters and the first parameter that has it.
void setOverall(SymbolQuality& q) {
    const std::pair<const char*, const QualityParameter*> parameters[] = {
        {"decode", &q.decode},
        {"symbol contrast", &q.symbolContrast},
        {"modulation", &q.modulation},
        {"reflectance margin", &q.reflectanceMargin},
        {"fixed pattern damage", &q.fixedPatternDamage},
        {"axial non-uniformity", &q.axialNonuniformity},
        {"grid non-uniformity", &q.gridNonuniformity},
        {"unused error correction", &q.unusedErrorCorrection},
        {"minimum reflectance", &q.minimumReflectance},
    };
    q.overallGrade = -1;
    for (const auto& p : parameters) {
        const int g = p.second->grade;
        if (g < 0) continue;
        if (q.overallGrade < 0 || g < q.overallGrade) {
            q.overallGrade = g;
            q.overallParameter = p.first;
        }
    }
}

// Axial non-uniformity: how far the mean module pitch along the rows and
// along the columns differ, as a share of their mean.
double axialNonuniformity(const MeasuredGrid& grid) {
    const double a = grid.pitchAlongRows;
    const double b = grid.pitchAlongColumns;
    return std::fabs(a - b) / (0.5 * (a + b));
}

}  // namespace

SymbolQuality gradeMeasuredSymbol(const PixelImage& picture, const IdealSymbol& symbol, const MeasuredGrid& grid,
                                  const GradedSymbolInput& input, QualityMethod method, bool lightOnDark) {
    SymbolQuality q;
    q.method = method;
    q.moduleSize = 0.5 * (grid.pitchAlongRows + grid.pitchAlongColumns);
    q.apertureDiameter = kApertureShare * q.moduleSize;
    const ReflectanceView view(picture, lightOnDark);
    const ApertureSampler aperture(view, q.apertureDiameter);

    // Every module at its measured centre; the test area adds a ring of
    // quiet zone where the measured grid continues.
    const size_t count = static_cast<size_t>(symbol.rows) * symbol.cols;
    std::vector<double> reflectance(count);
    for (size_t i = 0; i < count; ++i) {
        reflectance[i] = aperture.sample(grid.centres[i]);
        if (reflectance[i] < 0) {
            q.reason = "the symbol leaves the picture";
            return q;
        }
    }
    std::vector<double> testArea = reflectance;
    for (int row = -1; row <= symbol.rows; ++row) {
        for (int col = -1; col <= symbol.cols; ++col) {
            if (row >= 0 && row < symbol.rows && col >= 0 && col < symbol.cols) continue;
            // A picture cut at the symbol's edge shows nothing of its quiet
            // zone: whether the print has one cannot be told, so no grade is
            // given rather than a damaged quiet zone.
            const double r = aperture.sample(measuredGridPoint(grid, symbol, row, col));
            if (r < 0) {
                q.reason = "the picture holds no quiet zone around the symbol";
                return q;
            }
            testArea.push_back(r);
        }
    }
    const ReflectanceHistogram histogram = reflectanceHistogram(testArea);
    if (!histogram.measured || !(histogram.maximum > histogram.minimum)) {
        q.reason = "the symbol shows no contrast";
        return q;
    }
    // As the picture has them: a turned view's brightest is the darkest.
    q.reflectanceMax = lightOnDark ? 100.0 - histogram.minimum : histogram.maximum;
    q.reflectanceMin = lightOnDark ? 100.0 - histogram.maximum : histogram.minimum;

    ModuleReflectances modules;
    modules.reflectance = &reflectance;
    if (method == QualityMethod::iso15415) {
        // Symbol contrast: the range of the test area's reflectance; the
        // global threshold halfway across it.
        modules.threshold = histogram.threshold;
        modules.contrast = histogram.maximum - histogram.minimum;
        q.symbolContrast = graded(modules.contrast, gradeSymbolContrast(modules.contrast));
    } else {
        // Cell contrast: the gap between the light and the dark class means
        // of the symbol's modules, as a share of the light mean; modulation
        // is then measured against that gap; the light mean must reach the
        // minimum reflectance.
        const CellContrastFigures cells = cellContrastOf(reflectance);
        if (!cells.measured) {
            q.reason = "the symbol's modules do not split into light and dark";
            return q;
        }
        modules.threshold = cells.threshold;
        modules.contrast = cells.lightMean - cells.darkMean;
        // Cell contrast and the minimum reflectance stand on the light
        // cells as the picture has them, whichever the symbol's dark ones.
        const double light = lightOnDark ? 100.0 - cells.darkMean : cells.lightMean;
        const double contrast = light > 0 ? modules.contrast / light : 0.0;
        q.symbolContrast = graded(100.0 * contrast, gradeCellContrast(contrast));
        q.minimumReflectance = graded(light, gradeMinimumReflectance(light));
    }
    q.globalThreshold = lightOnDark ? 100.0 - modules.threshold : modules.threshold;

    const CodewordFigures codewords = gradeCodewords(symbol, input.sizeIdx, input.codewords, modules);
    // Decode: the codewords read at the measured centres with the global
    // threshold are within what the error correction repairs.
    q.decode = graded(codewords.correctable ? 1.0 : 0.0, codewords.correctable ? 4 : 0);
    q.modulation = graded(codewords.meanModulation, codewords.modulationGrade);
    q.reflectanceMargin = graded(codewords.meanMargin, codewords.marginGrade);
    q.unusedErrorCorrection = graded(codewords.unusedErrorCorrection, codewords.unusedGrade);

    FixedPatternFigures fixed = gradeFixedPattern(symbol, grid, modules, aperture);
    q.fixedPatternDamage = graded(fixed.averageGrade, fixed.grade);
    q.segments = std::move(fixed.segments);

    const double anu = axialNonuniformity(grid);
    q.axialNonuniformity = graded(anu, gradeAxialNonuniformity(anu));
    q.gridNonuniformity = graded(grid.largestDeviation, gradeGridNonuniformity(grid.largestDeviation));
    q.printGrowthHorizontal = graded(grid.growthAcrossColumns, -1);
    q.printGrowthVertical = graded(grid.growthAcrossRows, -1);

    q.marks = qualityMarks(symbol, grid, modules, fixed.damaged);
    setOverall(q);
    q.measured = true;
    q.limitation = kLimitation;
    return q;
}

}  // namespace ecc200
