// Size detection for candidates whose finder and timing lines have a few
// wrong modules: the exact checks count colour changes and fail where two
// modules of one line are flipped.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"
#include "locate/size_families.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// The size of chooseSizeByContrast, accepted when each of the eight lines
// that detectSymbolSize checks (the two timing edges, the two finder edges
// and the quiet zone beyond each side) has at most a tenth of its modules,
// and at least two, on the wrong side of the middle level. On 1 the region's
// size, colour axis and contrast are set.
int detectSizeAmidDamage(const PixelImage& image, SymbolRegion& region,
                         uint32_t families = kExactSizeFamilies);

// The checks of detectSizeAmidDamage alone, for a region whose size, colour
// axis and contrast are set (as a size detection that failed its own checks
// leaves them): 1 when every line passes.
int checkSizeAmidDamage(const PixelImage& image, const SymbolRegion& region);

// Modules of the line that starts at (row, col) and runs along direction
// (ModuleLineDirection) to the last row or column whose level disagrees with
// the expected pattern: alternating from on at index 0 (alternating set),
// else all on (on set) or all off. Needs the region's size and colour axis.
int countWrongModules(const PixelImage& image, const SymbolRegion& region, int col, int row, int direction,
                      bool alternating, bool on);

}  // namespace ecc200
