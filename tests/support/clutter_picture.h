// Pictures without a symbol but full of edges, for searches that must walk
// the whole pattern: rectangles of random colours, turned at random angles,
// some of them striped like a timing pattern, over a grey background.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"

namespace ecc200::testing {

// Same size and seed, same picture. Null when the picture cannot be made;
// the caller destroys it.
PixelImage* renderClutter(int width, int height, uint32_t seed);

}  // namespace ecc200::testing
