// Module states for modules of about a pixel, whose colours the picture
// blurs into their neighbours: the colours at all module centres, sharpened
// against their eight neighbours, then compared with the middle level.
#pragma once

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// decodeRegion with this sampling; sharpen 0 compares the colours as sampled.
// Null when it does not decode (or memory runs out).
DecodedMessage* decodeRegionSharpened(const PixelImage& image, const SymbolRegion& region, double sharpen,
                                      int fixLimit);

}  // namespace ecc200
