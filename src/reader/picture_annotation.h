// Marks found symbols on a picture: each outline drawn, its finder corner
// marked and its number written in the middle; for a read that graded print
// quality, the costliest modules and damaged fixed-pattern segments too.
#pragma once

#include "ecc200.h"
#include "image/pixel_image.h"

namespace ecc200 {

// Draws every symbol of result on picture (corners in the result's top-left
// coordinates), numbered from 1 in result order.
void annotateSymbols(PixelImage& picture, const ecc200_result& result);

}  // namespace ecc200
