// Module boundaries measured along one alternating line of the symbol (a
// clock track or an alternating alignment line): where the reflectance
// profile crosses the global threshold near each expected boundary.
#pragma once

#include <vector>

#include "quality/aperture_sampling.h"
#include "quality/plane_homography.h"

namespace ecc200 {

// An alternating line of n modules in module coordinates (s along the solid
// row, t along the solid column): along s at t = cross when horizontal,
// along t at s = cross otherwise. Module k of the line (from 0) is dark for
// even k, so every boundary but the far end is a change of colour.
struct AlternatingLine {
    bool horizontal = true;
    double cross = 0.0;
    int modules = 0;
};

struct LineBoundaries {
    bool measured = false;            // enough boundaries found to trust it
    std::vector<double> boundaries;   // n + 1 positions along the line; holes filled
    std::vector<double> centres;      // n module centres along the line
    // The boundaries found, their dark and light module widths, for print growth.
    double darkWidthSum = 0.0;
    double lightWidthSum = 0.0;
    int darkWidths = 0;
    int lightWidths = 0;
};

// Measures the line through fit (module coordinates -> picture), with the
// threshold in percent and the module size in pixels.
LineBoundaries measureAlternatingLine(const ReflectanceView& picture, const PlaneHomography& fit,
                                      const AlternatingLine& line, double threshold, double moduleSize);

}  // namespace ecc200
