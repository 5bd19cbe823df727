// Reads a located candidate that the exact size checks rejected: a symbol
// with a few wrong modules on its finder or timing lines.
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/size_families.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// The size from detectSizeAmidDamage, then the modules on the even grid and,
// should that not decode, on the centres measured along the timing edges.
// The message, or null when no size fits or nothing decodes. The region
// needs its four corners and transforms; with a message it holds the size
// and corners that read it.
DecodedMessage* decodeAmidDamage(const PixelImage& image, SymbolRegion& region,
                                 uint32_t families = kExactSizeFamilies);

}  // namespace ecc200
