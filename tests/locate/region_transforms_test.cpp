/*
 * Turns corner points into a pair of matrices between picture coordinates and the unit square, and
 * checks when that must be refused. A test builds a record with regionWith, which stores points
 * through regionSetCorner, then calls regionBuildTransforms, whose result is 1 for success and 0
 * for refusal. On success, raw2fit and fit2raw are probed by sending known points through apply.
 * The BlankContext supplies the picture size that bounds the given corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "locate/symbol_region.h"
#include "locate_test_context.h"

namespace ecc200 {
namespace {

using locatetest::BlankContext;

constexpr double kPi = 3.141592653589793;

// A failed projection is recorded with EXPECT rather than ASSERT, because googletest's ASSERT
// macros can't be used in a function that returns a value. The test then carries on with whatever
// is in out.
Vec2 apply(const Mat3& m, Vec2 p) {
    Vec2 out;
    EXPECT_EQ(mat3ApplyPoint(out, p, m), 1);
    return out;
}

void expectNear(Vec2 actual, Vec2 expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Compares bytes, which is stricter than a tolerance: even a recomputed matrix differing in the
// last bit, or 0.0 against -0.0, counts as changed.
bool sameMatrix(const Mat3& a, const Mat3& b) { return std::memcmp(&a, &b, sizeof(Mat3)) == 0; }

// Corners given as {bottomLeft, bottomRight, topRight, topLeft}; a mask bit
// that is not in mask leaves that corner unset.
SymbolRegion regionWith(uint32_t mask, Vec2 c1, Vec2 c2, Vec2 c4, Vec2 c8) {
    // Value-initialised, so a corner that is never set reads as (0, 0) and the mask starts empty.
    SymbolRegion r{};
    r.status = 1;
    // The mask alone decides which points are stored. Callers pass {} for corners they leave out,
    // and that point is never looked at.
    if (mask & cornerBottomLeft) regionSetCorner(r, cornerBottomLeft, c1);
    if (mask & cornerBottomRight) regionSetCorner(r, cornerBottomRight, c2);
    if (mask & cornerTopRight) regionSetCorner(r, cornerTopRight, c4);
    if (mask & cornerTopLeft) regionSetCorner(r, cornerTopLeft, c8);
    return r;
}

// The smallest set used here: the left side alone, from which the other two corners are completed.
constexpr uint32_t kFirstEdge = cornerBottomLeft | cornerTopLeft;
constexpr uint32_t kThree = cornerBottomLeft | cornerBottomRight | cornerTopLeft;
constexpr uint32_t kAll = 15;

TEST(RegionSetCorner, EachBitSetsItsCornerOnly) {
    const struct {
        uint32_t bit;
        // A pointer to member lets one loop check the corner that belongs to the bit and also
        // prove that the other three stayed zero.
        Vec2 SymbolRegion::*field;
    } cases[] = {{1, &SymbolRegion::bottomLeft},
                 {2, &SymbolRegion::bottomRight},
                 {4, &SymbolRegion::topRight},
                 {8, &SymbolRegion::topLeft}};
    for (const auto& c : cases) {
        SymbolRegion r{};
        // Both values are exact in binary, so exact comparison is right. The negative y also shows
        // that storing a corner does no bounds check; regionBuildTransforms does that.
        regionSetCorner(r, c.bit, Vec2{3.5, -2.25});
        EXPECT_EQ(r.cornerMask, c.bit);
        EXPECT_EQ((r.*c.field).x, 3.5);
        EXPECT_EQ((r.*c.field).y, -2.25);
        for (const auto& other : cases) {
            if (other.bit == c.bit) continue;
            EXPECT_EQ((r.*other.field).x, 0.0);
            EXPECT_EQ((r.*other.field).y, 0.0);
        }
    }
    // Setting a corner twice keeps the mask and replaces the point.
    SymbolRegion r{};
    regionSetCorner(r, 2, Vec2{1, 1});
    regionSetCorner(r, 8, Vec2{4, 4});
    // The mask stays 2 | 8 = 10, while the point for bit 2 goes from (1, 1) to (7, 9).
    regionSetCorner(r, 2, Vec2{7, 9});
    EXPECT_EQ(r.cornerMask, 10u);
    EXPECT_EQ(r.bottomRight.x, 7.0);
    EXPECT_EQ(r.bottomRight.y, 9.0);
}

TEST(RegionSetCorner, ValueThatIsNoCornerBitChangesNothing) {
    // No bit, two combinations of bits, and a single bit beyond the four corners: only exactly one
    // of 1, 2, 4 and 8 is accepted.
    for (uint32_t bit : {0u, 3u, 5u, 16u}) {
        SymbolRegion r{};
        regionSetCorner(r, bit, Vec2{5, 5});
        EXPECT_EQ(r.cornerMask, 0u) << bit;
        EXPECT_EQ(r.bottomLeft.x, 0.0);
        EXPECT_EQ(r.topLeft.x, 0.0);
    }
}

TEST(RegionBuildTransforms, TwoCornersCompleteASquare) {
    BlankContext b(200, 200);
    SymbolRegion r = regionWith(kFirstEdge, {100, 100}, {}, {}, {100, 150});
    ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
    // The side is 50 long, so the point 25 right of and 25 above bottomLeft lands at 25 / 50 = 0.5
    // on both axes.
    expectNear(apply(r.raw2fit, {125, 125}), {0.5, 0.5}, 1e-12);
    expectNear(apply(r.fit2raw, {1, 1}), {150, 150}, 1e-9);
    // The first side is (0, 50). Turned a quarter clockwise, with y pointing up, it becomes (50,
    // 0), which puts bottomRight at (150, 100).
    expectNear(apply(r.fit2raw, {1, 0}), {150, 100}, 1e-9);  // completed clockwise
    expectNear(apply(r.raw2fit, {100, 150}), {0, 1}, 1e-12);
    // A similarity: no perspective terms.
    EXPECT_NEAR(r.raw2fit.m[0][2], 0.0, 1e-15);
    EXPECT_NEAR(r.raw2fit.m[1][2], 0.0, 1e-15);
    // The synthesised corners exist only during the call.
    EXPECT_EQ(r.cornerMask, kFirstEdge);
    EXPECT_EQ(r.bottomRight.x, 0.0);
    EXPECT_EQ(r.topRight.x, 0.0);
}

TEST(RegionBuildTransforms, SquareOfAnyOrientationMapsToTheUnitSquare) {
    BlankContext b(400, 400);
    for (double degrees = -180; degrees < 180; degrees += 15) {
        const double a = degrees * kPi / 180;
        const Vec2 c1{200, 200};
        // c8 and c2 are (0, 60) and (60, 0) turned by the same angle, so c2 stays a quarter turn
        // clockwise from c8. Only c8 is given to the region; c2 is the expected completion.
        const Vec2 c8{200 - 60 * std::sin(a), 200 + 60 * std::cos(a)};
        const Vec2 c2{200 + 60 * std::cos(a), 200 + 60 * std::sin(a)};
        SymbolRegion r = regionWith(kFirstEdge, c1, {}, {}, c8);
        ASSERT_EQ(regionBuildTransforms(b.context, r), 1) << degrees;
        expectNear(apply(r.raw2fit, c2), {1, 0}, 1e-9);
        expectNear(apply(r.raw2fit, c8), {0, 1}, 1e-9);
        // A square needs no perspective, so an inner point is a plain weighted sum of the two
        // sides. At 0 degrees, (0.25, 0.75) gives (215, 245).
        expectNear(apply(r.fit2raw, {0.25, 0.75}),
                   {c1.x + 0.25 * (c2.x - c1.x) + 0.75 * (c8.x - c1.x),
                    c1.y + 0.25 * (c2.y - c1.y) + 0.75 * (c8.y - c1.y)},
                   1e-9);
    }
}

// The minimum side length of 8 is inclusive, and applies both to the first side and to a given
// bottom side.
TEST(RegionBuildTransforms, SideLengthBounds) {
    BlankContext b(200, 200);
    const struct {
        uint32_t mask;
        Vec2 c2;
        Vec2 c8;
        int expected;
    } cases[] = {
        {kFirstEdge, {}, {100, 108}, 1},         // first edge exactly 8
        {kFirstEdge, {}, {100, 107.99}, 0},      // 7.99
        {kThree, {108, 100}, {100, 150}, 1},     // given bottom side exactly 8
        {kThree, {107.99, 100}, {100, 150}, 0},  // 7.99
    };
    for (const auto& c : cases) {
        SymbolRegion r = regionWith(c.mask, {100, 100}, c.c2, {}, c.c8);
        EXPECT_EQ(regionBuildTransforms(b.context, r), c.expected)
            << c.c2.x << " " << c.c8.y;
    }
}

// Opposite sides may differ by a factor of exactly 2, whichever is longer: 40 / 20 passes, while
// 40.1 / 20 and 40 / 19.95, both about 2.005, fail. In each case the other pair of sides stays
// well within the ratio, so only the named pair decides.
TEST(RegionBuildTransforms, OppositeSideRatioBounds) {
    BlankContext b(300, 300);
    const struct {
        Vec2 c2, c4, c8;
        int expected;
        const char* what;
    } cases[] = {
        {{140, 100}, {140, 140}, {100, 120}, 1, "left 20, right 40"},
        {{140, 100}, {140, 140.1}, {100, 120}, 0, "left 20, right 40.1"},
        {{140, 100}, {140, 120}, {100, 140}, 1, "left 40, right 20"},
        {{140, 100}, {140, 119.95}, {100, 140}, 0, "left 40, right 19.95"},
        {{120, 100}, {140, 140}, {100, 140}, 1, "bottom 20, top 40"},
        {{120, 100}, {140.1, 140}, {100, 140}, 0, "bottom 20, top 40.1"},
    };
    for (const auto& c : cases) {
        SymbolRegion r = regionWith(kAll, {100, 100}, c.c2, c.c4, c.c8);
        EXPECT_EQ(regionBuildTransforms(b.context, r), c.expected) << c.what;
    }
}

TEST(RegionBuildTransforms, CornerAngleTolerance) {
    BlankContext b(400, 400);
    // The first side points along +y; bottomRight is given at the angle
    // -deviation (0 is the right angle, clockwise from the first side).
    const struct {
        // The limit lies between 39 and 41 degrees either way. At 180 the sides are again
        // perpendicular, but bottomRight is on the wrong side, so the sign of the angle matters
        // and not just its size.
        double deviation;
        int expected;
    } cases[] = {{0, 1}, {39, 1}, {-39, 1}, {41, 0}, {-41, 0}, {180, 0}};
    for (const auto& c : cases) {
        const double a = -c.deviation * kPi / 180;
        const Vec2 c2{200 + 60 * std::cos(a), 200 + 60 * std::sin(a)};
        SymbolRegion r = regionWith(kThree, {200, 200}, c2, {}, {200, 260});
        EXPECT_EQ(regionBuildTransforms(b.context, r), c.expected) << c.deviation;
    }
}

TEST(RegionBuildTransforms, WrongHandednessFails) {
    BlankContext b(200, 200);
    SymbolRegion right = regionWith(kThree, {100, 100}, {150, 100}, {}, {100, 150});
    EXPECT_EQ(regionBuildTransforms(b.context, right), 1);
    // The mirror image: bottomRight on the counter-clockwise side of the first side.
    SymbolRegion mirror = regionWith(kThree, {100, 100}, {50, 100}, {}, {100, 150});
    // Lengths and the size of the angle match the accepted region above, so handedness is the only
    // thing left to refuse.
    EXPECT_EQ(regionBuildTransforms(b.context, mirror), 0);
    // All four corners in the mirrored order.
    SymbolRegion mirrorAll = regionWith(kAll, {100, 100}, {50, 100}, {50, 150}, {100, 150});
    EXPECT_EQ(regionBuildTransforms(b.context, mirrorAll), 0);
}

TEST(RegionBuildTransforms, PictureBoundsIncludeTheLastRowAndColumn) {
    BlankContext b(100, 100);  // addressable 0 .. 99
    const Vec2 base[4] = {{0, 0}, {99, 0}, {99, 99}, {0, 99}};
    // Signs that point out of the picture at each corner. Together with the two axes they give
    // eight moves of 0.001, such as x from 99 to 99.001 at corner 1, too small to upset the
    // length, ratio or angle checks.
    const double outX[4] = {-1, 1, 1, -1};
    const double outY[4] = {-1, -1, 1, 1};
    SymbolRegion r = regionWith(kAll, base[0], base[1], base[2], base[3]);
    EXPECT_EQ(regionBuildTransforms(b.context, r), 1);
    for (int i = 0; i < 4; ++i) {
        for (int axis = 0; axis < 2; ++axis) {
            Vec2 c[4] = {base[0], base[1], base[2], base[3]};
            if (axis == 0)
                c[i].x += 0.001 * outX[i];
            else
                c[i].y += 0.001 * outY[i];
            SymbolRegion moved = regionWith(kAll, c[0], c[1], c[2], c[3]);
            EXPECT_EQ(regionBuildTransforms(b.context, moved), 0) << "corner " << i << " axis " << axis;
        }
    }
    // A completed corner outside the picture is not tested.
    SymbolRegion twoCorners = regionWith(kFirstEdge, {60, 10}, {}, {}, {60, 90});
    // The first side is 80 long, so the completed corners fall at x = 140 in a picture 100 wide.
    // Only given corners have to lie inside.
    EXPECT_EQ(regionBuildTransforms(b.context, twoCorners), 1);
}

// Ordered comparisons with NaN are false, so a check that rejects only when a value is too small
// or too large would let it through. Both a given third corner and the first side itself are
// tried.
TEST(RegionBuildTransforms, NotANumberCornerFails) {
    BlankContext b(200, 200);
    const double nan = std::nan("");
    SymbolRegion r = regionWith(kThree, {100, 100}, {nan, 100}, {}, {100, 150});
    EXPECT_EQ(regionBuildTransforms(b.context, r), 0);
    SymbolRegion s = regionWith(kFirstEdge, {100, 100}, {}, {}, {100, nan});
    EXPECT_EQ(regionBuildTransforms(b.context, s), 0);
}

// Crossing of the lines a-b and c-d.
Vec2 crossing(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Zero when the lines are parallel, so callers must pass lines that really cross. For the
    // first trapezoid's diagonals den is 12800, u is 0 and v is 24000, giving (150, 150).
    const double den = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    const double u = a.x * b.y - a.y * b.x;
    const double v = c.x * d.y - c.y * d.x;
    return {(u * (c.x - d.x) - (a.x - b.x) * v) / den, (u * (c.y - d.y) - (a.y - b.y) * v) / den};
}

TEST(RegionBuildTransforms, TrapezoidIsAFullPerspective) {
    BlankContext b(400, 400);
    const struct {
        Vec2 c1, c2, c4, c8;
    } cases[] = {
        {{100, 100}, {200, 100}, {180, 180}, {120, 180}},  // top shorter than bottom
        {{100, 100}, {220, 110}, {200, 230}, {90, 190}},   // general quadrilateral
        {{300, 100}, {300, 200}, {220, 190}, {210, 110}},  // turned, right side shorter
    };
    for (const auto& c : cases) {
        SymbolRegion r = regionWith(kAll, c.c1, c.c2, c.c4, c.c8);
        ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
        expectNear(apply(r.raw2fit, c.c1), {0, 0}, 1e-9);
        expectNear(apply(r.raw2fit, c.c2), {1, 0}, 1e-9);
        expectNear(apply(r.raw2fit, c.c4), {1, 1}, 1e-9);
        expectNear(apply(r.raw2fit, c.c8), {0, 1}, 1e-9);
        // A perspective map keeps straight lines straight, so the centre of the square must land
        // where the diagonals cross. In the first case that is (150, 150), not the corner average
        // (150, 140), so an affine approximation would fail here.
        expectNear(apply(r.fit2raw, {0.5, 0.5}), crossing(c.c1, c.c4, c.c2, c.c8), 1e-9);
        // fit2raw undoes raw2fit everywhere, not just at the corners.
        for (Vec2 p : {Vec2{150, 140}, Vec2{10, 350}, Vec2{260, 20}})
            expectNear(apply(r.fit2raw, apply(r.raw2fit, p)), p, 1e-8);
        // Guards the test itself: the perspective terms must be really present, not rounded away.
        EXPECT_GT(std::fabs(r.raw2fit.m[0][2]) + std::fabs(r.raw2fit.m[1][2]), 1e-6);
    }
}

TEST(RegionBuildTransforms, ParallelogramHasNoPerspective) {
    BlankContext b(300, 300);
    // The sides meet at about 84 degrees and differ in length, so the region is accepted without
    // being a square.
    SymbolRegion r = regionWith(kThree, {100, 100}, {180, 120}, {}, {90, 170});
    ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
    expectNear(apply(r.raw2fit, {170, 190}), {1, 1}, 1e-9);  // c8 + (c2 - c1)
    EXPECT_NEAR(r.raw2fit.m[0][2], 0.0, 1e-12);
    EXPECT_NEAR(r.raw2fit.m[1][2], 0.0, 1e-12);
}

TEST(RegionBuildTransforms, FailedRebuildKeepsThePreviousTransforms) {
    BlankContext b(200, 200);
    SymbolRegion r = regionWith(kFirstEdge, {100, 100}, {}, {}, {100, 150});
    ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
    // Copies are taken before the failing call, since that call works on the same record.
    const Mat3 raw2fit = r.raw2fit;
    const Mat3 fit2raw = r.fit2raw;
    regionSetCorner(r, cornerBottomRight, Vec2{50, 100});  // wrong handedness
    EXPECT_EQ(regionBuildTransforms(b.context, r), 0);
    EXPECT_TRUE(sameMatrix(r.raw2fit, raw2fit));
    EXPECT_TRUE(sameMatrix(r.fit2raw, fit2raw));
    expectNear(apply(r.raw2fit, {150, 150}), {1, 1}, 1e-9);
    // The corner that failed stays in the record.
    EXPECT_EQ(r.bottomRight.x, 50.0);
    // Failure rolls back neither the mask nor the point, so the corners and the matrices now
    // disagree. A caller that tries again must replace this corner first.
    EXPECT_EQ(r.cornerMask, kThree);
}

}  // namespace
}  // namespace ecc200
