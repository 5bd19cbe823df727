// Per-pixel colour-gradient analysis, computed once and reused.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"

namespace ecc200 {

// Direction codes: 1 lower right, 2 right, 4 upper right, 8 up.
EdgeCacheCell edgeCacheLookup(PixelImage& picture, int32_t x, int32_t y, int mask);

}  // namespace ecc200
