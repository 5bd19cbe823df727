// Scope ownership for test pictures: destroys the PixelImage on every path,
// also when an assertion returns early.
#pragma once

#include "image/pixel_image.h"

namespace ecc200::testing {

// Use release() to hand the picture to code that destroys it itself.
using OwnedImage = ImagePtr;

}  // namespace ecc200::testing
