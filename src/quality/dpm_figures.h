// The lighting-independent figures of the direct part mark method: the
// threshold splits the module samples into a light and a dark class; cell
// contrast is the gap between their means as a share of the light mean,
// cell modulation measures each module against that gap, and the minimum
// reflectance rule asks the light class for a usable reflectance.
#pragma once

#include <vector>

namespace ecc200 {

struct CellContrastFigures {
    bool measured = false;
    double threshold = 0.0;   // percent, between the two class means
    double lightMean = 0.0;   // percent
    double darkMean = 0.0;
    double cellContrast = 0.0;  // (light - dark) / light
};

// From the symbol's module samples (percent; negative ones left out).
CellContrastFigures cellContrastOf(const std::vector<double>& moduleSamples);

}  // namespace ecc200
