/*
 * Checks the directed angle test and the choice of a symbol's first edge from two trails that
 * start at a seed. Rays are built by hand, so each expected corner is simple arithmetic: start
 * plus length times direction. A table of ray pairs goes through one helper that compares the
 * result, the corners and the fitted matrix. Separate tests cover outcomes where the region's
 * state matters even though the result is 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "locate/first_edge.h"
#include "locate_test_context.h"

namespace ecc200 {
namespace {

using locatetest::BlankContext;

constexpr double kHalfPi = 1.5707963267948966;

// With a unit direction, tMax is the trail's length in pixels and p + tMax * v its far end: (100,
// 100) going up by 30 ends at (100, 130).
PlaneRay ray(Vec2 p, Vec2 v, double tMax) { return PlaneRay{true, 0.0, tMax, p, v}; }
PlaneRay undefinedRay() { return PlaneRay{false, 0.0, 0.0, {0, 0}, {0, 0}}; }

TEST(AngleDeviationCos, RightAnglesAndOpposites) {
    EXPECT_NEAR(angleDeviationCos({0, 1}, {0, 0}, {1, 0}, kHalfPi), 1.0, 1e-12);
    EXPECT_NEAR(angleDeviationCos({0, 1}, {0, 0}, {1, 0}, 0.0), 0.0, 1e-12);
    // The angle is signed, counter-clockwise from the third point to the first: here it is -90
    // degrees, 180 away from the expected +90, hence -1.
    EXPECT_NEAR(angleDeviationCos({1, 0}, {0, 0}, {0, 1}, kHalfPi), -1.0, 1e-12);
    // Lengths do not matter, only directions; a vertex away from the origin.
    EXPECT_NEAR(angleDeviationCos({5, 40}, {5, 3}, {90, 3}, kHalfPi), 1.0, 1e-12);
    // 40 degrees off a right angle.
    const double a = kHalfPi + 0.6981317007977318;
    EXPECT_NEAR(angleDeviationCos({std::cos(a), std::sin(a)}, {0, 0}, {1, 0}, kHalfPi),
                std::cos(0.6981317007977318), 1e-12);
    // A straight line seen with angle pi.
    EXPECT_NEAR(angleDeviationCos({-3, 0}, {0, 0}, {7, 0}, 2 * kHalfPi), 1.0, 1e-12);
}

// The corners are read only when result is 1, so rows expecting 0 leave them empty.
struct Expected {
    int result;
    Vec2 bottomLeft;
    Vec2 topLeft;
};

void runAlign(const PlaneRay& plus, const PlaneRay& minus, const Expected& e, const char* what) {
    BlankContext b(300, 300);
    SymbolRegion r{};
    r.status = 1;
    EXPECT_EQ(alignFirstEdge(b.context, r, plus, minus), e.result) << what;
    // A result of 0 says nothing about the corners, which may already be set when the later
    // rebuild fails.
    if (e.result == 1) {
        EXPECT_EQ(r.cornerMask, 9u) << what;
        EXPECT_NEAR(r.bottomLeft.x, e.bottomLeft.x, 1e-9) << what;
        EXPECT_NEAR(r.bottomLeft.y, e.bottomLeft.y, 1e-9) << what;
        EXPECT_NEAR(r.topLeft.x, e.topLeft.x, 1e-9) << what;
        EXPECT_NEAR(r.topLeft.y, e.topLeft.y, 1e-9) << what;
        Vec2 fit;
        ASSERT_EQ(mat3ApplyPoint(fit, r.topLeft, r.raw2fit), 1);
        EXPECT_NEAR(fit.x, 0.0, 1e-9) << what;
        EXPECT_NEAR(fit.y, 1.0, 1e-9) << what;
    }
}

TEST(AlignFirstEdge, NoRayLeavesTheRegionUntouched) {
    // The non-zero corner (7, 7) would reveal a reset as well as a write.
    BlankContext b(300, 300);
    SymbolRegion r{};
    r.bottomLeft = {7, 7};
    EXPECT_EQ(alignFirstEdge(b.context, r, undefinedRay(), undefinedRay()), 0);
    EXPECT_EQ(r.cornerMask, 0u);
    EXPECT_EQ(r.bottomLeft.x, 7.0);
    EXPECT_EQ(r.topLeft.x, 0.0);
}

TEST(AlignFirstEdge, ChoiceOfTheEdge) {
    const Vec2 seed{100, 100};
    const Vec2 up{0, 1};
    const Vec2 right{1, 0};
    // Perpendicular trails yield an edge only if plus/minus is strictly above 5 or below 0.2, so
    // 25/5 and 6/30 both give 0. In the last row the minus end is (100 + 20 * 0.05, 100 - 20 *
    // 0.99875) = (101, 80.025).
    const struct {
        PlaneRay plus, minus;
        Expected e;
        const char* what;
    } cases[] = {
        {ray(seed, up, 30), undefinedRay(), {1, seed, {100, 130}}, "plus alone"},
        {undefinedRay(), ray(seed, right, 30), {1, seed, {130, 100}}, "minus alone"},
        {ray(seed, up, 11), undefinedRay(), {0, {}, {}}, "alone but 11 long"},
        {ray(seed, up, 12), undefinedRay(), {1, seed, {100, 112}}, "alone, exactly 12"},
        {ray(seed, up, 30), ray(seed, right, 5), {1, seed, {100, 130}}, "ratio 6: plus"},
        {ray(seed, up, 30), ray(seed, right, 7), {0, {}, {}}, "ratio 4.3"},
        {ray(seed, up, 7), ray(seed, right, 30), {0, {}, {}}, "ratio 0.23"},
        {ray(seed, up, 5), ray(seed, right, 30), {1, seed, {130, 100}}, "ratio 0.17: minus"},
        {ray(seed, up, 25), ray(seed, right, 5), {0, {}, {}}, "ratio exactly 5"},
        {ray(seed, up, 6), ray(seed, right, 30), {0, {}, {}}, "ratio exactly 0.2"},
        // Opposite trails are joined, from the -1 end to the +1 end.
        {ray(seed, right, 6.25), ray(seed, {-1, 0}, 6.25), {1, {93.75, 100}, {106.25, 100}},
         "joined 12.5"},
        {ray(seed, right, 5.75), ray(seed, {-1, 0}, 5.75), {0, {}, {}}, "joined 11.5"},
        {ray(seed, up, 20), ray(seed, {0.05, -0.99875}, 20),
         {1, {101, 80.025}, {100, 120}}, "joined, nearly opposite"},
    };
    for (const auto& c : cases) runAlign(c.plus, c.minus, c.e, c.what);
}

TEST(AlignFirstEdge, JoinedTrailsWithCoincidentEndsFail) {
    // Opposite directions but both far ends at the same point.
    BlankContext b(300, 300);
    SymbolRegion r{};
    const PlaneRay plus = ray({100, 100}, {1, 0}, 10);
    // Both far ends fall on x = 110 (100 + 10 and 120 - 10), leaving a joined edge of zero length
    // with no direction.
    const PlaneRay minus = ray({120, 100}, {-1, 0}, 10);
    EXPECT_EQ(alignFirstEdge(b.context, r, plus, minus), 0);
    EXPECT_EQ(r.cornerMask, 0u);
}

TEST(AlignFirstEdge, ResultIsThatOfTheRebuild) {
    // An edge that leaves the picture: the corners are set but the rebuild fails.
    BlankContext b(120, 120);
    SymbolRegion r{};
    EXPECT_EQ(alignFirstEdge(b.context, r, ray({100, 100}, {0, 1}, 30), undefinedRay()), 0);
    // The mask alone is therefore no sign of success; only the return value tells.
    EXPECT_EQ(r.cornerMask, 9u);
    EXPECT_NEAR(r.topLeft.y, 130.0, 1e-12);
}

}  // namespace
}  // namespace ecc200
