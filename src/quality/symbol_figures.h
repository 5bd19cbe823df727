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

// The figures of symbol on its measured grid; lightOnDark: the symbol is
// printed light on a dark ground (its reflectances are read turned, as
// ReflectanceView says, and reported as the picture has them).
SymbolQuality gradeMeasuredSymbol(const PixelImage& picture, const IdealSymbol& symbol, const MeasuredGrid& grid,
                                  const GradedSymbolInput& input, QualityMethod method, bool lightOnDark = false);

}  // namespace ecc200
