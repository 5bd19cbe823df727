#include "image/color_sampling.h"

#include <cstddef>
#include <cstdint>

namespace ecc200 {

namespace {

// Positions beyond the 32-bit integer range (infinities, NaN, a failed
// transform's sentinel) are pulled in to its ends before any conversion to an
// integer; every neighbour there is a border pixel anyway. Positions inside
// the range keep their exact arithmetic: the weighted sum of four equal
// border colours need not equal that colour to the last bit.
double clampPosition(double v) {
    const double low = -2147483648.0;
    const double high = 2147483647.0;
    if (v >= low && v <= high) return v;
    return v > high ? high : low;  // NaN compares false and takes the low side
}

int32_t clampIndex(int64_t v, int32_t lo, int32_t hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return static_cast<int32_t>(v);
}

// The neighbour's colour scaled by its weight; a neighbour outside the
// bounds takes the nearest pixel inside.
ColorVec weightedNeighbour(const PixelImage& image, int64_t x, int64_t y, double weight) {
    uint8_t bytes[3] = {0, 0, 0};
    readPixel(image, clampIndex(x, image.xMinScaled, image.xMaxScaled),
              clampIndex(y, image.yMinScaled, image.yMaxScaled), bytes);
    ColorVec c;
    colorFromPixel(c, bytes);
    return colorScale(c, weight);
}

// out += the pixel's colour scaled by weight, as colorAdd of the scaled colour.
void addWeighted(ColorVec& out, const uint8_t* pixel, double weight) {
    out.x += static_cast<double>(pixel[0]) * weight;
    out.y += static_cast<double>(pixel[1]) * weight;
    out.z += static_cast<double>(pixel[2]) * weight;
}

}  // namespace

ColorVec& sampleColorBilinear(ColorVec& out, const PixelImage& image, double x, double y) {
    x = clampPosition(x);
    y = clampPosition(y);
    // Truncation toward zero: for -1 < x < 0 this gives column 0 and a
    // negative fraction, an extrapolation from columns 0 and 1.
    const int64_t x0 = static_cast<int64_t>(x);
    const int64_t y0 = static_cast<int64_t>(y);
    const double fx = x - static_cast<double>(x0);
    const double fy = y - static_cast<double>(y0);

    const double w00 = (1.0 - fx) * (1.0 - fy);
    const double w10 = fx * (1.0 - fy);
    const double w01 = (1.0 - fx) * fy;
    const double w11 = fx * fy;
    if (image.scale == 1 && x0 >= image.xMinScaled && x0 + 1 <= image.xMaxScaled &&
        y0 >= image.yMinScaled && y0 + 1 <= image.yMaxScaled) {
        // All four inside: no clamping, and (x, y + 1) is one stored row up.
        const int32_t n = pixelIndex(image, static_cast<int32_t>(x0), static_cast<int32_t>(y0));
        const uint8_t* p00 = image.pixels + static_cast<size_t>(n) * 3;
        const uint8_t* p01 = p00 - static_cast<size_t>(image.width) * 3;
        out.x = static_cast<double>(p00[0]) * w00;
        out.y = static_cast<double>(p00[1]) * w00;
        out.z = static_cast<double>(p00[2]) * w00;
        addWeighted(out, p00 + 3, w10);
        addWeighted(out, p01, w01);
        addWeighted(out, p01 + 3, w11);
        return out;
    }
    out = weightedNeighbour(image, x0, y0, w00);
    colorAdd(out, weightedNeighbour(image, x0 + 1, y0, w10));
    colorAdd(out, weightedNeighbour(image, x0, y0 + 1, w01));
    colorAdd(out, weightedNeighbour(image, x0 + 1, y0 + 1, w11));
    return out;
}

}  // namespace ecc200
