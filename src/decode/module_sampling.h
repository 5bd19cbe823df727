// Samples every data module of a located, sized candidate into the mapping matrix.
#pragma once

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Fills message.array for the region's size; always 1.
int sampleModules(DecodedMessage& message, const PixelImage& image, const SymbolRegion& region);

}  // namespace ecc200
