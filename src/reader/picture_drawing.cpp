#include "reader/picture_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ecc200 {
namespace {

// The first and last pixel index of a side of size pixels that [low, high]
// can touch. The finite bounds are clamped to the side before they are
// converted, so that a bound far outside the picture converts too.
int firstPixel(double low) { return static_cast<int>(std::floor(std::clamp(low, 0.0, 2147483647.0))); }
int lastPixel(double high, int size) {
    return static_cast<int>(std::ceil(std::clamp(high, -1.0, static_cast<double>(size - 1))));
}

}  // namespace

void paint(PixelImage& picture, int x, int y, Bgr colour) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    uint8_t* p = picture.pixels + (static_cast<size_t>(y) * picture.width + x) * 3;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
}

void fillRect(PixelImage& picture, double x0, double y0, double x1, double y1, Bgr colour) {
    const int left = firstPixel(x0);
    const int top = firstPixel(y0);
    const int right = lastPixel(x1, picture.width);
    const int bottom = lastPixel(y1, picture.height);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (x + 0.5 >= x0 && x + 0.5 <= x1 && y + 0.5 >= y0 && y + 0.5 <= y1) paint(picture, x, y, colour);
}

void drawSegment(PixelImage& picture, ecc200_point a, ecc200_point b, double width, Bgr colour) {
    const double half = width / 2;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const int left = firstPixel(std::min(a.x, b.x) - half);
    const int right = lastPixel(std::max(a.x, b.x) + half, picture.width);
    const int top = firstPixel(std::min(a.y, b.y) - half);
    const int bottom = lastPixel(std::max(a.y, b.y) + half, picture.height);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5 - a.x;
            const double py = y + 0.5 - a.y;
            const double t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0) : 0.0;
            const double ex = px - t * dx;
            const double ey = py - t * dy;
            if (ex * ex + ey * ey <= half * half) paint(picture, x, y, colour);
        }
    }
}

}  // namespace ecc200
