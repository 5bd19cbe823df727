#include "quality/grid_measurement.h"

#include <algorithm>
#include <cmath>

#include "quality/clock_track_profile.h"
#include "quality/outline_refinement.h"

namespace ecc200 {

namespace {

// Passes after the first, each with the alternating lines placed across
// where the one before measured them, while a line lies further than this
// (modules) from where it was sampled.
constexpr int kRefinements = 2;
constexpr double kCrossTolerance = 0.1;

double distance(const Vec2& a, const Vec2& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Pixels a module of the fit, the mean of both axes over the symbol.
double fitModuleSize(const PlaneHomography& fit, const IdealSymbol& s, double& alongRows,
                     double& alongColumns) {
    const double cols = s.cols;
    const double rows = s.rows;
    const Vec2 p00 = applyHomography(fit, Vec2{0.5, 0.5});
    const Vec2 p10 = applyHomography(fit, Vec2{cols - 0.5, 0.5});
    const Vec2 p01 = applyHomography(fit, Vec2{0.5, rows - 0.5});
    const Vec2 p11 = applyHomography(fit, Vec2{cols - 0.5, rows - 0.5});
    alongRows = 0.5 * (distance(p00, p10) + distance(p01, p11)) / (cols - 1);
    alongColumns = 0.5 * (distance(p00, p01) + distance(p10, p11)) / (rows - 1);
    return 0.5 * (alongRows + alongColumns);
}

// Where a position lies among the lines' positions (ascending): the line
// before it, the one after and the weight of the one after; constant beyond
// the first and the last line.
struct LineBlend {
    size_t before = 0;
    size_t after = 0;
    double weight = 0.0;
};

LineBlend blendAt(const std::vector<int>& at, int position) {
    LineBlend b;
    const size_t n = at.size();
    if (position <= at[0]) return b;
    for (size_t k = 0; k + 1 < n; ++k) {
        if (position <= at[k + 1]) {
            b.before = k;
            b.after = k + 1;
            b.weight = (position - at[k]) / double(at[k + 1] - at[k]);
            return b;
        }
    }
    b.before = b.after = n - 1;
    return b;
}

double blended(const std::vector<LineBoundaries>& lines, const LineBlend& b, int index) {
    return (1 - b.weight) * lines[b.before].centres[index] + b.weight * lines[b.after].centres[index];
}

struct GridPass {
    bool measured = false;
    std::vector<Vec2> centres;
    // Where the alternating lines lie across (t of the horizontal ones, s of
    // the vertical ones, in the fit's module coordinates), as measured and
    // as sampled.
    std::vector<double> horizontalCross;
    std::vector<double> verticalCross;
    std::vector<double> sampledHorizontal;
    std::vector<double> sampledVertical;
    double growthAcrossColumns = 0.0;
    double growthAcrossRows = 0.0;
};

double growthOf(double dark, int darkCount, double light, int lightCount) {
    if (darkCount == 0 || lightCount == 0) return 0.0;
    const double d = dark / darkCount;
    const double l = light / lightCount;
    return (d + l) > 0 ? (d - l) / (d + l) : 0.0;
}

// The alternating lines of one direction, measured, with the print growth
// of their dark and light widths; a line that cannot be measured gives its
// centres at the fit's places.
struct LineSet {
    std::vector<int> at;  // symbol rows (horizontal lines) or columns
    std::vector<LineBoundaries> lines;
    double growth = 0.0;
};

LineSet measureLines(const ReflectanceView& picture, const PlaneHomography& fit, double threshold, double moduleSize,
                     const std::vector<int>& at, const std::vector<AlternatingLine>& lines) {
    LineSet set;
    double dark = 0, light = 0;
    int darkCount = 0, lightCount = 0;
    int measured = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        LineBoundaries b = measureAlternatingLine(picture, fit, lines[k], threshold, moduleSize);
        if (b.measured) {
            ++measured;
            dark += b.darkWidthSum;
            darkCount += b.darkWidths;
            light += b.lightWidthSum;
            lightCount += b.lightWidths;
        } else {
            b.centres.resize(static_cast<size_t>(lines[k].modules));
            for (int m = 0; m < lines[k].modules; ++m) b.centres[m] = m + 0.5;
        }
        set.at.push_back(at[k]);
        set.lines.push_back(std::move(b));
    }
    set.growth = growthOf(dark, darkCount, light, lightCount);
    return set;
}

// One measurement of every alternating line through fit, placed across at
// the given positions (none given: where the fit puts them), and the
// centres they give.
GridPass measurePass(const ReflectanceView& picture, const IdealSymbol& s, const PlaneHomography& fit,
                     double threshold, double moduleSize, const GridPass* before) {
    GridPass pass;
    // The alternating top rows of the region rows cross every column.
    std::vector<int> rows;
    std::vector<AlternatingLine> horizontal;
    for (int vr = 0; vr < s.vertRegions; ++vr) {
        const int row = vr * (s.regionRows + 2);
        const double cross = before != nullptr ? before->horizontalCross[vr] : s.rows - row - 0.5;
        rows.push_back(row);
        horizontal.push_back(AlternatingLine{true, cross, s.cols});
    }
    // The alternating right columns of the region columns cross every row;
    // along t the line's module k is symbol row rows - 1 - k, dark for even
    // k, as the alternating columns are dark at odd rows.
    std::vector<int> cols;
    std::vector<AlternatingLine> vertical;
    for (int hr = 0; hr < s.horizRegions; ++hr) {
        const int col = hr * (s.regionCols + 2) + s.regionCols + 1;
        const double cross = before != nullptr ? before->verticalCross[hr] : col + 0.5;
        cols.push_back(col);
        vertical.push_back(AlternatingLine{false, cross, s.rows});
    }
    for (const AlternatingLine& l : horizontal) pass.sampledHorizontal.push_back(l.cross);
    for (const AlternatingLine& l : vertical) pass.sampledVertical.push_back(l.cross);
    const LineSet alongRows = measureLines(picture, fit, threshold, moduleSize, rows, horizontal);
    const LineSet alongCols = measureLines(picture, fit, threshold, moduleSize, cols, vertical);
    pass.growthAcrossColumns = alongRows.growth;
    pass.growthAcrossRows = alongCols.growth;
    const std::vector<int>& rowLines = alongRows.at;
    const std::vector<int>& colLines = alongCols.at;
    // Each line's place across, from the lines that cross it.
    for (int row : rowLines) {
        double sum = 0.0;
        for (const LineBoundaries& b : alongCols.lines) sum += b.centres[s.rows - 1 - row];
        pass.horizontalCross.push_back(sum / alongCols.lines.size());
    }
    for (int col : colLines) {
        double sum = 0.0;
        for (const LineBoundaries& b : alongRows.lines) sum += b.centres[col];
        pass.verticalCross.push_back(sum / alongRows.lines.size());
    }
    // Column centres blend the horizontal lines by the module's row, row
    // centres the vertical lines by its column.
    std::vector<LineBlend> byRow(static_cast<size_t>(s.rows));
    for (int row = 0; row < s.rows; ++row) byRow[row] = blendAt(rowLines, row);
    std::vector<LineBlend> byCol(static_cast<size_t>(s.cols));
    for (int col = 0; col < s.cols; ++col) byCol[col] = blendAt(colLines, col);
    pass.centres.resize(static_cast<size_t>(s.rows) * s.cols);
    for (int row = 0; row < s.rows; ++row) {
        for (int col = 0; col < s.cols; ++col) {
            const double u = blended(alongRows.lines, byRow[row], col);
            const double v = blended(alongCols.lines, byCol[col], s.rows - 1 - row);
            pass.centres[static_cast<size_t>(row) * s.cols + col] = applyHomography(fit, Vec2{u, v});
        }
    }
    pass.measured = true;
    return pass;
}

// The ideal grid: the projective map through the measured centres of the
// four corner modules, so that a displacement inside the symbol shows in
// full rather than shared out by a fit.
// Whether a line was measured away from where it was sampled.
bool crossesMoved(const GridPass& pass) {
    for (size_t k = 0; k < pass.horizontalCross.size(); ++k) {
        if (std::fabs(pass.horizontalCross[k] - pass.sampledHorizontal[k]) > kCrossTolerance) return true;
    }
    for (size_t k = 0; k < pass.verticalCross.size(); ++k) {
        if (std::fabs(pass.verticalCross[k] - pass.sampledVertical[k]) > kCrossTolerance) return true;
    }
    return false;
}

PlaneHomography cornerModuleFit(const IdealSymbol& s, const std::vector<Vec2>& centres) {
    const int corner[4][2] = {{s.rows - 1, 0}, {s.rows - 1, s.cols - 1}, {0, s.cols - 1}, {0, 0}};
    Vec2 from[4];
    Vec2 to[4];
    for (int k = 0; k < 4; ++k) {
        from[k] = moduleCoordinates(s, corner[k][0], corner[k][1]);
        to[k] = centres[static_cast<size_t>(corner[k][0]) * s.cols + corner[k][1]];
    }
    return homographyFromCorners(from, to);
}

}  // namespace

Vec2 measuredGridPoint(const MeasuredGrid& grid, const IdealSymbol& symbol, int row, int col) {
    const int r = std::clamp(row, 0, symbol.rows - 1);
    const int c = std::clamp(col, 0, symbol.cols - 1);
    auto at = [&](int rr, int cc) { return grid.centres[static_cast<size_t>(rr) * symbol.cols + cc]; };
    Vec2 p = at(r, c);
    if (c != col) {
        // One module further along the row per column outside.
        const int inward = c == 0 ? 1 : -1;
        const Vec2 q = at(r, c + inward);
        p.x += (p.x - q.x) * std::abs(col - c);
        p.y += (p.y - q.y) * std::abs(col - c);
    }
    if (r != row) {
        const int inward = r == 0 ? 1 : -1;
        const Vec2 q = at(r + inward, c);
        const Vec2 here = at(r, c);
        p.x += (here.x - q.x) * std::abs(row - r);
        p.y += (here.y - q.y) * std::abs(row - r);
    }
    return p;
}

PlaneHomography outlineFit(const IdealSymbol& symbol, const Vec2 corners[4]) {
    const double c = symbol.cols;
    const double r = symbol.rows;
    const Vec2 square[4] = {{0, 0}, {c, 0}, {c, r}, {0, r}};
    return homographyFromCorners(square, corners);
}

MeasuredGrid measureGrid(const PixelImage& picture, const IdealSymbol& symbol, const Vec2 corners[4],
                         double threshold, bool lightOnDark) {
    MeasuredGrid grid;
    PlaneHomography fit = outlineFit(symbol, corners);
    if (!fit.valid) {
        grid.reason = "the outline is degenerate";
        return grid;
    }
    double alongRows = 0, alongColumns = 0;
    const double size = fitModuleSize(fit, symbol, alongRows, alongColumns);
    const ReflectanceView view(picture, lightOnDark);
    // The outline as the picture shows it, when its edges can be measured.
    Vec2 refined[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (refineOutline(view, symbol, fit, threshold, size, refined)) {
        const PlaneHomography better = outlineFit(symbol, refined);
        if (better.valid) fit = better;
    }
    GridPass pass = measurePass(view, symbol, fit, threshold, size, nullptr);
    for (int k = 0; k < kRefinements && pass.measured && crossesMoved(pass); ++k) {
        GridPass next = measurePass(view, symbol, fit, threshold, size, &pass);
        if (!next.measured) break;
        pass = std::move(next);
    }
    if (!pass.measured) {
        grid.reason = "the clock tracks could not be measured";
        return grid;
    }
    grid.centres = std::move(pass.centres);
    grid.ideal = cornerModuleFit(symbol, grid.centres);
    if (!grid.ideal.valid) {
        grid.reason = "the measured grid fits no projective map";
        return grid;
    }
    const double moduleSize = fitModuleSize(grid.ideal, symbol, grid.pitchAlongRows, grid.pitchAlongColumns);
    if (!(moduleSize > 0)) {
        grid.reason = "the measured grid has no size";
        return grid;
    }
    for (int row = 0; row < symbol.rows; ++row) {
        for (int col = 0; col < symbol.cols; ++col) {
            const Vec2 ideal = applyHomography(grid.ideal, moduleCoordinates(symbol, row, col));
            const double d = distance(ideal, grid.centres[static_cast<size_t>(row) * symbol.cols + col]) / moduleSize;
            if (d > grid.largestDeviation) {
                grid.largestDeviation = d;
                grid.worstRow = row;
                grid.worstCol = col;
            }
        }
    }
    grid.growthAcrossColumns = pass.growthAcrossColumns;
    grid.growthAcrossRows = pass.growthAcrossRows;
    grid.measured = true;
    return grid;
}

}  // namespace ecc200
