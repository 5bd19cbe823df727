/*
 * Checks the colour vector helpers, from loading three bytes through arithmetic to guarded
 * normalisation and projection on an axis. The helpers that write a vector must return a reference
 * to that same argument, and the exact comparisons use inputs whose results do not depend on a
 * tolerance. Failure of normalisation is signalled by -1 with the vector left as it was.
 */
#include "geometry/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ecc200 {
namespace {

TEST(Color, FromPixelKeepsTheByteOrder) {
    const uint8_t bytes[3] = {0, 128, 255};
    ColorVec c{-1, -1, -1};
    EXPECT_EQ(&colorFromPixel(c, bytes), &c);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 128);
    EXPECT_EQ(c.z, 255);
}

TEST(Color, Arithmetic) {
    ColorVec a{1, 2, 3};
    const ColorVec b{10, 20, 30};
    EXPECT_EQ(&colorAdd(a, b), &a);
    EXPECT_EQ(a.x, 11);
    EXPECT_EQ(a.y, 22);
    EXPECT_EQ(a.z, 33);
    EXPECT_EQ(&colorSubtract(a, b), &a);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.z, 3);
    EXPECT_EQ(&colorScale(a, -0.5), &a);
    EXPECT_EQ(a.x, -0.5);
    EXPECT_EQ(a.y, -1);
    EXPECT_EQ(a.z, -1.5);
    ColorVec out{};
    // By now a is {-0.5, -1, -1.5}, so the first component is 10 - (-0.5) = 10.5.
    EXPECT_EQ(&colorDifference(out, b, a), &out);
    EXPECT_EQ(out.x, 10.5);
    EXPECT_EQ(out.y, 21);
    EXPECT_EQ(out.z, 31.5);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(colorDot(ColorVec{1, 2, 3}, ColorVec{4, -5, 6}), 4 - 10 + 18);
    EXPECT_EQ(colorLength(ColorVec{2, 3, 6}), 7);
}

TEST(Color, DotAddsZThenYThenX) {
    // (z + y) + x: the first two cancel exactly and x survives; any order
    // that adds x to one of the large terms first loses it.
    EXPECT_EQ(colorDot(ColorVec{1, 1e16, -1e16}, ColorVec{1, 1, 1}), 1);
    // Doubles near 1e16 are 2 apart, so 1 + 1e16 rounds back to 1e16 and adding x = -1e16 leaves
    // 0.
    EXPECT_EQ(colorDot(ColorVec{-1e16, 1e16, 1}, ColorVec{1, 1, 1}), 0);
}

TEST(Color, NormalizeGuardsDegenerateVectors) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        ColorVec in;
        double result;
        ColorVec after;
    };
    const Case cases[] = {
        {{3, 4, 0}, 5, {0.6, 0.8, 0}},
        {{0, 0, -2}, 2, {0, 0, -1}},
        {{0, 0, 0}, -1, {0, 0, 0}},
        {{1e-7, 0, 0}, -1, {1e-7, 0, 0}},
        {{0, 5e-7, 5e-7}, -1, {0, 5e-7, 5e-7}},
    };
    for (const Case& c : cases) {
        ColorVec v = c.in;
        EXPECT_EQ(colorNormalize(v), c.result);
        EXPECT_DOUBLE_EQ(v.x, c.after.x);
        EXPECT_DOUBLE_EQ(v.y, c.after.y);
        EXPECT_DOUBLE_EQ(v.z, c.after.z);
    }
    // A length that is not a number compares false with any limit, so the guard must reject it
    // explicitly or by the sense of its test.
    ColorVec v{nan, 1, 1};
    EXPECT_EQ(colorNormalize(v), -1);
    EXPECT_EQ(v.y, 1);
}

TEST(Color, AxisProjection) {
    // The direction has length 1 (0.36 + 0.64), which is why the projection returns k itself
    // without a division.
    ColorAxis axis{{200, 180, 190}, {0, 0.6, -0.8}};
    EXPECT_EQ(colorAxisProject(axis, axis.origin), 0);
    const double ks[] = {-30, 0.5, 2, 100};
    for (double k : ks) {
        ColorVec c = axis.direction;
        colorScale(c, k);
        colorAdd(c, axis.origin);
        EXPECT_NEAR(colorAxisProject(axis, c), k, 1e-12);
    }
    // A colour off the axis counts only by its component along it.
    ColorVec off{axis.origin.x + 50, axis.origin.y, axis.origin.z};
    EXPECT_EQ(colorAxisProject(axis, off), 0);
}

}  // namespace
}  // namespace ecc200
