// Drawing on a picture in the result's coordinates (origin at the top-left
// corner, y downward, pixel (x, y) covering [x, x + 1] x [y, y + 1]): what
// the annotated pictures are made of.
#pragma once

#include <cstdint>

#include "ecc200.h"
#include "image/pixel_image.h"

namespace ecc200 {

struct Bgr {
    uint8_t b, g, r;
};

// One pixel; outside the picture nothing.
void paint(PixelImage& picture, int x, int y, Bgr colour);

// Every pixel whose centre lies in [x0, x1] x [y0, y1].
void fillRect(PixelImage& picture, double x0, double y0, double x1, double y1, Bgr colour);

// Every pixel whose centre lies within width / 2 of the segment.
void drawSegment(PixelImage& picture, ecc200_point a, ecc200_point b, double width, Bgr colour);

}  // namespace ecc200
