// Module centres measured on the timing pattern, for symbols whose module
// pitch is uneven (dot and thermal printers whose columns drift).
#pragma once

#include "decode/decoded_message.h"
#include "decode/module_sampling.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// The centre of each column from the colour changes along the top timing
// row, and of each row from those along the right timing column; a change
// that is not found near where the previous one predicts it is put there.
// Needs the region's size and colour axis; 0 for a region without a size.
int measureTimingGrid(const PixelImage& image, const SymbolRegion& region, ModuleCentres& centres);

// decodeRegion with the module centres of measureTimingGrid.
DecodedMessage* decodeRegionOnTimingGrid(const PixelImage& image, const SymbolRegion& region, int fixLimit);

}  // namespace ecc200
