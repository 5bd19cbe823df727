// Things that are not symbols, painted into a picture: shapes, lines and
// rows of glyph-like marks, kept out of a rectangle that holds the symbol.
#pragma once

#include "bench/corpus/random_source.h"
#include "image/pixel_image.h"

namespace ecc200::bench {

// A rectangle in picture coordinates (x right, y up), both ends included.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
};

struct Rgb {
    uint8_t r, g, b;
};

// Drawing on a picture, clipped to it; coordinates as PixelBox's.
void fillBox(PixelImage& image, const PixelBox& box, Rgb c);
void fillEllipse(PixelImage& image, const PixelBox& box, Rgb c);
// A segment of the given width from (x0, y0) to (x1, y1), drawn only inside box.
void drawLine(PixelImage& image, double x0, double y0, double x1, double y1, double width,
              const PixelBox& box, Rgb c);

// Filled rectangles, ellipses and thick lines in random colours, about
// `count` of them; none touches keepClear.
void paintShapes(PixelImage& image, RandomSource& random, int count, const PixelBox& keepClear);

// Lines of dark glyph-like marks (random 3 x 5 cell patterns) over the
// picture, like printed text seen from afar; none touches keepClear.
void paintTextLines(PixelImage& image, RandomSource& random, const PixelBox& keepClear);

// A smooth left-to-right brightness ramp multiplied into every pixel
// (factor from `left` to `right`), as uneven lighting gives.
void applyLightingRamp(PixelImage& image, double left, double right);

}  // namespace ecc200::bench
