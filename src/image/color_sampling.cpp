#include "image/color_sampling.h"

#include <cstdint>

namespace ecc200 {

namespace {

// Beyond two pixels outside the bounds every neighbour is the border pixel
// anyway, so such positions (and infinities, NaN, a failed transform's
// sentinel) are pulled in before any conversion to an integer.
double clampPosition(double v, int32_t lo, int32_t hi) {
    const double low = static_cast<double>(lo) - 2.0;
    const double high = static_cast<double>(hi) + 2.0;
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
    x = clampPosition(x, image.xMinScaled, image.xMaxScaled);
    y = clampPosition(y, image.yMinScaled, image.yMaxScaled);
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
