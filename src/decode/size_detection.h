// Chooses a candidate's size from its timing edges and sets its colour axis.
#pragma once

#include "geometry/color.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

int detectSymbolSize(const PixelImage& image, SymbolRegion& region);

}  // namespace ecc200
