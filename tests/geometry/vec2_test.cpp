/*
 * Checks plane vectors and the lines built on them. A line is given by a base point and a
 * direction, and its parameter is the dot product of the direction with the offset from the base.
 * Normalisation and intersection share a convention: on failure they report it by their return
 * value and leave the vector or output untouched, which the tests prove with unchanged inputs and
 * -99 markers.
 */
#include "geometry/vec2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ecc200 {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(Vec2, ArithmeticInPlaceAndIntoOut) {
    Vec2 a{1, 2};
    const Vec2 b{3, -5};
    EXPECT_EQ(&vec2Add(a, b), &a);
    EXPECT_EQ(a.x, 4);
    EXPECT_EQ(a.y, -3);
    EXPECT_EQ(&vec2Subtract(a, b), &a);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(&vec2Scale(a, -2), &a);
    EXPECT_EQ(a.x, -2);
    EXPECT_EQ(a.y, -4);

    Vec2 out{99, 99};
    // At this point a is {-2, -4}, so the sum is {-2 + 3, -4 - 5} = {1, -9}.
    EXPECT_EQ(&vec2Sum(out, a, b), &out);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, -9);
    EXPECT_EQ(&vec2Difference(out, a, b), &out);
    EXPECT_EQ(out.x, -5);
    EXPECT_EQ(out.y, 1);
    EXPECT_EQ(&vec2Scaled(out, b, 0.5), &out);
    EXPECT_EQ(out.x, 1.5);
    EXPECT_EQ(out.y, -2.5);
    // The inputs of the out forms stay as they were.
    EXPECT_EQ(a.x, -2);
    EXPECT_EQ(b.y, -5);
}

// The cross product is a.x * b.y - a.y * b.x, so exchanging the operands flips its sign and
// parallel vectors give 0.
TEST(Vec2, CrossDotAndLength) {
    struct Case {
        Vec2 a, b;
        double cross, dot;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, 1, 0},
        {{0, 1}, {1, 0}, -1, 0},
        {{2, 3}, {4, 5}, 2 * 5 - 3 * 4, 2 * 4 + 3 * 5},
        {{1, 1}, {2, 2}, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vec2Cross(c.a, c.b), c.cross);
        EXPECT_EQ(vec2Dot(c.a, c.b), c.dot);
    }
    EXPECT_EQ(vec2Length(Vec2{3, 4}), 5);
    EXPECT_EQ(vec2Length(Vec2{0, 0}), 0);
}

TEST(Vec2, NormalizeGuardsDegenerateVectors) {
    struct Case {
        Vec2 in;
        double result;
        Vec2 after;
    };
    // Vectors shorter than the guard return -1, a value no length can take, and keep their
    // components. The 9e-7 and 2e-6 inputs bracket the limit.
    const Case cases[] = {
        {{3, 4}, 5, {0.6, 0.8}},
        {{0, -2}, 2, {0, -1}},
        {{0, 0}, -1, {0, 0}},
        {{1e-7, 0}, -1, {1e-7, 0}},
        {{0, -9e-7}, -1, {0, -9e-7}},
    };
    for (const Case& c : cases) {
        Vec2 v = c.in;
        EXPECT_EQ(vec2Normalize(v), c.result) << c.in.x << "," << c.in.y;
        EXPECT_DOUBLE_EQ(v.x, c.after.x);
        EXPECT_DOUBLE_EQ(v.y, c.after.y);
    }
    // Just above the guard the vector is scaled.
    Vec2 small{2e-6, 0};
    EXPECT_DOUBLE_EQ(vec2Normalize(small), 2e-6);
    EXPECT_DOUBLE_EQ(small.x, 1.0);
}

TEST(Vec2, NormalizeRejectsNotANumber) {
    // One bad component makes the length not a number. The intact y shows that no division took
    // place.
    Vec2 v{kNaN, 1};
    EXPECT_EQ(vec2Normalize(v), -1);
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_EQ(v.y, 1);
}

