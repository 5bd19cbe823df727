// The figures of a symbol whose grid has been measured: the aperture
// samples at the measured centres, the reflectance histogram, every
// parameter with its grade, the overall grade and the marked modules.
#pragma once

#include "image/pixel_image.h"
#include "quality/grid_measurement.h"
#include "quality/ideal_symbol.h"
#include "quality/symbol_quality.h"

namespace ecc200 {

// Below this many pixels a module, the aperture and the grid cannot be
// placed well enough for the figures to mean anything.
constexpr double kSmallestModulePixels = 3.0;
// The synthetic aperture's diameter as a share of the module size.
constexpr double kApertureShare = 0.8;

SymbolQuality gradeMeasuredSymbol(const PixelImage& picture, const IdealSymbol& symbol, const MeasuredGrid& grid,
                                  const GradedSymbolInput& input, QualityMethod method);

}  // namespace ecc200
