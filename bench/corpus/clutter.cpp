#include "bench/corpus/clutter.h"

#include <algorithm>
#include <cmath>

namespace ecc200::bench {

namespace {

// A negative index means there is no such pixel, and the write is skipped. Bytes are stored blue,
// green, red, and the index is widened before the multiplication by 3.
void putPixel(PixelImage& image, int x, int y, Rgb c) {
    const int32_t index = pixelIndex(image, x, y);
    if (index < 0) return;
    uint8_t* p = image.pixels + static_cast<size_t>(index) * 3;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

// Both ends are inclusive, so boxes that share one column overlap: x1 = 10 meets x0 = 10 but not
// x0 = 11. An empty box overlaps nothing, which lets a default keepClear open the whole picture to
// clutter.
bool overlaps(const PixelBox& a, const PixelBox& b) {
    if (a.empty() || b.empty()) return false;
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

Rgb randomColour(RandomSource& random) {
    return {static_cast<uint8_t>(random.between(0, 255)),
            static_cast<uint8_t>(random.between(0, 255)),
            static_cast<uint8_t>(random.between(0, 255))};
}

}  // namespace

void fillBox(PixelImage& image, const PixelBox& box, Rgb c) {
    for (int y = std::max(0, box.y0); y <= std::min(image.height - 1, box.y1); ++y)
        for (int x = std::max(0, box.x0); x <= std::min(image.width - 1, box.x1); ++x)
            putPixel(image, x, y, c);
}

void fillEllipse(PixelImage& image, const PixelBox& box, Rgb c) {
    const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
    // The lower bound of 1 avoids a division by zero for a box one pixel wide or high.
    const double rx = std::max(1.0, (box.x1 - box.x0) / 2.0);
    const double ry = std::max(1.0, (box.y1 - box.y0) / 2.0);
    for (int y = std::max(0, box.y0); y <= std::min(image.height - 1, box.y1); ++y)
        for (int x = std::max(0, box.x0); x <= std::min(image.width - 1, box.x1); ++x) {
            const double u = (x - cx) / rx, v = (y - cy) / ry;
            if (u * u + v * v <= 1.0) putPixel(image, x, y, c);
        }
}

// A thick segment from (x0, y0) to (x1, y1), drawn only inside box.
void drawLine(PixelImage& image, double x0, double y0, double x1, double y1, double width,
              const PixelBox& box, Rgb c) {
    const double dx = x1 - x0, dy = y1 - y0;
    // The floor keeps the division below valid when both end points coincide; the segment then
    // becomes a round dot.
    const double len2 = std::max(1e-9, dx * dx + dy * dy);
    for (int y = std::max(0, box.y0); y <= std::min(image.height - 1, box.y1); ++y)
        for (int x = std::max(0, box.x0); x <= std::min(image.width - 1, box.x1); ++x) {
            // Projects the pixel onto the segment, 0 at the start and 1 at the end. Clamping
            // measures pixels beyond an end from that end, which rounds the caps.
            const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0);
            const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            // Compares squared distances to avoid a square root: width 6 accepts up to 9, a
            // distance of 3.
            if (ex * ex + ey * ey <= width * width / 4) putPixel(image, x, y, c);
        }
}

void paintShapes(PixelImage& image, RandomSource& random, int count, const PixelBox& keepClear) {
    const int w = image.width, h = image.height;
    // At least 8, so the range from 4 upwards is valid even in tiny pictures; 640 x 480 gives 120.
    const int largest = std::max(8, std::min(w, h) / 4);
    for (int i = 0; i < count; ++i) {
        const int sw = random.between(4, largest), sh = random.between(4, largest);
        PixelBox box;
        // Lets a shape hang about half off any border: with w = 100 and sw = 20, x0 runs from -10
        // to 90.
        box.x0 = random.between(-sw / 2, w - sw / 2);
        box.y0 = random.between(-sh / 2, h - sh / 2);
        box.x1 = box.x0 + sw;
        box.y1 = box.y0 + sh;
        // A rejected shape is not replaced, and its colour and kind are not drawn, so keepClear
        // also influences the shapes that follow.
        if (overlaps(box, keepClear)) continue;
        const Rgb colour = randomColour(random);
        switch (random.between(0, 2)) {
            case 0:
                fillBox(image, box, colour);
                break;
            case 1:
                fillEllipse(image, box, colour);
                break;
            default:
                // The coin picks one of the box's two diagonals. Passing box as the clip keeps the
                // line's thickness inside the area already tested against keepClear.
                if (random.chance(0.5))
                    drawLine(image, box.x0, box.y0, box.x1, box.y1, random.uniform(1, 6), box,
                             colour);
                else
                    drawLine(image, box.x0, box.y1, box.x1, box.y0, random.uniform(1, 6), box,
                             colour);
        }
    }
}

void paintTextLines(PixelImage& image, RandomSource& random, const PixelBox& keepClear) {
    const int cell = random.between(1, 3);
    const int glyphW = 3 * cell, glyphH = 5 * cell;
    // Distance from one line's top to the next: cell = 2 gives glyphs 10 high and steps of 14 to
    // 22.
    const int lineGap = glyphH + random.between(2 * cell, 6 * cell);
    const Rgb ink = {static_cast<uint8_t>(random.between(0, 60)),
                     static_cast<uint8_t>(random.between(0, 60)),
                     static_cast<uint8_t>(random.between(0, 60))};
    // y points up, so lines run from near the top border downwards and stop before a glyph would
    // cross the lower one.
    for (int top = image.height - 4; top - glyphH >= 0; top -= lineGap) {
        int x = random.between(2, 20);
        while (x + glyphW < image.width) {
            if (random.chance(0.15)) {  // a space between words
                x += glyphW + cell;
                continue;
            }
            PixelBox glyph{x, top - glyphH + 1, x + glyphW - 1, top};
            if (!overlaps(glyph, keepClear)) {
                // The low 15 bits are the glyph, with bit r * 3 + c for row r from the top and
                // column c. Glyphs that are skipped draw no bits.
                const uint64_t bits = random.next();
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; c < 3; ++c)
                        if ((bits >> (r * 3 + c)) & 1)
                            fillBox(image,
                                    {x + c * cell, top - (r + 1) * cell + 1, x + (c + 1) * cell - 1,
                                     top - r * cell},
                                    ink);
            }
            x += glyphW + cell;
        }
    }
}

void applyLightingRamp(PixelImage& image, double left, double right) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // A picture one pixel wide would divide by zero, so it takes the left factor. With 101
            // columns and factors 0.7 to 1.0, column 50 gets 0.85.
            const double t = image.width > 1 ? static_cast<double>(x) / (image.width - 1) : 0.0;
            const double f = left + (right - left) * t;
            uint8_t* p = image.pixels + static_cast<size_t>(pixelIndex(image, x, y)) * 3;
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::clamp(std::lround(p[k] * f), 0L, 255L));
        }
}

}  // namespace ecc200::bench
