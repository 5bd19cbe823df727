// The modules worth showing a person: wrong modules, damaged fixed pattern
// modules and the data modules of lowest modulation, the costliest first.
#pragma once

#include <utility>
#include <vector>

#include "quality/codeword_grading.h"
#include "quality/grid_measurement.h"
#include "quality/ideal_symbol.h"
#include "quality/symbol_quality.h"

namespace ecc200 {

// At most this many marks are kept.
constexpr size_t kMostQualityMarks = 256;

// Data modules read on the wrong side of the threshold, then the fixed
// pattern modules graded F (fixedDamaged, symbol rows and columns, the quiet
// zone's outside them), then data modules of modulation below 0.3, lowest first.
std::vector<QualityModuleMark> qualityMarks(const IdealSymbol& symbol, const MeasuredGrid& grid,
                                            const ModuleReflectances& modules,
                                            const std::vector<std::pair<int, int>>& fixedDamaged);

}  // namespace ecc200
