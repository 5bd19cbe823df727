#include "quality/fixed_pattern_damage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "quality/quality_grades.h"

namespace ecc200 {

namespace {

struct SegmentModule {
    int row;
    int col;
    bool idealDark;
    double reflectance;
};

// A quiet-zone module: light, sampled where the measured grid continues.
SegmentModule quietModule(const IdealSymbol& s, const MeasuredGrid& grid, const ApertureSampler& aperture,
                          int row, int col) {
    return SegmentModule{row, col, false, aperture.sample(measuredGridPoint(grid, s, row, col))};
}

SegmentModule symbolModule(const IdealSymbol& s, const ModuleReflectances& m, int row, int col) {
    const size_t i = static_cast<size_t>(row) * s.cols + col;
    return SegmentModule{row, col, s.dark[i] != 0, (*m.reflectance)[i]};
}

Vec2 centreOf(const IdealSymbol& s, const MeasuredGrid& grid, int row, int col) {
    return measuredGridPoint(grid, s, row, col);
}

}  // namespace

int gradeSegment(const std::vector<int>& moduleGrades) {
    if (moduleGrades.empty()) return 4;
    int best = 0;
    for (int level = 4; level >= 1; --level) {
        int below = 0;
        for (int g : moduleGrades) {
            if (g < level) ++below;
        }
        const double share = static_cast<double>(below) / static_cast<double>(moduleGrades.size());
        best = std::max(best, std::min(level, gradeDamagedShare(share)));
    }
    return best;
}

FixedPatternFigures gradeFixedPattern(const IdealSymbol& symbol, const MeasuredGrid& grid,
                                      const ModuleReflectances& modules, const ApertureSampler& aperture) {
    FixedPatternFigures out;
    const int rows = symbol.rows;
    const int cols = symbol.cols;
    struct Segment {
        const char* name;
        bool gradedAlone;
        std::vector<SegmentModule> modules;
    };
    std::vector<Segment> segments;
    segments.push_back(Segment{"L1", true, {}});
    segments.push_back(Segment{"L2", true, {}});
    segments.push_back(Segment{"QZL1", true, {}});
    segments.push_back(Segment{"QZL2", true, {}});
    segments.push_back(Segment{"clock tracks", false, {}});
    segments.push_back(Segment{"alignment patterns", false, {}});
    for (int row = 0; row < rows; ++row) {
        segments[0].modules.push_back(symbolModule(symbol, modules, row, 0));
        segments[2].modules.push_back(quietModule(symbol, grid, aperture, row, -1));
    }
    for (int col = 0; col < cols; ++col) {
        segments[1].modules.push_back(symbolModule(symbol, modules, rows - 1, col));
        segments[3].modules.push_back(quietModule(symbol, grid, aperture, rows, col));
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const ModuleRole role = symbol.roleOf(row, col);
            if (role == ModuleRole::clockRow || role == ModuleRole::clockColumn) {
                segments[4].modules.push_back(symbolModule(symbol, modules, row, col));
            } else if (role == ModuleRole::alignment) {
                segments[5].modules.push_back(symbolModule(symbol, modules, row, col));
            }
        }
    }

    int lowest = 4;
    double gradeSum = 0.0;
    int graded = 0;
    for (const Segment& seg : segments) {
        if (seg.modules.empty()) continue;
        std::vector<int> grades;
        int damaged = 0;
        for (const SegmentModule& m : seg.modules) {
            // A module outside the picture cannot be seen: damaged.
            const int g = m.reflectance < 0
                              ? 0
                              : gradeModuleModulation(moduleMargin(m.reflectance, m.idealDark, modules));
            grades.push_back(g);
            if (g == 0) {
                ++damaged;
                out.damaged.emplace_back(m.row, m.col);
            }
        }
        FixedPatternSegment record;
        record.name = seg.name;
        record.modules = static_cast<int32_t>(seg.modules.size());
        record.damagedModules = damaged;
        record.grade = gradeSegment(grades);
        record.from = centreOf(symbol, grid, seg.modules.front().row, seg.modules.front().col);
        record.to = centreOf(symbol, grid, seg.modules.back().row, seg.modules.back().col);
        if (seg.gradedAlone) lowest = std::min(lowest, record.grade);
        gradeSum += record.grade;
        ++graded;
        out.segments.push_back(record);
    }
    out.averageGrade = graded > 0 ? gradeSum / graded : 0.0;
    const int average = static_cast<int>(std::floor(out.averageGrade + 1e-9));
    out.grade = std::min(lowest, average);
    return out;
}

}  // namespace ecc200