TEST(PlaneRay, ParameterIsTheSignedFootDistance) {
    PlaneRay ray{true, 0, 10, {1, 1}, {0.6, 0.8}};
    // The offset from the base is (3, 4), and 3 * 0.6 + 4 * 0.8 = 5. This is a distance because
    // the direction has length 1.
    EXPECT_DOUBLE_EQ(rayParameter(ray, Vec2{4, 5}), 5);
    EXPECT_DOUBLE_EQ(rayParameter(ray, Vec2{1, 1}), 0);
    EXPECT_DOUBLE_EQ(rayParameter(ray, Vec2{-2, -3}), -5);
    // A point off the line counts by its foot point.
    EXPECT_DOUBLE_EQ(rayParameter(ray, Vec2{4 - 0.8, 5 + 0.6}), 5);
}

TEST(PlaneRay, PointAtWorksOutsideTheSegment) {
    const PlaneRay ray{true, 0, 2, {1, 2}, {1, 0}};
    // The parameters -3 and 7.5 lie outside the range 0 to 2 stored in the ray, yet the call must
    // succeed without clamping them.
    const double ts[] = {-3, 0, 1, 2, 7.5};
    for (double t : ts) {
        Vec2 out{0, 0};
        EXPECT_EQ(rayPointAt(out, ray, t), 1);
        EXPECT_DOUBLE_EQ(out.x, 1 + t);
        EXPECT_DOUBLE_EQ(out.y, 2);
    }
}

TEST(PlaneRay, IntersectFindsTheCrossingOfTheLines) {
    struct Case {
        PlaneRay a, b;
        Vec2 expected;
    };
    // The second case also shows that directions need not have length 1: (5, 5) is 5 steps of (1,
    // 1) and 5 steps of (-1, 1) from (10, 0). In the third, 5 steps of (0.6, 0.8) from (-2, -2)
    // reach (1, 2).
    const Case cases[] = {
        {{true, 0, 1, {0, 0}, {1, 0}}, {true, 0, 1, {2, -1}, {0, 1}}, {2, 0}},
        // defined, tMin and tMax play no part: the lines cross beyond both segments.
        {{false, 0, 0, {0, 0}, {1, 1}}, {false, 5, 6, {10, 0}, {-1, 1}}, {5, 5}},
        {{true, 0, 1, {1, 3}, {0, -1}}, {true, 0, 1, {-2, -2}, {0.6, 0.8}}, {1, 2}},
    };
    for (const Case& c : cases) {
        Vec2 out{-99, -99};
        ASSERT_EQ(rayIntersect(out, c.a, c.b), 1);
        EXPECT_NEAR(out.x, c.expected.x, 1e-12);
        EXPECT_NEAR(out.y, c.expected.y, 1e-12);
    }
}

TEST(PlaneRay, IntersectOfParallelLinesFailsAndLeavesOut) {
    struct Case {
        Vec2 va, vb;
    };
    const Case cases[] = {
        {{1, 0}, {-1, 0}},      // anti-parallel
        {{1, 0}, {1, 0}},       // parallel
        {{1, 0}, {1, 5e-7}},    // cross below the guard
        {{0, 0}, {0, 1}},       // a zero direction
        {{kNaN, 0}, {0, 1}},    // not a number
    };
    // The base (0, 0) makes the parallel pairs the very same line. They share all their points,
    // but no single crossing exists, so that must fail too.
    const Vec2 bases[] = {{0, 0}, {3, 4}, {-7, 2}};
    for (const Case& c : cases) {
        for (const Vec2& base : bases) {
            const PlaneRay a{true, 0, 1, {0, 0}, c.va};
            const PlaneRay b{true, 0, 1, base, c.vb};
            Vec2 out{-99, -99};
            EXPECT_EQ(rayIntersect(out, a, b), 0);
            EXPECT_EQ(out.x, -99);
            EXPECT_EQ(out.y, -99);
        }
    }
}

TEST(PlaneRay, IntersectThatIsNotFiniteFails) {
    // The directions have a cross product of 1, so the parallel guard does not stop this pair. The
    // infinite base has to be caught by a check for finite values before anything is written to
    // out.
    const PlaneRay a{true, 0, 1, {kInf, 0}, {1, 0}};
    const PlaneRay b{true, 0, 1, {0, 0}, {0, 1}};
    Vec2 out{-99, -99};
    EXPECT_EQ(rayIntersect(out, a, b), 0);
    EXPECT_EQ(out.x, -99);
}

}  // namespace
}  // namespace ecc200
