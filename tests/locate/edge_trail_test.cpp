#include "locate/edge_trail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "locate/edge_cache.h"
#include "locate/first_edge.h"
#include "search/region_search.h"

namespace ecc200 {
namespace {

struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};
using ImagePtr = std::unique_ptr<PixelImage, ImageDeleter>;

const double kPi = 3.14159265358979323846;

void setGrey(PixelImage& image, int x, int y, uint8_t v) {
    const int32_t i = pixelIndex(image, x, y);
    ASSERT_GE(i, 0);
    std::memset(image.pixels + i * 3, v, 3);
}

// Pixels with x < edgeX take `left`, the others `right`.
ImagePtr verticalEdgePicture(int w, int h, int edgeX, uint8_t left = 0, uint8_t right = 255) {
    ImagePtr image(createPixelImage(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setGrey(*image, x, y, x < edgeX ? left : right);
    return image;
}

// Pixels with y < edgeY take `below`, the others `above`.
ImagePtr horizontalEdgePicture(int w, int h, int edgeY, uint8_t below = 0, uint8_t above = 255) {
    ImagePtr image(createPixelImage(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setGrey(*image, x, y, y < edgeY ? below : above);
    return image;
}

ScanContext contextFor(PixelImage& image) {
    ScanContext context{};
    context.image = &image;
    context.edgeMin = 10;
    context.squareDevnCos = std::cos(0.6981317007977318);
    return context;
}

int totalVotes(const int32_t histogram[kAngleBins]) {
    int sum = 0;
    for (int i = 0; i < kAngleBins; ++i) sum += histogram[i];
    return sum;
}

void expectZeroRay(const PlaneRay& ray) {
    EXPECT_FALSE(ray.defined);
    EXPECT_EQ(ray.tMin, 0);
    EXPECT_EQ(ray.tMax, 0);
    EXPECT_EQ(ray.p.x, 0);
    EXPECT_EQ(ray.p.y, 0);
    EXPECT_EQ(ray.v.x, 0);
    EXPECT_EQ(ray.v.y, 0);
}

TEST(EdgeTrail, ExtremumTestAndParabolaOffset) {
    struct Case {
        double before, m, after;
        int passes;
    };
    const Case cases[] = {
        {150, 200, 190, 1},   // a = 50, b = -10: a peak
        {150, 200, 150, 1},   // symmetric peak
        {199, 200, 120, 1},
        {250, 200, 250, 1},   // a dip passes too
        {200, 200, 150, 1},   // flat on one side
        {150, 200, 200, 1},
        {200, 200, 200, 1},   // flat on both
        {-1, 200, -1, 1},     // degenerate neighbours
        {100, 150, 200, 0},   // steady rise
        {200, 150, 100, 0},   // steady fall
        {150, 200, 250.001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.m << " " << c.after);
        double offset = 99;
        EXPECT_EQ(edgeMagnitudeExtremum(c.before, c.m, c.after, offset), c.passes);
        if (!c.passes) {
            EXPECT_EQ(offset, 0);
            continue;
        }
        // The vertex of the parabola through (-1, before), (0, m), (1, after).
        const double curvature = c.before - 2 * c.m + c.after;
        const double vertex = curvature == 0 ? 0 : (c.before - c.after) / (2 * curvature);
        const double a = c.m - c.before, b = c.after - c.m;
        if (std::fabs(b - a) > 1e-6) {
            EXPECT_NEAR(offset, vertex, 1e-12);
        } else {
            EXPECT_EQ(offset, 0);
        }
    }
    double offset = 0;
    ASSERT_EQ(edgeMagnitudeExtremum(150, 200, 190, offset), 1);
    EXPECT_NEAR(offset, 50.0 / 60 - 0.5, 1e-15);
    EXPECT_NEAR(offset, 1.0 / 3, 1e-12);
    // Flat on the near side: the edge lies half a pixel toward that side.
    ASSERT_EQ(edgeMagnitudeExtremum(200, 200, 150, offset), 1);
    EXPECT_EQ(offset, -0.5);
    EXPECT_EQ(edgeMagnitudeExtremum(std::nan(""), 200, 150, offset), 0);
    // A rise whose two halves multiply to less than 1e-6 still passes; one of
    // 1 does not.
    EXPECT_EQ(edgeMagnitudeExtremum(199.9999, 200, 200.001, offset), 1);
    EXPECT_LT(offset, -0.5);
    EXPECT_EQ(edgeMagnitudeExtremum(199, 200, 201, offset), 0);
}

TEST(EdgeTrail, BinNumbering) {
    struct Case {
        Vec2 d;
        int bin;
    };
    const Case cases[] = {
        {{3, 1}, 3},
        {{-3, -1}, 3},
        {{1, 0.01}, 0},    // nearly horizontal, drifting up
        {{1, -0.01}, 31},  // drifting down
        {{-1, 0.01}, 31},
        {{-1, -0.01}, 0},
        {{0.01, 1}, 15},   // nearly vertical
        {{-0.01, 1}, 16},
        {{0.01, -1}, 16},
        {{-0.01, -1}, 15},
        {{1, 0}, 0},
        {{-1, 0}, 0},      // angle pi: 64 mod 32
        {{0, 0}, 0},
        {{0, 1}, 16},
        {{0, -1}, 16},
        {{1, 1}, 8},
        {{-1, 1}, 24},
    };
    for (const Case& c : cases) EXPECT_EQ(angleBinOf(c.d), c.bin) << c.d.x << "," << c.d.y;
}

TEST(EdgeTrail, BinsSpanOneThirtySecondOfAHalfTurn) {
    // The middle of bin k (angle measured from -pi) lies at (k + 0.5) pi/32;
    // a direction and its opposite share the bin.
    for (int k = 0; k < 64; ++k) {
        const double angle = -kPi + (k + 0.5) * kPi / 32;
        const Vec2 d{std::cos(angle), std::sin(angle)};
        const Vec2 opposite{-d.x, -d.y};
        EXPECT_EQ(angleBinOf(d), k % 32) << k;
        EXPECT_EQ(angleBinOf(opposite), k % 32) << k;
    }
}

TEST(EdgeTrail, LineFitLengthRules) {
    struct Case {
        const char* name;
        Vec2 p0, strong, half;
        bool zero;
        bool defined;
        double tMax;
    };
    const Case cases[] = {
        {"half at 4: filled but not defined", {10, 10}, {20, 10}, {14, 10}, false, false, 4},
        {"half at 4.5: defined", {10, 10}, {20, 10}, {14.5, 10}, false, true, 4.5},
        {"half off the line counts by its foot", {10, 10}, {20, 10}, {16, 13}, false, true, 6},
        {"half behind p0", {10, 10}, {20, 10}, {8, 10}, false, false, -2},
        {"strong at 3.9 rejects", {10, 10}, {13.9, 10}, {30, 10}, true, false, 0},
        {"strong at p0 rejects", {10, 10}, {10, 10}, {30, 10}, true, false, 0},
        {"strong at exactly 4", {0, 0}, {0, -4}, {0, -6}, false, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlaneRay ray = trailFitRay(c.p0, c.strong, c.half);
        if (c.zero) {
            expectZeroRay(ray);
            continue;
        }
        EXPECT_EQ(ray.defined, c.defined);
        EXPECT_EQ(ray.tMin, 0);
        EXPECT_DOUBLE_EQ(ray.tMax, c.tMax);
        EXPECT_EQ(ray.p.x, c.p0.x);
        EXPECT_EQ(ray.p.y, c.p0.y);
        EXPECT_NEAR(vec2Length(ray.v), 1, 1e-15);
        Vec2 d;
        vec2Difference(d, c.strong, c.p0);
        EXPECT_NEAR(vec2Cross(ray.v, d), 0, 1e-12);
        EXPECT_GT(vec2Dot(ray.v, d), 0);
    }
}

TEST(EdgeTrail, SideChoice) {
    EdgeCacheCell reference{};
    reference.gradient = ColorVec{1, 0, 0};
    auto step = [](int found, int x, double g) {
        EdgeStep s{};
        s.found = found;
        s.x = x;
        s.cell.gradient = ColorVec{g, std::sqrt(1 - g * g), 0};
        return s;
    };
    struct Case {
        EdgeStep a, b;
        int chosenX;
    };
    const Case cases[] = {
        {step(0, 1, 0.9), step(0, 2, 0.9), 2},  // neither found: b
        {step(0, 1, 0.9), step(1, 2, 0.1), 2},
        {step(1, 1, 0.1), step(0, 2, 0.9), 1},
        {step(1, 1, 0.9), step(1, 2, 0.5), 1},  // closer colour change
        {step(1, 1, 0.5), step(1, 2, 0.9), 2},
        {step(1, 1, 0.7), step(1, 2, 0.7), 2},  // tie: b
    };
    for (const Case& c : cases) EXPECT_EQ(trailSideChoice(c.a, c.b, reference).x, c.chosenX);
}

TEST(EdgeStep, FindsAVerticalEdgeWithItsSubPixelPosition) {
    ImagePtr image = verticalEdgePicture(20, 10, 10);
    ScanContext context = contextFor(*image);
    struct Case {
        int x;
        int found;
        double dx;
    };
    // Black columns 0..9, white from 10: the step lies between 9 and 10.
    const Case cases[] = {{9, 1, 0.5}, {10, 1, -0.5}, {8, 0, 0}, {11, 0, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const EdgeStep s = edgeStepAt(context, c.x, 5, nullptr);
        EXPECT_EQ(s.found, c.found);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, 5);
        EXPECT_EQ(s.dx, c.dx);
        EXPECT_EQ(s.dy, 0);
        EXPECT_EQ(s.cell.testedMask, 15);
        if (c.found) {
            EXPECT_EQ(s.cell.edgeDir, 2);
            EXPECT_EQ(s.cell.scanDir, 2);
            EXPECT_NEAR(s.x + s.dx, 9.5, 1e-12);
        }
    }
}

TEST(EdgeStep, FindsAHorizontalEdgeAlongY) {
    ImagePtr image = horizontalEdgePicture(10, 20, 7);
    ScanContext context = contextFor(*image);
    const EdgeStep below = edgeStepAt(context, 4, 6, nullptr);
    const EdgeStep above = edgeStepAt(context, 4, 7, nullptr);
    ASSERT_EQ(below.found, 1);
    ASSERT_EQ(above.found, 1);
    EXPECT_EQ(below.cell.scanDir, 8);
    EXPECT_EQ(below.dx, 0);
    EXPECT_EQ(below.dy, 0.5);
    EXPECT_EQ(above.dy, -0.5);
}

TEST(EdgeStep, MagnitudeThreshold) {
    // A step of c grey levels has magnitude 4 c sqrt(3); the threshold is 176.8.
    struct Case {
        uint8_t contrast;
        int found;
    };
    const Case cases[] = {{25, 0}, {26, 1}, {40, 1}, {255, 1}, {0, 0}};
    for (const Case& c : cases) {
        ImagePtr image = verticalEdgePicture(8, 8, 4, 0, c.contrast);
        ScanContext context = contextFor(*image);
        EXPECT_EQ(edgeStepAt(context, 3, 4, nullptr).found, c.found) << int(c.contrast);
    }
    // A stricter edgeMin rejects a weaker edge.
    ImagePtr image = verticalEdgePicture(8, 8, 4, 100, 140);
    ScanContext context = contextFor(*image);
    context.edgeMin = 20;  // 353.6 > 4 * 40 * sqrt(3)
    EXPECT_EQ(edgeStepAt(context, 3, 4, nullptr).found, 0);
}

TEST(EdgeStep, SteadyRiseAcrossThePixelIsNoEdgePoint) {
    // Grey 2 x^2: the horizontal gradient grows linearly with x.
    ImagePtr image(createPixelImage(11, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11; ++x) setGrey(*image, x, y, static_cast<uint8_t>(2 * x * x));
    ScanContext context = contextFor(*image);
    const EdgeStep s = edgeStepAt(context, 6, 2, nullptr);
    EXPECT_GE(s.cell.magnitude, 176.8);
    EXPECT_EQ(s.found, 0);
    EXPECT_EQ(s.dx, 0);
}

TEST(EdgeStep, ReferenceSetsTheQuestionAndThePolarity) {
    ImagePtr image = verticalEdgePicture(20, 10, 10);  // dark to light, left to right
    ImagePtr reversed = verticalEdgePicture(20, 10, 10, 255, 0);
    ScanContext context = contextFor(*image);
    ScanContext reversedContext = contextFor(*reversed);
    const EdgeStep seed = edgeStepAt(context, 9, 5, nullptr);
    ASSERT_EQ(seed.found, 1);

    const EdgeStep same = edgeStepAt(context, 9, 2, &seed.cell);
    EXPECT_EQ(same.found, 1);
    EXPECT_EQ(same.cell.testedMask, 2);  // asked the seed's winning code only
    EXPECT_EQ(same.dx, 0.5);

    const EdgeStep opposite = edgeStepAt(reversedContext, 9, 2, &seed.cell);
    EXPECT_EQ(opposite.found, 0);
    EXPECT_EQ(opposite.dx, 0);
    EXPECT_LT(colorDot(opposite.cell.gradient, seed.cell.gradient), 0);
}

TEST(EdgeStep, DiagonalReferenceSetsTheScanAxisAndTheMask) {
    // Dark where x + y < 20: the four-way winner is code 4 (upper right), and
    // codes 2 and 8 tie, so the axis winner is 2. A pixel asked for code 4
    // alone has scanDir 0, but the neighbours across the edge and the offset
    // follow the reference: columns x - 1 and x + 1, asked for code 4, and dx.
    ImagePtr image(createPixelImage(20, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) setGrey(*image, x, y, x + y < 20 ? 0 : 255);
    ScanContext context = contextFor(*image);
    // On the dark side of the edge the code-4 magnitudes along a row are
    // 2, 4 and 4 times 255 sqrt(3) at x + y = 18, 19 and 20: a flat side, and
    // the vertex half a pixel toward the light neighbour.
    const EdgeStep seed = edgeStepAt(context, 10, 9, nullptr);
    ASSERT_EQ(seed.found, 1);
    ASSERT_EQ(seed.cell.edgeDir, 4);
    ASSERT_EQ(seed.cell.scanDir, 2);
    EXPECT_EQ(seed.dx, 0.5);
    EXPECT_EQ(seed.dy, 0);

    const EdgeStep step = edgeStepAt(context, 5, 14, &seed.cell);
    EXPECT_EQ(step.cell.testedMask, 4);
    EXPECT_EQ(step.cell.edgeDir, 4);
    EXPECT_EQ(step.cell.scanDir, 0);
    EXPECT_EQ(step.found, 1);
    EXPECT_EQ(step.dx, 0.5);
    EXPECT_EQ(step.dy, 0);
    // The neighbours looked up are those of the row, not of the column.
    auto filled = [&](int x, int y) {
        return edgeCacheHolds(*image, x, y);
    };
    EXPECT_TRUE(filled(4, 14));
    EXPECT_TRUE(filled(6, 14));
    EXPECT_FALSE(filled(5, 13));
    EXPECT_FALSE(filled(5, 15));
}

TEST(FollowTrail, SeedNotFoundCastsNoVote) {
    ImagePtr image = verticalEdgePicture(10, 10, 5);
    ScanContext context = contextFor(*image);
    EdgeStep seed = edgeStepAt(context, 1, 5, nullptr);
    ASSERT_EQ(seed.found, 0);
    int32_t histogram[kAngleBins] = {};
    int32_t best = 0;
    expectZeroRay(followTrail(context, seed, +1, histogram, best));
    EXPECT_EQ(totalVotes(histogram), 0);
}

TEST(FollowTrail, FirstPixelOutsideThePictureCastsNoVote) {
    // One row only: the seed is found, both walks leave the picture at once.
    ImagePtr image = verticalEdgePicture(10, 1, 5);
    ScanContext context = contextFor(*image);
    const EdgeStep seed = edgeStepAt(context, 4, 0, nullptr);
    ASSERT_EQ(seed.found, 1);
    int32_t histogram[kAngleBins] = {};
    int32_t best = 0;
    expectZeroRay(followTrail(context, seed, +1, histogram, best));
    expectZeroRay(followTrail(context, seed, -1, histogram, best));
    EXPECT_EQ(totalVotes(histogram), 0);
}

TEST(FollowTrail, TrailFailingAtItsFirstPixelVotesBinZero) {
    // Two rows whose edges have opposite polarity: row 0 dark left of x = 5,
    // row 1 dark from x = 5 on. Every candidate on row 1 is reversed or flat.
    ImagePtr image(createPixelImage(10, 2));
    for (int x = 0; x < 10; ++x) {
        setGrey(*image, x, 0, x < 5 ? 0 : 255);
        setGrey(*image, x, 1, x < 5 ? 255 : 0);
    }
    ScanContext context = contextFor(*image);
    const EdgeStep seed = edgeStepAt(context, 4, 0, nullptr);
    ASSERT_EQ(seed.found, 1);
    ASSERT_EQ(seed.cell.scanDir, 2);
    int32_t histogram[kAngleBins] = {};
    int32_t best = 0;
    expectZeroRay(followTrail(context, seed, +1, histogram, best));
    EXPECT_EQ(histogram[0], 1);
    EXPECT_EQ(totalVotes(histogram), 1);
}

TEST(FollowTrail, StraightVerticalEdgeBothWays) {
    ImagePtr image = verticalEdgePicture(20, 40, 10);
    ScanContext context = contextFor(*image);
    const EdgeStep seed = edgeStepAt(context, 9, 20, nullptr);
    ASSERT_EQ(seed.found, 1);
    int32_t histogram[kAngleBins] = {};
    int32_t best = 0;
    const PlaneRay up = followTrail(context, seed, +1, histogram, best);
    // Rows 21 to 39, each a vote straight up (bin 16); the walk ends at the top.
    EXPECT_EQ(histogram[16], 19);
    EXPECT_EQ(best, 16);
    const PlaneRay down = followTrail(context, seed, -1, histogram, best);
    EXPECT_EQ(histogram[16], 19 + 20);
    EXPECT_EQ(totalVotes(histogram), 39);
    EXPECT_EQ(best, 16);

    EXPECT_TRUE(up.defined);
    EXPECT_EQ(up.p.x, 9.5);
    EXPECT_EQ(up.p.y, 20);
    EXPECT_EQ(up.v.x, 0);
    EXPECT_EQ(up.v.y, 1);
    EXPECT_EQ(up.tMax, 19);
    EXPECT_TRUE(down.defined);
    EXPECT_EQ(down.v.y, -1);
    EXPECT_EQ(down.tMax, 20);
}

TEST(FollowTrail, HorizontalEdgeIsWalkedColumnByColumn) {
    ImagePtr image = horizontalEdgePicture(30, 12, 6);
    ScanContext context = contextFor(*image);
    const EdgeStep seed = edgeStepAt(context, 10, 5, nullptr);
    ASSERT_EQ(seed.found, 1);
    int32_t histogram[kAngleBins] = {};
    int32_t best = 0;
    const PlaneRay right = followTrail(context, seed, +1, histogram, best);
    const PlaneRay left = followTrail(context, seed, -1, histogram, best);
    EXPECT_EQ(histogram[0], 19 + 10);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(right.p.y, 5.5);
    EXPECT_EQ(right.v.x, 1);
    EXPECT_EQ(right.tMax, 19);
    EXPECT_EQ(left.v.x, -1);
    EXPECT_EQ(left.tMax, 10);
}

TEST(FollowTrail, DirectionFromTheStrongPartLengthFromTheHalfStrongPart) {
    // Contrast 255 and a straight edge up to row 29; above, contrast 180
    // (over 0.5 but under 0.9 of the seed's) and an edge that leans left by
    // a pixel every 5 rows, up to row 44; contrast 60 (under 0.5) above that.
    // The direction comes from the strong part alone, the length from the
    // farthest half-strength point.
    ImagePtr image(createPixelImage(24, 60));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 24; ++x) {
            const int lean = y < 30 ? 0 : std::min(y - 29, 15) / 5;
            const uint8_t light = y < 30 ? 255 : (y < 45 ? 180 : 60);
            setGrey(*image, x, y, x < 10 - lean ? 0 : light);
        }
    ScanContext context = contextFor(*image);
    const EdgeStep seed = edgeStepAt(context, 9, 10, nullptr);
    ASSERT_EQ(seed.found, 1);
    int32_t histogram[kAngleBins] = {};
    int32_t best = 0;
    const PlaneRay up = followTrail(context, seed, +1, histogram, best);
    ASSERT_TRUE(up.defined);
    // Toward the farthest point overall the direction would lean by 3 pixels
    // in 35 rows (0.086); the strong part ends within a pixel of the seed's column.
    EXPECT_LT(std::fabs(up.v.x), 0.02);
    EXPECT_GT(up.v.y, 0.99);
    EXPECT_GE(up.tMax, 44 - 10 - 1);
    EXPECT_LE(up.tMax, 45 - 10 + 1);
}

TEST(FollowTrail, FailedPassRepeatsTheLastAcceptedVote) {
    // Dark left of x = 10 on rows 0 to 29, white above. Upward from row 20
    // the trail accepts rows 21 to 30 (row 30 sees the edge only in its lower
    // kernel row, 255 sqrt(3), still over 176.8), then fails on row 31 and
    // votes once more for the last accepted point: 11 votes straight up.
    // Row 29 (three quarters of the seed's magnitude) is the farthest half
    // point, row 28 the farthest strong one.
    ImagePtr image(createPixelImage(20, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) setGrey(*image, x, y, (y < 30 && x < 10) ? 0 : 255);
    ScanContext context = contextFor(*image);
    const EdgeStep seed = edgeStepAt(context, 9, 20, nullptr);
    ASSERT_EQ(seed.found, 1);
    int32_t histogram[kAngleBins] = {};
    int32_t best = 0;
    const PlaneRay up = followTrail(context, seed, +1, histogram, best);
    EXPECT_EQ(histogram[16], 11);
    EXPECT_EQ(totalVotes(histogram), 11);
    EXPECT_TRUE(up.defined);
    EXPECT_EQ(up.v.x, 0);
    EXPECT_EQ(up.v.y, 1);
    EXPECT_EQ(up.tMax, 9);
    // Downward the trail leaves the picture after row 0: no extra vote.
    followTrail(context, seed, -1, histogram, best);
    EXPECT_EQ(histogram[16], 11 + 20);
    EXPECT_EQ(totalVotes(histogram), 31);
}

// Channel 0 only, so that every gradient is exactly (+-1, 0, 0) and two
// candidates' colour products tie exactly. Across the edge (coordinate u) the
// seed's part is a ramp centred on u = 9 (0, 60, 120); from along = 10 on
// (counted in the walking direction) it splits into two steps at u = 7.5 and
// u = 10.5 (0, 120, 240). On the first split row u = 9 is too weak, u = 8
// and u = 10 are equal peaks.
ImagePtr splitEdgePicture(bool transposed, bool flipped) {
    const int across = 20, along = 40;
    ImagePtr image(createPixelImage(transposed ? along : across, transposed ? across : along));
    for (int a = 0; a < along; ++a)
        for (int u = 0; u < across; ++u) {
            const int walked = flipped ? along - 1 - a : a;
            int v;
            if (walked < 10)
                v = u <= 8 ? 0 : (u == 9 ? 60 : 120);
            else
                v = u <= 7 ? 0 : (u <= 10 ? 120 : 240);
            const int x = transposed ? a : u, y = transposed ? u : a;
            const int32_t i = pixelIndex(*image, x, y);
            image->pixels[i * 3] = static_cast<uint8_t>(v);
            image->pixels[i * 3 + 1] = 50;
            image->pixels[i * 3 + 2] = 50;
        }
    return image;
}

TEST(FollowTrail, SideCandidatesAndTheirTie) {
    // The side candidates of pixel n are A = (n.x + sy, n.y + sx) and
    // B = (n.x - sy, n.y - sx); on a tie the trail takes B and follows that
    // branch, which shows in the fitted direction.
    struct Case {
        const char* name;
        bool transposed, flipped;
        int direction;
        double sideSign;  // sign of the fitted direction across the edge
    };
    const Case cases[] = {
        {"walking up: B is to the left", false, false, +1, -1},
        {"walking down: B is to the right", false, true, -1, +1},
        {"walking right: B is below", true, false, +1, -1},
        {"walking left: B is above", true, true, -1, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = splitEdgePicture(c.transposed, c.flipped);
        ScanContext context = contextFor(*image);
        // Positions given as (across, along) and turned into picture pixels.
        const int along = 40;
        auto at = [&](int u, int a) {
            const int walked = c.flipped ? along - 1 - a : a;
            return c.transposed ? std::make_pair(walked, u) : std::make_pair(u, walked);
        };
        const auto seedPixel = at(9, 8);
        const EdgeStep seed = edgeStepAt(context, seedPixel.first, seedPixel.second, nullptr);
        ASSERT_EQ(seed.found, 1);
        ASSERT_EQ(seed.cell.scanDir, c.transposed ? 8 : 2);
        EXPECT_EQ(seed.dx, 0);
        EXPECT_EQ(seed.dy, 0);

        // The conditions of the tie, on a fresh copy of the picture.
        {
            ImagePtr probe = splitEdgePicture(c.transposed, c.flipped);
            ScanContext probeContext = contextFor(*probe);
            const auto n = at(9, 10), left = at(8, 10), right = at(10, 10);
            EXPECT_EQ(edgeStepAt(probeContext, n.first, n.second, &seed.cell).found, 0);
            const EdgeStep l = edgeStepAt(probeContext, left.first, left.second, &seed.cell);
            const EdgeStep r = edgeStepAt(probeContext, right.first, right.second, &seed.cell);
            ASSERT_EQ(l.found, 1);
            ASSERT_EQ(r.found, 1);
            EXPECT_EQ(colorDot(l.cell.gradient, seed.cell.gradient),
                      colorDot(r.cell.gradient, seed.cell.gradient));
        }

        int32_t histogram[kAngleBins] = {};
        int32_t best = 0;
        const PlaneRay ray = followTrail(context, seed, c.direction, histogram, best);
        ASSERT_TRUE(ray.defined);
        const double acrossComponent = c.transposed ? ray.v.y : ray.v.x;
        EXPECT_GT(acrossComponent * c.sideSign, 0.03);
        // The farthest strong point lies on the chosen branch, 1.5 from the seed's line.
        Vec2 end;
        rayPointAt(end, ray, ray.tMax);
        const double endAcross = c.transposed ? end.y : end.x;
        EXPECT_NEAR(endAcross, 9 + 1.5 * c.sideSign, 0.2);
    }
}

// A vertical edge between columns 9 and 10 whose seed row (row 7) has a
// slightly lighter pixel at x = 8: the seed's edge point lies at x = 9.573,
// every other row's at 9.5 or a little right of the seed's. The upward
// trail's votes therefore all lean left (bin 16), the downward trail's all
// lean right (bin 15), one vote per row, and the two trails still join into
// one straight edge. Rows above the seed: `rowsUp`.
ImagePtr bentSeedRowPicture(int rowsUp) {
    const int seedRow = 7;
    ImagePtr image(createPixelImage(20, seedRow + rowsUp + 1));
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < 20; ++x) setGrey(*image, x, y, x < 10 ? 0 : 255);
    setGrey(*image, 8, seedRow, 40);
    return image;
}

TEST(RegionAttemptVotes, SevenVotesInTheBestBinStopBeforeTheFirstEdge) {
    struct Case {
        int rowsUp;
        int votesUp;  // bin 16; the seven rows below vote bin 15
    };
    const Case cases[] = {{7, 7}, {8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowsUp);
        {
            // The trails and the alignment on their own.
            ImagePtr image = bentSeedRowPicture(c.rowsUp);
            ScanContext context = contextFor(*image);
            const EdgeStep seed = edgeStepAt(context, 10, 7, nullptr);
            ASSERT_EQ(seed.found, 1);
            int32_t histogram[kAngleBins] = {};
            int32_t best = 0;
            const PlaneRay plus = followTrail(context, seed, +1, histogram, best);
            const PlaneRay minus = followTrail(context, seed, -1, histogram, best);
            EXPECT_EQ(histogram[16], c.votesUp);
            EXPECT_EQ(histogram[15], 7);
            EXPECT_EQ(totalVotes(histogram), c.votesUp + 7);
            EXPECT_EQ(histogram[best], c.votesUp);
            // The alignment itself would accept these trails.
            SymbolRegion region{};
            EXPECT_EQ(alignFirstEdge(context, region, plus, minus), 1);
        }
        ImagePtr image = bentSeedRowPicture(c.rowsUp);
        ScanContext context = scanContextInit(*image);
        const int status = tryRegionAt(context, 10, 7).status;
        if (c.votesUp < 8) {
            EXPECT_EQ(status, regionNoFirstEdge);
        } else {
            // Past the vote and the alignment; the single edge then lacks a second one.
            EXPECT_EQ(status, regionNoSecondEdge);
        }
    }
}

TEST(FollowTrail, HistogramStopRule) {
    struct Case {
        int prefilledBin, prefilledVotes, votesInBin16;
        int expectedNewVotes;  // votes this trail adds
    };
    // A vertical edge votes bin 16. With another bin already over 8, the trail
    // stops as soon as its own bin holds fewer than 3 votes after a vote.
    const Case cases[] = {
        {5, 9, 0, 1},    // stops after its first vote
        {5, 8, 0, 19},   // 8 is not over 8: walks to the top
        {5, 9, 2, 19},   // bin 16 reaches 3 at once: never stops by the rule
        {5, 9, 1, 1},    // bin 16 at 2 after the vote: still under 3, stops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prefilledVotes << " " << c.votesInBin16);
        ImagePtr image = verticalEdgePicture(20, 40, 10);
        ScanContext context = contextFor(*image);
        const EdgeStep seed = edgeStepAt(context, 9, 20, nullptr);
        int32_t histogram[kAngleBins] = {};
        histogram[c.prefilledBin] = c.prefilledVotes;
        histogram[16] = c.votesInBin16;
        int32_t best = c.prefilledBin;
        followTrail(context, seed, +1, histogram, best);
        EXPECT_EQ(histogram[16] - c.votesInBin16, c.expectedNewVotes);
    }
}

}  // namespace
}  // namespace ecc200
