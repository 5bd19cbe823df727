/*
 * Does component-wise arithmetic on three-channel colours held as doubles, so sums and differences
 * may leave the byte range. The in-place helpers change and return their first argument, which
 * lets calls be chained. colorAxisProject combines the difference and dot product to reduce a
 * colour to one number along an axis.
 */
#include "geometry/color.h"

#include <cmath>

namespace ecc200 {

ColorVec& colorFromPixel(ColorVec& out, const uint8_t bytes[3]) {
    out.x = static_cast<double>(bytes[0]);
    out.y = static_cast<double>(bytes[1]);
    out.z = static_cast<double>(bytes[2]);
    return out;
}

ColorVec& colorAdd(ColorVec& a, const ColorVec& b) {
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}

ColorVec& colorSubtract(ColorVec& a, const ColorVec& b) {
    a.x -= b.x;
    a.y -= b.y;
    a.z -= b.z;
    return a;
}

ColorVec& colorDifference(ColorVec& out, const ColorVec& a, const ColorVec& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
    return out;
}

ColorVec& colorScale(ColorVec& a, double s) {
    a.x *= s;
    a.y *= s;
    a.z *= s;
    return a;
}

double colorDot(const ColorVec& a, const ColorVec& b) {
    return a.z * b.z + a.y * b.y + a.x * b.x;
}

double colorLength(const ColorVec& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Answers the length before scaling; on -1 the vector is left unchanged.
double colorNormalize(ColorVec& a) {
    const double len = colorLength(a);
    // Written so that a length that is not a number fails too.
    if (!(len >= 1e-6)) return -1.0;
    colorScale(a, 1.0 / len);
    return len;
}

// Gives a signed distance from the origin only when the axis direction has unit length.
double colorAxisProject(const ColorAxis& axis, const ColorVec& c) {
    ColorVec d;
    colorDifference(d, c, axis.origin);
    return colorDot(d, axis.direction);
}

}  // namespace ecc200
