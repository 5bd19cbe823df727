#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "locate/edge_calibration.h"
#include "locate/edge_trace.h"
#include "locate/second_edge.h"
#include "locate/symbol_region.h"
#include "locate_test_context.h"

namespace ecc200 {
namespace {

using locatetest::BlankContext;
using locatetest::paintRectangle;
using locatetest::setCell;

Vec2 apply(const Mat3& m, Vec2 p) {
    Vec2 out;
    EXPECT_EQ(mat3ApplyPoint(out, p, m), 1);
    return out;
}

struct FrameCase {
    const char* name;
    LocalFrame frame;
    Vec2 (*toLocal)(Vec2);  // the frame's formula, written out
    Vec2 sideStart;         // fit point at local (0, 1)
    Vec2 sideEnd;           // fit point at the other end of the side
    double slope;           // the side's slope in the local frame
};

std::vector<FrameCase> frames() {
    return {
        {"hypothesis 0", secondEdgeFrame(0), [](Vec2 p) { return Vec2{p.x, p.x + p.y}; },
         {0, 1}, {1, 1}, 1},
        {"hypothesis 1", secondEdgeFrame(1), [](Vec2 p) { return Vec2{-p.x, p.y - p.x}; },
         {0, 1}, {-1, 1}, 1},
        {"hypothesis 2", secondEdgeFrame(2), [](Vec2 p) { return Vec2{p.x, 1 + p.x - p.y}; },
         {0, 0}, {1, 0}, 1},
        {"hypothesis 3", secondEdgeFrame(3), [](Vec2 p) { return Vec2{-p.x, 1 - p.x - p.y}; },
         {0, 0}, {-1, 0}, 1},
        {"right edge", rightEdgeFrame(), [](Vec2 p) { return Vec2{1.25 * p.y, p.x + 0.5 * p.y}; },
         {1, 0}, {1, 1}, 0.4},
        {"top edge", topEdgeFrame(), [](Vec2 p) { return Vec2{p.x, 0.5 * p.x + p.y}; },
         {0, 1}, {1, 1}, 0.5},
    };
}

TEST(LocalFrames, MatchTheirFormulasAndInvertEachOther) {
    const Vec2 samples[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.3, -0.7}, {-2, 5}};
    for (const FrameCase& c : frames()) {
        for (Vec2 p : samples) {
            const Vec2 local = apply(c.frame.toLocal, p);
            const Vec2 expected = c.toLocal(p);
            EXPECT_NEAR(local.x, expected.x, 1e-12) << c.name;
            EXPECT_NEAR(local.y, expected.y, 1e-12) << c.name;
            const Vec2 back = apply(c.frame.toFit, local);
            EXPECT_NEAR(back.x, p.x, 1e-12) << c.name;
            EXPECT_NEAR(back.y, p.y, 1e-12) << c.name;
        }
        // The side starts at local (0, 1) and rises to the right with its slope.
        const Vec2 s = apply(c.frame.toLocal, c.sideStart);
        const Vec2 e = apply(c.frame.toLocal, c.sideEnd);
        EXPECT_NEAR(s.x, 0, 1e-12) << c.name;
        EXPECT_NEAR(s.y, 1, 1e-12) << c.name;
        EXPECT_GT(e.x, 0.5) << c.name;
        EXPECT_NEAR((e.y - s.y) / (e.x - s.x), c.slope, 1e-12) << c.name;
    }
}

TEST(LocalFrames, WalkStartsJustBeforeTheSideBelowItsStart) {
    // The walk's start, local (-0.003, 0.9), in fit coordinates.
    const struct {
        int frame;
        Vec2 fit;
    } cases[] = {
        {0, {-0.003, 0.903}}, {1, {0.003, 0.903}}, {2, {-0.003, 0.097}},
        {3, {0.003, 0.097}},  {4, {0.9012, -0.0024}}, {5, {-0.003, 0.9015}},
    };
    const std::vector<FrameCase> all = frames();
    for (const auto& c : cases) {
        const Vec2 fit = apply(all[c.frame].frame.toFit, Vec2{-0.003, 0.9});
        EXPECT_NEAR(fit.x, c.fit.x, 1e-12) << all[c.frame].name;
        EXPECT_NEAR(fit.y, c.fit.y, 1e-12) << all[c.frame].name;
    }
}

TEST(ChooseSecondEdgeHypothesis, ScoreTiesAndMinimumPoints) {
    const struct {
        int32_t steps[4];
        int32_t weakPairs[4];
        int expected;
        const char* what;
    } cases[] = {
        {{4, 0, 0, 0}, {0, 0, 0, 0}, -1, "four points win the vote but are too few"},
        {{5, 0, 0, 0}, {0, 0, 0, 0}, 0, "five points pass"},
        {{3, 4, 0, 0}, {0, 0, 0, 0}, -1, "best has four"},
        {{0, 0, 0, 5}, {0, 0, 0, 0}, 3, "only the last trace found points"},
        {{10, 10, 10, 10}, {1, 1, 1, 1}, 0, "four-way tie keeps 0"},
        {{6, 12, 0, 0}, {0, 1, 0, 0}, 0, "6/1 ties 12/2"},
        {{6, 13, 0, 0}, {0, 1, 0, 0}, 1, "13/2 beats 6/1"},
        {{0, 20, 30, 20}, {0, 1, 2, 0}, 3, "scores 10, 10, 20"},
        {{0, 20, 30, 10}, {0, 1, 2, 0}, 1, "scores 10, 10, 10: the lower of the tie"},
        {{40, 9, 0, 0}, {9, 0, 0, 0}, 1, "many weak pairs lose to fewer points"},
        {{0, 0, 0, 0}, {3, 0, 0, 0}, -1, "no trace found anything"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseSecondEdgeHypothesis(c.steps, c.weakPairs), c.expected) << c.what;
}

TEST(CalibrationSideEnds, CrossingsAndParallelSides) {
    const struct {
        int which;
        Vec2 near, far;
        int result;
        Vec2 start, end;
    } cases[] = {
        {8, {0.98, 0.1}, {1.02, 0.9}, 1, {0.975, 0}, {1.025, 1}},
        {8, {1, 0.2}, {1, 0.7}, 1, {1, 0}, {1, 1}},
        {8, {1.1, 0.5}, {0.9, 0.5}, 0, {}, {}},    // same fit y: no crossing
        {1, {0.1, 1.02}, {0.9, 0.98}, 1, {0, 1.025}, {1, 0.975}},
        {1, {0.3, 1}, {0.3, 1.2}, 0, {}, {}},      // same fit x
        {4, {0.2, 1}, {0.6, 1.2}, 1, {0, 0.9}, {1, 1.4}},  // any other value: top edge
    };
    for (const auto& c : cases) {
        Vec2 start{-9, -9};
        Vec2 end{-9, -9};
        ASSERT_EQ(calibrationSideEnds(c.which, c.near, c.far, start, end), c.result);
        if (!c.result) continue;
        EXPECT_NEAR(start.x, c.start.x, 1e-12);
        EXPECT_NEAR(start.y, c.start.y, 1e-12);
        EXPECT_NEAR(end.x, c.end.x, 1e-12);
        EXPECT_NEAR(end.y, c.end.y, 1e-12);
    }
}

void expectCorner(Vec2 actual, Vec2 expected, double tolerance, const char* name) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << name;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << name;
}

// A dark square whose outer boundary runs along the pixel edges at 60 and 140:
// its gradient peaks lie between the last dark and the first light pixel.
// The tracer's edge points are walker positions shifted by the peak offset, so
// they carry the walker's own sub-pixel position (up to half a pixel), and the
// support points are the outermost of them: outlines come out up to about a
// pixel outside the boundary.
constexpr double kOutlineTolerance = 1.5;
class SolidSquare : public ::testing::Test {
protected:
    BlankContext b{200, 200};
    void SetUp() override { paintRectangle(*b.image, 60, 60, 140, 140); }
};

// The square's top side traced in the frame local (x, b x + y), where it has
// the local slope b. The support table covers slopes tan(k pi / 16) for k
// = 0..7: a side gentler than tan(pi / 16) has its near and far points both
// from entry 1 (the far point is never taken from entry 0), one steeper than
// tan(7 pi / 16) has no support point near its start; between them the near
// point is the side's start and the far point its end.
TEST_F(SolidSquare, TracedSlopesLieWithinTheSupportTable) {
    SymbolRegion r{};
    regionSetCorner(r, cornerBottomLeft, Vec2{59.5, 59.5});
    regionSetCorner(r, cornerTopLeft, Vec2{59.5, 139.5});
    ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
    const struct {
        double slope;
        bool traced;
    } cases[] = {{0.1, false}, {0.19, false}, {0.21, true}, {0.3, true}, {0.5, true},
                 {0.8, true},  {1.3, true},   {2.0, true},  {4.0, true}, {5.2, false},
                 {6.0, false}};
    for (const auto& c : cases) {
        Mat3 toLocal;
        Mat3 toFit;
        mat3Shear(toLocal, 0, c.slope);
        mat3Shear(toFit, 0, -c.slope);
        Vec2 near{}, far{}, extreme{};
        int32_t weakPairs = 0;
        const int32_t steps =
            traceEdgeSupport(b.context, r, toLocal, toFit, near, far, extreme, weakPairs);
        if (!c.traced) {
            EXPECT_EQ(steps, 0) << c.slope;
            continue;
        }
        EXPECT_GT(steps, 0) << c.slope;
        // The side spans picture x 59.5 .. 139.5 along y = 139.5.
        EXPECT_LT(near.x, 59.5 + 0.1 * 80) << c.slope;
        EXPECT_NEAR(near.y, 139.5, kOutlineTolerance) << c.slope;
        EXPECT_GT(far.x, 59.5 + 0.8 * 80) << c.slope;
        EXPECT_NEAR(far.y, 139.5, kOutlineTolerance) << c.slope;
        // The outermost point near the start: the corner where the side begins.
        expectCorner(extreme, {59.5, 139.5}, kOutlineTolerance, "extreme");
    }
}

TEST_F(SolidSquare, SecondEdgeThenCalibrationFindTheOutline) {
    // First side measured along the left boundary (x = 59.5), a little short.
    SymbolRegion r{};
    regionSetCorner(r, cornerBottomLeft, Vec2{59.5, 70});
    regionSetCorner(r, cornerTopLeft, Vec2{59.5, 130});
    ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
    ASSERT_EQ(findSecondEdge(b.context, r), 1);
    // Square completed clockwise from the first side: the symbol is on the
    // +x side. Hypothesis 0 (finder corner at the top) or 2 (at the bottom).
    const bool cornerAtTop = r.bottomLeft.y > 100;
    if (cornerAtTop) {
        expectCorner(r.bottomLeft, {59.5, 139.5}, kOutlineTolerance, "bottomLeft");
        EXPECT_NEAR(r.topLeft.y, 139.5, kOutlineTolerance);  // along the top side
        EXPECT_GT(r.topLeft.x, 110);  // local X beyond 0.8 of the 60-pixel fit square
        EXPECT_NEAR(r.bottomRight.x, 59.5, kOutlineTolerance);  // down the first side
    } else {
        expectCorner(r.bottomLeft, {59.5, 59.5}, kOutlineTolerance, "bottomLeft");
        EXPECT_NEAR(r.bottomRight.y, 59.5, kOutlineTolerance);  // along the bottom side
        EXPECT_GT(r.bottomRight.x, 110);
        EXPECT_NEAR(r.topLeft.x, 59.5, kOutlineTolerance);
    }
    ASSERT_EQ(calibrateRightEdge(b.context, r), 1);
    ASSERT_EQ(calibrateTopEdge(b.context, r), 1);
    EXPECT_EQ(r.cornerMask, 15u);
    // All four corners at the square's corners.
    const Vec2 outline[4] = {{59.5, 59.5}, {139.5, 59.5}, {139.5, 139.5}, {59.5, 139.5}};
    const Vec2 corners[4] = {r.bottomLeft, r.bottomRight, r.topRight, r.topLeft};
    for (int i = 0; i < 4; ++i) {
        double best = 1e9;
        for (const Vec2& o : outline) best = std::fmin(best, std::hypot(corners[i].x - o.x, corners[i].y - o.y));
        EXPECT_LT(best, kOutlineTolerance) << "corner " << i;
    }
    // And a full transform onto them.
    for (int i = 0; i < 4; ++i) {
        const Vec2 fit = apply(r.raw2fit, corners[i]);
        const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        EXPECT_NEAR(fit.x, unit[i].x, 1e-9);
        EXPECT_NEAR(fit.y, unit[i].y, 1e-9);
    }
}

TEST_F(SolidSquare, CalibrationMovesCornersOntoTheMeasuredSides) {
    // A slightly wrong outline: 3 pixels too small on the right and at the top.
    SymbolRegion r{};
    regionSetCorner(r, cornerBottomLeft, Vec2{59.5, 59.5});
    regionSetCorner(r, cornerTopLeft, Vec2{59.5, 136.5});
    regionSetCorner(r, cornerBottomRight, Vec2{136.5, 59.5});
    ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
    ASSERT_EQ(calibrateRightEdge(b.context, r), 1);
    EXPECT_NEAR(r.bottomRight.x, 139.5, kOutlineTolerance);
    EXPECT_NEAR(r.bottomRight.y, 59.5, kOutlineTolerance);
    EXPECT_NEAR(r.topRight.x, 139.5, kOutlineTolerance);
    EXPECT_NEAR(r.topRight.y, 136.5, kOutlineTolerance);  // top not measured yet
    ASSERT_EQ(calibrateTopEdge(b.context, r), 1);
    EXPECT_NEAR(r.topLeft.x, 59.5, kOutlineTolerance);
    EXPECT_NEAR(r.topLeft.y, 139.5, kOutlineTolerance);
    EXPECT_NEAR(r.topRight.x, 139.5, kOutlineTolerance);
    EXPECT_NEAR(r.topRight.y, 139.5, kOutlineTolerance);
}

// One hypothesis at a time: the dark rectangle runs to the top (or bottom)
// row of the picture, so only the side at the other end of the first side
// exists; the first side runs up or down the rectangle's left boundary, which
// puts the symbol on the fit +x or -x side. Each row of the corner table is
// then taken once: the end of the first side at the finder corner moves to the
// crossing with the traced side, the other end stays where it was given, and
// the traced side's far point completes the outline.
TEST(SecondEdge, EachHypothesisAssignsItsCorners) {
    enum Corner { kP0, kP1, kFar };
    const struct {
        int y0, y1;         // dark rows [y0, y1)
        Vec2 c1, c8;        // first side, as the first edge gave it
        Vec2 corner;        // the true outline corner expected at bottomLeft
        Corner bottomRight, topLeft;
        const char* what;
    } cases[] = {
        {0, 140, {59.5, 70}, {59.5, 130}, {59.5, 139.5}, kP0, kFar, "0: corner at fit (0, 1), +x"},
        {60, 200, {59.5, 130}, {59.5, 70}, {59.5, 59.5}, kFar, kP0, "1: corner at fit (0, 1), -x"},
        {60, 200, {59.5, 70}, {59.5, 130}, {59.5, 59.5}, kFar, kP1, "2: corner at fit (0, 0), +x"},
        {0, 140, {59.5, 130}, {59.5, 70}, {59.5, 139.5}, kP1, kFar, "3: corner at fit (0, 0), -x"},
    };
    for (const auto& c : cases) {
        BlankContext b(200, 200);
        paintRectangle(*b.image, 60, c.y0, 140, c.y1);
        SymbolRegion r{};
        regionSetCorner(r, cornerBottomLeft, c.c1);
        regionSetCorner(r, cornerTopLeft, c.c8);
        ASSERT_EQ(regionBuildTransforms(b.context, r), 1) << c.what;
        ASSERT_EQ(findSecondEdge(b.context, r), 1) << c.what;
        EXPECT_EQ(r.cornerMask, 11u) << c.what;
        expectCorner(r.bottomLeft, c.corner, kOutlineTolerance, c.what);
        // P0 and P1 are the first side's ends as given; the far point lies on
        // the traced side (y of the true corner), beyond 0.8 of the 60-pixel side.
        const Vec2 given[2] = {c.c1, c.c8};
        const Corner which[2] = {c.bottomRight, c.topLeft};
        const Vec2 placed[2] = {r.bottomRight, r.topLeft};
        for (int i = 0; i < 2; ++i) {
            if (which[i] == kFar) {
                EXPECT_NEAR(placed[i].y, c.corner.y, kOutlineTolerance) << c.what << " far " << i;
                EXPECT_GT(placed[i].x, 59.5 + 0.8 * 60) << c.what << " far " << i;
            } else {
                const Vec2 end = which[i] == kP0 ? given[0] : given[1];
                EXPECT_NEAR(placed[i].x, end.x, 1e-9) << c.what << " end " << i;
                EXPECT_NEAR(placed[i].y, end.y, 1e-9) << c.what << " end " << i;
            }
        }
    }
}

// A calibration needs two edge points; a trace with one that passes its own
// tests is not enough. A 10-pixel region in a uniform picture (every probe
// weak) and the top-edge frame: the walker runs down-right from the side's
// start, fit (-0.003, 0.9015), one pixel per probe. At pixel column 109 a
// column of vertical-gradient cells, each weaker than the one above, makes it
// climb without recording a point (result 4) to a peak at (109, 109), whose
// edge point lies at local (0.86, 1.32): support entries 0 to 2 take it, so the
// far point (entry 2, local X > 0.8) and the untouched near point (entry 3,
// local (0, 0.9)) pass the spread test. A second variant adds a peak on the
// start line at (103, 108), an edge point at local Y 0.9 that changes no entry.
TEST(CalibrateEdge, NeedsTwoEdgePoints) {
    for (int points : {1, 2}) {
        BlankContext b(200, 200);
        const int x = 109;
        setCell(*b.image, x, 105, 300, 8);  // falling: the cell above is stronger
        setCell(*b.image, x, 106, 400, 8);
        setCell(*b.image, x, 107, 500, 8);
        setCell(*b.image, x, 108, 600, 8);
        setCell(*b.image, x, 109, 700, 8);  // the peak
        setCell(*b.image, x, 110, 690, 8);  // shifts the peak's point up by 0.41
        if (points == 2) setCell(*b.image, 103, 108, 300);
        SymbolRegion r{};
        regionSetCorner(r, cornerBottomLeft, Vec2{100.2, 100});
        regionSetCorner(r, cornerTopLeft, Vec2{100.2, 110});
        regionSetCorner(r, cornerBottomRight, Vec2{110.2, 100});
        ASSERT_EQ(regionBuildTransforms(b.context, r), 1);

        const LocalFrame frame = topEdgeFrame();
        Vec2 near{}, far{}, extreme{};
        int32_t weakPairs = 0;
        ASSERT_EQ(traceEdgeSupport(b.context, r, frame.toLocal, frame.toFit, near, far, extreme,
                                   weakPairs),
                  points);
        EXPECT_NEAR(far.x, 108.78, 0.01);
        EXPECT_NEAR(far.y, 108.94, 0.01);
        EXPECT_NEAR(near.x, 100.2, 1e-9);
        EXPECT_NEAR(near.y, 109, 1e-9);

        EXPECT_EQ(calibrateTopEdge(b.context, r), points == 2 ? 1 : 0) << points;
        if (points == 2) {
            // The top side through near and far, crossed with x = 0 and x = 1.
            EXPECT_NEAR(r.topLeft.x, 100.2, 0.05);
            EXPECT_NEAR(r.topLeft.y, 109, 0.05);
            EXPECT_NEAR(r.topRight.x, 110.2, 0.05);
            EXPECT_NEAR(r.topRight.y, 109 + (108.94 - 109) / 8.58 * 10, 0.05);
        }
    }
}

TEST(SecondEdge, BlankPictureHasNoSecondEdge) {
    BlankContext b(200, 200);
    std::memset(b.image->pixels, 255, 200 * 200 * 3);
    SymbolRegion r{};
    regionSetCorner(r, cornerBottomLeft, Vec2{60, 60});
    regionSetCorner(r, cornerTopLeft, Vec2{60, 140});
    ASSERT_EQ(regionBuildTransforms(b.context, r), 1);
    const Mat3 raw2fit = r.raw2fit;
    EXPECT_EQ(findSecondEdge(b.context, r), 0);
    EXPECT_EQ(r.cornerMask, 9u);  // nothing traced, nothing set
    EXPECT_EQ(r.bottomLeft.x, 60.0);
    EXPECT_EQ(r.topLeft.y, 140.0);
    EXPECT_EQ(std::memcmp(&raw2fit, &r.raw2fit, sizeof raw2fit), 0);
    EXPECT_EQ(calibrateRightEdge(b.context, r), 0);
    EXPECT_EQ(calibrateTopEdge(b.context, r), 0);
}

}  // namespace
}  // namespace ecc200
