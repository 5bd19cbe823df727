#include "image/color_sampling.h"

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

    out = weightedNeighbour(image, x0, y0, (1.0 - fx) * (1.0 - fy));
    colorAdd(out, weightedNeighbour(image, x0 + 1, y0, fx * (1.0 - fy)));
    colorAdd(out, weightedNeighbour(image, x0, y0 + 1, (1.0 - fx) * fy));
    colorAdd(out, weightedNeighbour(image, x0 + 1, y0 + 1, fx * fy));
    return out;
}

}  // namespace ecc200
