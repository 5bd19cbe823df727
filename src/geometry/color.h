// Colour vectors: a pixel's three stored bytes as doubles, never reduced to grey.
#pragma once

#include <cmath>
#include <cstdint>

namespace ecc200 {

struct ColorVec {
    double x;
    double y;
    double z;
};

// A reference colour and a unit direction; projection gives one signed number.
struct ColorAxis {
    ColorVec origin;
    ColorVec direction;
};

// Inline: the edge cache and the samplers run them for every pixel they read.

inline ColorVec& colorFromPixel(ColorVec& out, const uint8_t bytes[3]) {
    out.x = static_cast<double>(bytes[0]);
    out.y = static_cast<double>(bytes[1]);
    out.z = static_cast<double>(bytes[2]);
    return out;
}

inline ColorVec& colorAdd(ColorVec& a, const ColorVec& b) {
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}

inline ColorVec& colorSubtract(ColorVec& a, const ColorVec& b) {
    a.x -= b.x;
    a.y -= b.y;
    a.z -= b.z;
    return a;
}

inline ColorVec& colorDifference(ColorVec& out, const ColorVec& a, const ColorVec& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
    return out;
}

inline ColorVec& colorScale(ColorVec& a, double s) {
    a.x *= s;
    a.y *= s;
    a.z *= s;
    return a;
}

inline double colorDot(const ColorVec& a, const ColorVec& b) {
    return a.z * b.z + a.y * b.y + a.x * b.x;
}

inline double colorLength(const ColorVec& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Scales a to unit length and returns its former length; shorter than 1e-6
// (or not a number) answers -1 and leaves a unchanged.
inline double colorNormalize(ColorVec& a) {
    const double len = colorLength(a);
    // Written so that a length that is not a number fails too.
    if (!(len >= 1e-6)) return -1.0;
    colorScale(a, 1.0 / len);
    return len;
}

inline double colorAxisProject(const ColorAxis& axis, const ColorVec& c) {
    ColorVec d;
    colorDifference(d, c, axis.origin);
    return colorDot(d, axis.direction);
}

}  // namespace ecc200
