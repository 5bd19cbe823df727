#include "quality/quality_marks.h"

#include <algorithm>

namespace ecc200 {

namespace {

// A data module of modulation below this is marked as low.
constexpr double kLowModulation = 0.3;

QualityModuleMark markAt(QualityModuleMark::Kind kind, int row, int col, const Vec2& centre) {
    QualityModuleMark m;
    m.kind = kind;
    m.row = row;
    m.col = col;
    m.centre = centre;
    return m;
}

}  // namespace

std::vector<QualityModuleMark> qualityMarks(const IdealSymbol& symbol, const MeasuredGrid& grid,
                                            const ModuleReflectances& modules,
                                            const std::vector<std::pair<int, int>>& fixedDamaged) {
    std::vector<QualityModuleMark> marks;
    const std::vector<double>& r = *modules.reflectance;
    struct Low {
        double modulation;
        int row;
        int col;
    };
    std::vector<Low> low;
    for (int row = 0; row < symbol.rows; ++row) {
        for (int col = 0; col < symbol.cols; ++col) {
            const size_t i = static_cast<size_t>(row) * symbol.cols + col;
            if (symbol.codewordBit[i] < 0 || r[i] < 0) continue;
            const bool readDark = r[i] < modules.threshold;
            if (readDark != (symbol.dark[i] != 0)) {
                if (marks.size() < kMostQualityMarks) {
                    marks.push_back(markAt(QualityModuleMark::Kind::wrongModule, row, col, grid.centres[i]));
                }
                continue;
            }
            const double mod = moduleModulation(r[i], modules);
            if (mod < kLowModulation) low.push_back(Low{mod, row, col});
        }
    }
    for (const auto& rc : fixedDamaged) {
        if (marks.size() >= kMostQualityMarks) break;
        const int row = rc.first;
        const int col = rc.second;
        marks.push_back(markAt(QualityModuleMark::Kind::fixedPatternDamage, row, col,
                               measuredGridPoint(grid, symbol, row, col)));
    }
    std::stable_sort(low.begin(), low.end(), [](const Low& a, const Low& b) { return a.modulation < b.modulation; });
    for (const Low& l : low) {
        if (marks.size() >= kMostQualityMarks) break;
        marks.push_back(markAt(QualityModuleMark::Kind::lowModulation, l.row, l.col,
                               grid.centres[static_cast<size_t>(l.row) * symbol.cols + l.col]));
    }
    return marks;
}

}  // namespace ecc200
