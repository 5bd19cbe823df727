// Scope ownership for test pictures: destroys the PixelImage on every path,
// also when an assertion returns early.
#pragma once

#include <memory>

#include "image/pixel_image.h"

namespace ecc200::testing {

struct PixelImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};

// Use release() to hand the picture to code that destroys it itself.
using OwnedImage = std::unique_ptr<PixelImage, PixelImageDeleter>;

}  // namespace ecc200::testing
