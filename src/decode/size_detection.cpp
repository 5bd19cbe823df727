// Size detection: a candidate's size from its timing edges, and its colour
// axis.
// Pinned: its results are fixed by bench/golden/exact.txt (src/README.md);
// check any change with ctest --preset default -L golden.
#include "decode/size_detection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "decode/symbol_size.h"
#include "geometry/mat3.h"
#include "image/color_sampling.h"

namespace ecc200 {
namespace {

constexpr double kMinContrast = 20.0;
// A step between neighbouring module centres must exceed this share of the contrast.
constexpr double kTransitionShare = 0.3;

double moduleProjection(const PixelImage& image, const SymbolRegion& region, int row, int col) {
    ColorVec colour;
    sampleModuleColor(colour, image, region, row, col, region.sizeIdx);
    return colorAxisProject(region.colorAxis, colour);
}

// Adds the colours of n modules along one line to even and odd by their
// index, as sampleModuleColor samples each: fixed holds the fixed fit
// coordinate times m[r][0], m[r][1] and m[r][2] (r its matrix row), the same
// numbers for every module of the line, so worked out once; centres holds the
// other coordinate, whose matrix row is varying. Each homogeneous coordinate
// is then the sum mat3ApplyPoint forms: the two products (their order does
// not change a sum) and then the translation.
void addLineColors(const PixelImage& image, const Mat3& m, const double fixed[3], int varying,
                   const double* centres, int n, ColorVec& even, ColorVec& odd) {
    ColorVec sample;
    Vec2 raw;
    for (int k = 0; k < n; ++k) {
        const double v = centres[k];
        mat3ProjectHomogeneous(raw, fixed[0] + v * m.m[varying][0] + m.m[2][0],
                               fixed[1] + v * m.m[varying][1] + m.m[2][1],
                               fixed[2] + v * m.m[varying][2] + m.m[2][2]);
        colorAdd(k % 2 == 0 ? even : odd, sampleColorBilinear(sample, image, raw.x, raw.y));
    }
}

// The most modules along a side of any size in the table (144 x 144).
constexpr int kMaxTimingModules = 144;

// Adds the colours of the timing row (top row, from the solid column) and the
// timing column (right column, from the solid row) of a rows x cols size to
// even and odd by their index; the shared corner is odd in both.
void addTimingColors(const PixelImage& image, const Mat3& m, int rows, int cols, ColorVec& even,
                     ColorVec& odd) {
    // Module centres (k + 0.5) / n, each quotient worked out once: a square
    // size's row and column share them.
    double colCentre[kMaxTimingModules];
    double rowCentre[kMaxTimingModules];
    for (int c = 0; c < cols; ++c) colCentre[c] = (c + 0.5) / cols;
    for (int r = 0; r < rows; ++r) rowCentre[r] = rows == cols ? colCentre[r] : (r + 0.5) / rows;

    const double rowY = rowCentre[rows - 1];
    const double topRow[3] = {rowY * m.m[1][0], rowY * m.m[1][1], rowY * m.m[1][2]};
    addLineColors(image, m, topRow, 0, colCentre, cols, even, odd);
    const double colX = colCentre[cols - 1];
    const double rightColumn[3] = {colX * m.m[0][0], colX * m.m[0][1], colX * m.m[0][2]};
    addLineColors(image, m, rightColumn, 1, rowCentre, rows, even, odd);
}

// The longer of the region's two sides that run along fit direction x (the
// columns) or y (the rows), in pixels; 0 when a corner does not map.
double longerSideAlong(const SymbolRegion& region, bool alongX) {
    const Vec2 starts[2] = {{0.0, 0.0}, alongX ? Vec2{0.0, 1.0} : Vec2{1.0, 0.0}};
    const Vec2 step = alongX ? Vec2{1.0, 0.0} : Vec2{0.0, 1.0};
    double longest = 0.0;
    for (const Vec2& a : starts) {
        Vec2 p;
        Vec2 q;
        if (!mat3ApplyPoint(p, a, region.fit2raw) ||
            !mat3ApplyPoint(q, Vec2{a.x + step.x, a.y + step.y}, region.fit2raw))
            return 0.0;
        longest = std::max(longest, std::hypot(q.x - p.x, q.y - p.y));
    }
    return longest;
}

struct TransitionCheck {
    int col;
    int row;
    int direction;
    int expected;  // transitions the line should show
};

}  // namespace

ColorVec& sampleModuleColor(ColorVec& out, const PixelImage& image, const SymbolRegion& region,
                            int row, int col, int sizeIdx) {
    const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
    Vec2 raw{kMat3FailedCoordinate, kMat3FailedCoordinate};
    if (rows > 0 && cols > 0) {
        const Vec2 fit{(col + 0.5) / cols, (row + 0.5) / rows};
        if (!mat3ApplyPoint(raw, fit, region.fit2raw))
            raw = Vec2{kMat3FailedCoordinate, kMat3FailedCoordinate};
    }
    // The sampler clamps positions outside the picture to its border pixels.
    return sampleColorBilinear(out, image, raw.x, raw.y);
}

int countTransitions(const PixelImage& image, const SymbolRegion& region, int col, int row,
                     int direction) {
    const int dc = direction == lineAlongRow ? 1 : 0;
    const int dr = direction == lineAlongRow ? 0 : 1;
    bool on = !(col == -1 || col == region.symbolCols || row == -1 || row == region.symbolRows);
    const double threshold = kTransitionShare * (region.onColor - region.offColor);

    double p = moduleProjection(image, region, row, col);
    col += dc;
    row += dr;
    int count = 0;
    while ((dc == 1 && col < region.symbolCols) || (dr == 1 && row < region.symbolRows)) {
        const double q = moduleProjection(image, region, row, col);
        if (!on && q > p + threshold) {
            ++count;
            on = true;
        } else if (on && q < p - threshold) {
            ++count;
            on = false;
        }
        p = q;
        col += dc;
        row += dr;
    }
    return count;
}

double timingColors(const PixelImage& image, const SymbolRegion& region, int sizeIdx, ColorVec& odd,
                    ColorVec& diff) {
    odd = diff = ColorVec{0, 0, 0};
    const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
    // No size of the table is larger than kMaxTimingModules.
    if (rows < 1 || cols < 1 || rows > kMaxTimingModules || cols > kMaxTimingModules) return -1.0;
    ColorVec even{0, 0, 0};
    // Top timing row, indexed from the solid column, then the right timing
    // column, indexed from the solid row; the shared corner is odd in both.
    addTimingColors(image, region.fit2raw, rows, cols, even, odd);
    const double toMean = 2.0 / (rows + cols);
    colorScale(even, toMean);
    colorScale(odd, toMean);
    colorDifference(diff, even, odd);
    return colorLength(diff);
}

void regionSetSize(SymbolRegion& region, int sizeIdx, const ColorVec& odd, ColorVec diff, double contrast) {
    region.sizeIdx = sizeIdx;
    colorNormalize(diff);
    region.colorAxis.direction = diff;
    region.colorAxis.origin = odd;
    region.onColor = contrast;
    region.offColor = 0.0;
    region.symbolRows = symbolAttribute(attrSymbolRows, sizeIdx);
    region.symbolCols = symbolAttribute(attrSymbolCols, sizeIdx);
}

int chooseSizeByContrast(const PixelImage& image, SymbolRegion& region, uint32_t families,
                         double minModulePixels) {
    // Sizes of more columns or rows than these are left out (none when
    // minModulePixels is 0 or a corner does not map).
    double maxCols = 1e9;
    double maxRows = 1e9;
    if (minModulePixels > 0.0) {
        const double width = longerSideAlong(region, true);
        const double height = longerSideAlong(region, false);
        if (width > 0.0 && height > 0.0) {
            maxCols = width / minModulePixels;
            maxRows = height / minModulePixels;
        }
    }
    double best = 0.0;
    int bestIdx = -1;
    ColorVec bestOff{0, 0, 0};
    ColorVec bestDiff{0, 0, 0};

    // Table order: squares, rectangles, then the DMRE sizes. A tie keeps the smaller
    // index, so the DMRE sizes come last: with them allowed, a symbol of the thirty
    // ISO/IEC 16022 sizes whose contrast a DMRE size only equals keeps its size, and the
    // thirty keep their order among themselves.
    for (int i = 0; i < kAllSymbolSizeCount; ++i) {
        if ((symbolSizeFamily(i) & families) == 0) continue;
        if (symbolAttribute(attrSymbolCols, i) > maxCols || symbolAttribute(attrSymbolRows, i) > maxRows) continue;
        ColorVec odd;
        ColorVec diff;
        const double contrast = timingColors(image, region, i, odd, diff);
        if (contrast >= kMinContrast && contrast > best) {
            best = contrast;
            bestIdx = i;
            bestOff = odd;
            bestDiff = diff;
        }
    }
    if (bestIdx < 0) return 0;

    regionSetSize(region, bestIdx, bestOff, bestDiff, best);
    return 1;
}

int detectSymbolSize(const PixelImage& image, SymbolRegion& region, uint32_t families, double minModulePixels) {
    if (chooseSizeByContrast(image, region, families, minModulePixels) != 1) return 0;

    const int rows = region.symbolRows;
    const int cols = region.symbolCols;
    // Timing edges alternate; finder edges and the quiet zone around them are uniform.
    const TransitionCheck checks[] = {
        {0, rows - 1, lineAlongRow, cols - 1},  // top timing row
        {cols - 1, 0, lineAlongColumn, rows - 1},  // right timing column
        {0, 0, lineAlongRow, 0},                // solid finder row
        {0, 0, lineAlongColumn, 0},             // solid finder column
        {0, -1, lineAlongRow, 0},               // quiet zone below
        {-1, 0, lineAlongColumn, 0},            // quiet zone left
        {0, rows, lineAlongRow, 0},             // quiet zone above
        {cols, 0, lineAlongColumn, 0},          // quiet zone right
    };
    for (const TransitionCheck& check : checks) {
        const int n = countTransitions(image, region, check.col, check.row, check.direction);
        if (std::abs(n - check.expected) > 2) return 0;
    }
    return 1;
}

}  // namespace ecc200
