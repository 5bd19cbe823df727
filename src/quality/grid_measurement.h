// The symbol's grid as measured in the picture: module centres at the
// intersections of the column and row centre lines found along the
// alternating lines (clock tracks and alignment lines), starting from the
// outline's projective fit, the lines placed across where the crossing
// lines measured them; and the ideal grid, the projective map through the
// measured centres of the four corner modules.
#pragma once

#include <string>
#include <vector>

#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "quality/ideal_symbol.h"
#include "quality/plane_homography.h"

namespace ecc200 {

struct MeasuredGrid {
    bool measured = false;
    std::string reason;
    std::vector<Vec2> centres;  // rows * cols, row 0 the top row, picture coordinates
    // Module coordinates (s along the solid row, t along the solid column,
    // both from the finder corner) to picture: the ideal grid.
    PlaneHomography ideal;
    double pitchAlongRows = 0.0;     // pixels from one column to the next
    double pitchAlongColumns = 0.0;  // pixels from one row to the next
    double largestDeviation = 0.0;   // modules, between a measured centre and the ideal grid
    int worstRow = 0;
    int worstCol = 0;
    // Print growth in modules: (dark width - light width) / (dark + light)
    // along the alternating lines, across columns and across rows.
    double growthAcrossColumns = 0.0;
    double growthAcrossRows = 0.0;
};

// The module coordinates of the centre of module (row, col).
inline Vec2 moduleCoordinates(const IdealSymbol& symbol, int row, int col) {
    return Vec2{col + 0.5, symbol.rows - row - 0.5};
}

// The measured centre of module (row, col); for a place outside the symbol
// (the quiet zone) the nearest measured centre carried on by the measured
// pitch there.
Vec2 measuredGridPoint(const MeasuredGrid& grid, const IdealSymbol& symbol, int row, int col);

// Measures the grid of symbol, whose outer corners (finder corner, end of
// the solid row, opposite corner, end of the solid column) are given, with
// the global threshold in percent (of the view's polarity: lightOnDark
// reads the picture as ReflectanceView does for a light-on-dark symbol).
MeasuredGrid measureGrid(const PixelImage& picture, const IdealSymbol& symbol, const Vec2 corners[4],
                         double threshold, bool lightOnDark = false);

// The fit of the four corners alone, module coordinates to picture.
PlaneHomography outlineFit(const IdealSymbol& symbol, const Vec2 corners[4]);

}  // namespace ecc200
