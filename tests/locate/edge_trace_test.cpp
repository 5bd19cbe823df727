#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "locate/edge_trace.h"
#include "locate/symbol_region.h"
#include "locate_test_context.h"

namespace ecc200 {
namespace {

using locatetest::BlankContext;
using locatetest::setCell;

// The pixel (x, y) with the neighbours (x - 1, y) and (x + 1, y) along a
// horizontal gradient, or (x, y - 1) and (x, y + 1) along a vertical one.
void setProbe(PixelImage& image, int x, int y, double mA, double m, double mB, bool horizontal) {
    const uint8_t dir = horizontal ? 2 : 8;
    setCell(image, x, y, m, dir);
    setCell(image, horizontal ? x - 1 : x, horizontal ? y : y - 1, mA, dir);
    setCell(image, horizontal ? x + 1 : x, horizontal ? y : y + 1, mB, dir);
}

// Magnitudes are lengths of integer channel sums, and 176.8 is none; with
// edgeMin 25 the threshold is exactly 442, a whole channel sum.
const int kExactEdgeMin = 25;
const double kExactThreshold = 442;

TEST(ProbeEdge, ResultsMovesAndParabolaVertex) {
    const Vec2 along{1, 0};
    const Vec2 across{0, 1};  // with a horizontal gradient the step s is +x (along)
    const struct {
        double mA, m, mB;
        int result;
        double t;  // edge point offset along s, for result 5
        const char* what;
        int edgeMin;
    } cases[] = {
        {0, 176, 0, 1, 0, "too weak", 10},
        {0, 177, 0, 5, 0, "strong enough", 10},
        {0, kExactThreshold - 1, 0, 1, 0, "just too weak", kExactEdgeMin},
        {0, kExactThreshold, 0, 5, 0, "exactly the threshold is probed", kExactEdgeMin},
        {150, 200, 150, 5, 0, "symmetric peak", 10},
        {200, 200, 150, 5, -0.5, "level towards A", 10},
        {150, 200, 200, 5, 0.5, "level towards B", 10},
        {200, 200, 200, 5, 0, "level run", 10},
        {150, 200, 190, 5, 50.0 / 60.0 - 0.5, "skewed peak", 10},
        {100, 200, 140, 5, 100.0 / 160.0 - 0.5, "skewed the other way", 10},
        {250, 200, 300, 5, -50.0 / -150.0 - 0.5, "trough", 10},
        {150, 200, 250, 3, 0, "rising with s", 10},
        {250, 200, 150, 4, 0, "rising against s", 10},
    };
    for (const auto& c : cases) {
        BlankContext b(20, 20);
        b.context.edgeMin = c.edgeMin;
        ASSERT_EQ(kExactEdgeMin * kEdgeMagnitudePerUnit, kExactThreshold);
        setProbe(*b.image, 10, 10, c.mA, c.m, c.mB, true);
        Vec2 cur{10.2, 9.7};
        Vec2 found{-1, -1};
        EXPECT_EQ(probeEdge(b.context, cur, found, along, across), c.result) << c.what;
        const bool movesAcross = c.result == 4 || c.result == 5;
        EXPECT_DOUBLE_EQ(cur.x, movesAcross ? 10.2 : 11.2) << c.what;
        EXPECT_DOUBLE_EQ(cur.y, movesAcross ? 10.7 : 9.7) << c.what;
        EXPECT_NEAR(found.x, 10.2 + (c.result == 5 ? c.t : 0.0), 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(found.y, 9.7) << c.what;
    }
}

TEST(ProbeEdge, ProductOfExactlyTheGuardIsNoPeak) {
    // d1 = 2^-28 and d2 = 1e-6 * 2^28, both exact, so d1 * d2 is exactly 1e-6.
    const double m = 200;
    const double mA = m - std::ldexp(1.0, -28);
    const double mB = m + std::ldexp(1e-6, 28);
    ASSERT_EQ((m - mA) * (mB - m), 1e-6);
    // Such magnitudes are no lengths of integer channel sums: the verdict
    // that the probe applies is asked directly.
    double t = -1;
    EXPECT_EQ(probeVerdict(mA, m, mB, t), 3);
    EXPECT_EQ(probeVerdict(mB, m, mA, t), 4);  // the same product, falling
    // Just below the guard it is a peak.
    EXPECT_EQ(probeVerdict(m - std::ldexp(1.0, -29), m, mB, t), 5);
    EXPECT_NEAR(t, -0.5, 1e-9);  // nearly level towards A
}

TEST(ProbeEdge, StepFollowsAlongOrPointsIntoTheSymbol) {
    // Magnitudes 150, 200, 250 towards +x (or +y): a step s = +1 sees them
    // rise with s (result 3, move along), s = -1 against it (4, move across).
    const double r = std::sqrt(0.5);
    const struct {
        bool horizontal;
        Vec2 along, across;
        int s;
    } cases[] = {
        {true, {1, 0}, {0, 1}, 1},     // along is closer to x: s = sign(along.x)
        {true, {-1, 0}, {0, 1}, -1},
        {true, {0, 1}, {-1, 0}, 1},    // across is closer: s = -sign(across.x)
        {true, {0, 1}, {1, 0}, -1},
        {true, {r, r}, {-r, r}, 1},    // equal components take the across rule
        {true, {r, r}, {r, -r}, -1},
        {false, {0, 1}, {-1, 0}, 1},   // vertical gradient: same rules with y
        {false, {0, -1}, {1, 0}, -1},
        {false, {1, 0}, {0, 1}, -1},
        {false, {1, 0}, {0, -1}, 1},
    };
    for (const auto& c : cases) {
        BlankContext b(20, 20);
        setProbe(*b.image, 10, 10, 150, 200, 250, c.horizontal);
        Vec2 cur{10, 10};
        Vec2 found;
        const int result = probeEdge(b.context, cur, found, c.along, c.across);
        EXPECT_EQ(result, c.s > 0 ? 3 : 4) << c.along.x << "," << c.along.y;
        const Vec2 move = c.s > 0 ? c.along : c.across;
        EXPECT_NEAR(cur.x, 10 + move.x, 1e-12);
        EXPECT_NEAR(cur.y, 10 + move.y, 1e-12);
    }
}

TEST(ProbeEdge, WalkerPixelIsRoundedHalfUpTowardZero) {
    BlankContext b(20, 20);
    setProbe(*b.image, 4, 7, 100, 200, 100, true);
    const Vec2 onPixel[] = {{4.49, 7.2}, {3.5, 6.5}, {3.9, 7.49}};
    for (Vec2 p : onPixel) {
        Vec2 cur = p;
        Vec2 found;
        EXPECT_EQ(probeEdge(b.context, cur, found, {1, 0}, {0, 1}), 5) << p.x << " " << p.y;
    }
    const Vec2 offPixel[] = {{4.5, 7.0}, {4.0, 7.5}, {3.49, 7.0}};
    for (Vec2 p : offPixel) {
        Vec2 cur = p;
        Vec2 found;
        EXPECT_EQ(probeEdge(b.context, cur, found, {1, 0}, {0, 1}), 1) << p.x << " " << p.y;
    }
}

TEST(ProbeEdge, OutsideThePictureIsWeak) {
    BlankContext b(20, 20);
    for (Vec2 p : {Vec2{-3, 5}, Vec2{5, 25}, Vec2{1e300, 5}, Vec2{std::nan(""), 5},
                   Vec2{kMat3FailedCoordinate, kMat3FailedCoordinate}}) {
        Vec2 cur = p;
        Vec2 found;
        EXPECT_EQ(probeEdge(b.context, cur, found, {1, 0}, {0, 1}), 1);
    }
}

// A square region with its first side from (100, 100) to (100, 150).
SymbolRegion squareRegion(const ScanContext& context, Vec2 c1 = {100, 100}, double side = 50) {
    SymbolRegion r{};
    regionSetCorner(r, cornerBottomLeft, c1);
    regionSetCorner(r, cornerTopLeft, Vec2{c1.x, c1.y + side});
    EXPECT_EQ(regionBuildTransforms(context, r), 1);
    return r;
}

Mat3 shear(double b) {
    Mat3 m;
    return mat3Shear(m, 0, b);
}

// The probe as its rules read, on the cache's public answers: the axis
// question's magnitude against the threshold, the step by the axis code, the
// neighbours' magnitudes of that code and probeVerdict on them.
int modelProbe(const ScanContext& context, Vec2& cur, Vec2& found, const Vec2& along,
               const Vec2& across) {
    const PixelImage& picture = *context.image;
    const int32_t px = static_cast<int32_t>(cur.x + 0.5);
    const int32_t py = static_cast<int32_t>(cur.y + 0.5);
    found = cur;
    const EdgeStrength cell = edgeCacheStrength(picture, px, py, 10);
    if (cell.magnitude < context.edgeMin * kEdgeMagnitudePerUnit) {
        cur.x += along.x;
        cur.y += along.y;
        return 1;
    }
    auto stepSign = [](double a, double c) {
        if (std::fabs(a) > std::fabs(c)) return a > 0 ? 1 : -1;
        return c > 0 ? -1 : 1;
    };
    const int sx = cell.scanDir == 2 ? stepSign(along.x, across.x) : 0;
    const int sy = cell.scanDir == 2 ? 0 : stepSign(along.y, across.y);
    const double mA = edgeCacheMagnitude(picture, px - sx, py - sy, cell.edgeDir);
    const double mB = edgeCacheMagnitude(picture, px + sx, py + sy, cell.edgeDir);
    double t = 0;
    const int verdict = probeVerdict(mA, cell.magnitude, mB, t);
    const Vec2& move = verdict == 3 ? along : across;
    cur.x += move.x;
    cur.y += move.y;
    if (verdict == 5) {
        found.x += t * sx;
        found.y += t * sy;
    }
    return verdict;
}

bool sameBits(const Vec2& a, const Vec2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using Triple = std::vector<int32_t>;

// Plants channel sums for the two axis directions (and noise in the two
// diagonal ones) at the probe pixel and its four axis neighbours, then
// probes with both walking frames and compares with the model.
void expectProbeMatchesModel(BlankContext& b, int x, int y, const Triple sums[5][2],
                             const Triple& diagonal) {
    const int offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int n = 0; n < 5; ++n) {
        const int32_t index = pixelIndex(*b.image, x + offsets[n][0], y + offsets[n][1]);
        if (index < 0) continue;
        int32_t cell[4][3] = {};
        for (int k = 0; k < 3; ++k) {
            cell[0][k] = diagonal[k];
            cell[1][k] = sums[n][0][k];
            cell[2][k] = -diagonal[k];
            cell[3][k] = sums[n][1][k];
        }
        edgeCacheStoreSums(*b.image, index, cell);
    }
    const Vec2 frames[][2] = {{{1, 0}, {0, 1}}, {{0.6, -0.8}, {0.8, 0.6}}, {{-0.28, 0.96}, {-0.96, -0.28}}};
    for (const auto& f : frames) {
        Vec2 cur{x + 0.2, y - 0.3};
        Vec2 found{-1, -1};
        Vec2 modelCur = cur;
        Vec2 modelFound{-1, -1};
        const int want = modelProbe(b.context, modelCur, modelFound, f[0], f[1]);
        EXPECT_EQ(probeEdge(b.context, cur, found, f[0], f[1]), want);
        EXPECT_TRUE(sameBits(cur, modelCur) && sameBits(found, modelFound));
    }
}

TEST(ProbeEdge, AgreesWithTheMagnitudeRulesOnPlantedNeighbourhoods) {
    // Squared lengths near one another: for nearly level neighbours the
    // verdict turns on the product of the magnitude differences.
    // Near the edge threshold and near the largest lengths, where level
    // neighbours differ by the least in magnitude.
    std::map<int64_t, Triple> byLength;
    for (int32_t a = 150; a <= 190; ++a)
        for (int32_t c = 0; c <= 40; ++c)
            for (int32_t e = -3; e <= 3; ++e)
                byLength.emplace(int64_t{a} * a + int64_t{c} * c + int64_t{e} * e, Triple{a, c, e});
    for (int32_t a = 990; a <= 1020; ++a)
        for (int32_t c = 990; c <= 1020; ++c)
            for (int32_t e = 700; e <= 760; ++e)
                byLength.emplace(int64_t{a} * a + int64_t{c} * c + int64_t{e} * e, Triple{a, -c, e});
    std::mt19937 random(20261224);
    auto anyTriple = [&](int range) {
        std::uniform_int_distribution<int32_t> d(-range, range);
        return Triple{d(random), d(random), d(random)};
    };
    auto nearTriple = [&](int64_t length) {
        auto it = byLength.lower_bound(length);
        if (it == byLength.end()) --it;
        return it->second;
    };
    const int edgeMins[] = {10, 25, 0, 3};
    for (int round = 0; round < 4000; ++round) {
        BlankContext b(12, 10);
        b.context.edgeMin = edgeMins[round % 4];
        // Now and then the probe sits at the border, a neighbour outside.
        const int x = round % 7 == 0 ? 0 : 5;
        const int y = round % 11 == 0 ? 9 : 4;
        Triple sums[5][2];
        if (round % 2 == 0) {
            for (auto& n : sums)
                for (auto& axis : n) axis = anyTriple(round % 6 == 0 ? 200 : 1020);
            if (round % 10 == 0) sums[1][0] = sums[0][0];  // a level side
        } else {
            // The centre and its neighbours a few units of squared length apart.
            std::uniform_int_distribution<int64_t> base(round % 4 < 2 ? 31000 : 2500000,
                                                        round % 4 < 2 ? 36000 : 2600000);
            std::uniform_int_distribution<int> delta(-3, 3);
            const int64_t centre = base(random);
            for (int axis = 0; axis < 2; ++axis) {
                sums[0][axis] = nearTriple(centre + axis);
                for (int n = 1; n < 5; ++n) sums[n][axis] = nearTriple(centre + axis + delta(random));
            }
        }
        SCOPED_TRACE(round);
        expectProbeMatchesModel(b, x, y, sums, anyTriple(1020));
        if (HasFailure()) break;
    }
}

// Channel sums (each within 1020) whose squared length is exactly v.
Triple tripleOfLength(int64_t v) {
    for (int32_t a = 0; a <= 1020; ++a)
        for (int32_t c = 0; c <= a; ++c) {
            const int64_t rest = v - int64_t{a} * a - int64_t{c} * c;
            if (rest < 0) break;
            const auto e = static_cast<int32_t>(std::llround(std::sqrt(static_cast<double>(rest))));
            if (int64_t{e} * e == rest && e <= 1020) return Triple{a, c, e};
        }
    return Triple{};
}

TEST(ProbeEdge, ThresholdHoldsToTheLastUnitOfSquaredLength) {
    // 176.8^2 = 31258.24 and 442^2 = 195364: the first squared lengths that
    // reach the thresholds of edgeMin 10 and 25 are 31259 and 195364.
    const struct {
        int edgeMin;
        int64_t squared;
        bool probed;
    } cases[] = {{10, 31258, false}, {10, 31259, true}, {25, 195363, false}, {25, 195364, true}};
    for (const auto& c : cases) {
        BlankContext b(12, 10);
        b.context.edgeMin = c.edgeMin;
        const Triple centre = tripleOfLength(c.squared);
        ASSERT_EQ(centre.size(), 3u) << c.squared;
        int32_t sums[4][3] = {};
        for (int k = 0; k < 3; ++k) sums[1][k] = centre[k];
        edgeCacheStoreSums(*b.image, pixelIndex(*b.image, 5, 4), sums);
        Vec2 cur{5, 4};
        Vec2 found;
        EXPECT_EQ(probeEdge(b.context, cur, found, {1, 0}, {0, 1}), c.probed ? 5 : 1) << c.squared;
    }
}

TEST(TraceEdgeSupport, NoEdgePointFailsTheSpreadTest) {
    BlankContext b(300, 300);
    const SymbolRegion r = squareRegion(b.context);
    Vec2 near{-7, -7};
    Vec2 far{-7, -7};
    Vec2 extreme{-7, -7};
    int32_t weakPairs = -5;
    // The top-edge frame of a blank picture: every probe is weak.
    EXPECT_EQ(traceEdgeSupport(b.context, r, shear(0.5), shear(-0.5), near, far, extreme,
                               weakPairs),
              0);
    // The walker crossed the side in steps of 0.894 pixels (fit 0.0179) from
    // local X -0.003 to past 1: 57 weak probes, each but the first after another.
    EXPECT_EQ(weakPairs, 56);
    EXPECT_EQ(near.x, -7.0);  // outputs are written only on success
    EXPECT_EQ(extreme.x, -7.0);
}

TEST(TraceEdgeSupport, StartOutsideThePictureFails) {
    BlankContext b(300, 300);
    // First side on the picture's left column: the walk starts left of it.
    const SymbolRegion r = squareRegion(b.context, {0, 100});
    Vec2 near, far, extreme;
    int32_t weakPairs = -5;
    EXPECT_EQ(traceEdgeSupport(b.context, r, shear(1), shear(-1), near, far, extreme, weakPairs),
              0);
    EXPECT_EQ(weakPairs, 0);
}

// A frame that folds local up onto local -X: the walker moves +x on a weak
// pixel and back -x from an edge point at the next pixel, for ever but for
// the cap. Odd columns are strong, even ones empty. toFit maps local (X, Y) to
// fit (X - Y + 1.9, 0.5), so the start lands on fit (0.997, 0.5), picture
// (149.85, 125), an even pixel; the edge point is one pixel on, fit x 1.017.
Mat3 foldingToFit() {
    Mat3 toFit;
    mat3Identity(toFit);
    toFit.m[0][0] = 1;
    toFit.m[1][0] = -1;
    toFit.m[2][0] = 1.9;
    toFit.m[0][1] = 0;
    toFit.m[1][1] = 0;
    toFit.m[2][1] = 0.5;
    return toFit;
}

void paintOddColumns(PixelImage& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) setCell(image, x, y, (x % 2) ? 200 : 0);
}

TEST(TraceEdgeSupport, WalkThatNeverEndsIsCapped) {
    BlankContext b(300, 300);
    paintOddColumns(*b.image);
    const SymbolRegion r = squareRegion(b.context);
    // toLocal: local (45 (x - 0.997), y + 1.5): the even pixel lies at local
    // X = 0, the edge point (fit x + 0.02) at local (0.9, 2).
    Mat3 toLocal;
    mat3Identity(toLocal);
    toLocal.m[0][0] = 45;
    toLocal.m[2][0] = -45 * 0.997;
    toLocal.m[2][1] = 1.5;
    Vec2 near, far, extreme;
    int32_t weakPairs = 0;
    const int32_t steps =
        traceEdgeSupport(b.context, r, toLocal, foldingToFit(), near, far, extreme, weakPairs);
    // Every second probe found the same edge point, until the cap.
    EXPECT_EQ(steps, traceProbeCap(*b.image) / 2);
    EXPECT_EQ(weakPairs, 0);
    // far is the edge point's local (0.9, 2), back through the folding toFit:
    // fit (0.8, 0.5), picture (140, 125); near is the untouched entry (0, 0.9).
    EXPECT_NEAR(far.x, 140, 1e-6);
    EXPECT_NEAR(far.y, 125, 1e-6);
    EXPECT_NEAR(near.x, 150, 1e-6);
    EXPECT_NEAR(near.y, 125, 1e-6);
}

TEST(TraceEdgeSupport, EdgePointThatDoesNotMapIsSkipped) {
    // toLocal with the weight w = x - 1.027 (fit x): local
    // (-0.45 (x - 0.997) / w, -0.02 / w). The walker's two positions map to
    // local (0, 0.67) and (0.9, 2); an edge point half a pixel further on,
    // fit x 1.027, maps to infinity.
    Mat3 toLocal;
    mat3Identity(toLocal);
    toLocal.m[0][0] = -0.45;
    toLocal.m[2][0] = 0.45 * 0.997;
    toLocal.m[1][1] = 0;
    toLocal.m[2][1] = -0.02;
    toLocal.m[0][2] = 1;
    toLocal.m[2][2] = -1.027;
    for (bool pointAtInfinity : {false, true}) {
        BlankContext b(300, 300);
        paintOddColumns(*b.image);
        // A strong right neighbour moves the edge point half a pixel on (t = 0.5).
        if (pointAtInfinity) setCell(*b.image, 152, 125, 200);
        const SymbolRegion r = squareRegion(b.context);
        Vec2 near, far, extreme;
        int32_t weakPairs = 0;
        const int32_t steps =
            traceEdgeSupport(b.context, r, toLocal, foldingToFit(), near, far, extreme, weakPairs);
        if (pointAtInfinity) {
            EXPECT_EQ(steps, 0);  // no point recorded: the spread test fails
        } else {
            EXPECT_EQ(steps, traceProbeCap(*b.image) / 2);
            EXPECT_NEAR(far.x, 140, 1e-6);  // local (0.9, 2) through the folding toFit
        }
    }
}

}  // namespace
}  // namespace ecc200
