// Colour vectors: a pixel's three stored bytes as doubles, never reduced to grey.
#pragma once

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

ColorVec& colorFromPixel(ColorVec& out, const uint8_t bytes[3]);
ColorVec& colorAdd(ColorVec& a, const ColorVec& b);
ColorVec& colorSubtract(ColorVec& a, const ColorVec& b);
ColorVec& colorDifference(ColorVec& out, const ColorVec& a, const ColorVec& b);
ColorVec& colorScale(ColorVec& a, double s);
double colorDot(const ColorVec& a, const ColorVec& b);
double colorLength(const ColorVec& a);
// Scales a to unit length and returns its former length; shorter than 1e-6
// (or not a number) answers -1 and leaves a unchanged.
double colorNormalize(ColorVec& a);
double colorAxisProject(const ColorAxis& axis, const ColorVec& c);

}  // namespace ecc200
