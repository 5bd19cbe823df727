// Module states for modules of about a pixel, from a model of how the
// picture was made: each pixel's colour is the mix of the modules that its
// area covers (or, aliased, the module under its centre). The states that
// best explain the pixels of the symbol, with the fixed modules held at
// their known states, are found by projected gradient steps.
#pragma once

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// decodeRegion with this sampling. subsamples per pixel side: 1 models an
// aliased picture (the module under the pixel centre), 4 an anti-aliased one
// (the share of the pixel's area). Null when it does not decode (or memory
// runs out).
DecodedMessage* decodeRegionDeconvolved(const PixelImage& image, const SymbolRegion& region, int subsamples,
                                        int fixLimit);

}  // namespace ecc200
