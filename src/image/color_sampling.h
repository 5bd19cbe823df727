// Bilinear colour sampling at a real-valued picture position.
#pragma once

#include "geometry/color.h"
#include "image/pixel_image.h"

namespace ecc200 {

// Neighbours outside the picture take the nearest pixel inside; positions that
// are not finite or lie far outside are clamped before any integer conversion.
ColorVec& sampleColorBilinear(ColorVec& out, const PixelImage& image, double x, double y);

}  // namespace ecc200
