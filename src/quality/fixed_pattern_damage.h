// Fixed pattern damage: the finder L, the quiet zone along it, the clock
// tracks and the alignment patterns, each graded as a segment by the share
// of its modules that are damaged at each grade level.
#pragma once

#include <vector>

#include "image/pixel_image.h"
#include "quality/aperture_sampling.h"
#include "quality/codeword_grading.h"
#include "quality/grid_measurement.h"
#include "quality/ideal_symbol.h"
#include "quality/symbol_quality.h"

namespace ecc200 {

struct FixedPatternFigures {
    int grade = 0;
    double averageGrade = 0.0;  // the mean of the segment grades
    std::vector<FixedPatternSegment> segments;
    // The modules graded F, as (row, col) of the symbol; the quiet zone's
    // rows and columns lie outside 0..rows-1 and 0..cols-1.
    std::vector<std::pair<int, int>> damaged;
};

// A segment's grade from its module grades (4 ... 0): at each level the
// share of modules below it gives a grade, and the segment gets the better
// of the level and that grade, the best over the levels.
int gradeSegment(const std::vector<int>& moduleGrades);

// Grades the segments of symbol with the measured grid, the module
// reflectances (symbol modules) and the aperture for the quiet zone.
// L1 (the solid column), L2 (the solid row) and their quiet zones QZL1 and
// QZL2 are graded each; the clock tracks and the alignment patterns enter
// the average only. The damage grade is the lowest of the four and of the
// average of all segment grades (rounded down).
FixedPatternFigures gradeFixedPattern(const IdealSymbol& symbol, const MeasuredGrid& grid,
                                      const ModuleReflectances& modules, const ApertureSampler& aperture);

}  // namespace ecc200
