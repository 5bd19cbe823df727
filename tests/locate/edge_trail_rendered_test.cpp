// Edge steps and trails on rendered zint symbols: seeds on the solid finder
// edges give long, straight trails along them; seeds in flat areas give none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "locate/edge_trail.h"
#include "locate/scan_context.h"
#include "search/region_search.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;
using testing::OwnedImage;
using testing::RenderedSymbol;
using testing::RenderOptions;

struct RenderCase {
    const char* version;  // zint --vers
    double moduleSize;
    double rotation;
};

std::string describe(const RenderCase& c) {
    return std::string("vers ") + c.version + ", module " + std::to_string(c.moduleSize) +
           " px, rotation " + std::to_string(c.rotation);
}

// Every module size from 3 to 10 at every rotation, over square and
// rectangular sizes.
std::vector<RenderCase> renderCases() {
    const char* versions[] = {"1", "6", "10", "25", "3", "28"};  // 10, 20, 32, 8x18, 14, 12x26
    const double rotations[] = {0, 30, 90, 200};
    std::vector<RenderCase> cases;
    int k = 0;
    for (double rotation : rotations)
        for (int module = 3; module <= 10; ++module) cases.push_back({versions[k++ % 6], double(module), rotation});
    return cases;
}

bool encode(const char* version, ModuleMatrix& matrix) {
    std::string error;
    const bool ok = testing::zintEncode("1234", {std::string("--vers=") + version}, matrix, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

struct Segment {
    Vec2 a, b;
};

double distanceToLine(const Segment& line, const Vec2& q) {
    Vec2 d, e;
    vec2Difference(d, line.b, line.a);
    vec2Difference(e, q, line.a);
    return std::fabs(vec2Cross(d, e)) / vec2Length(d);
}

// Position of q's foot point along the line, in pixels from line.a.
double alongLine(const Segment& line, const Vec2& q) {
    Vec2 d, e;
    vec2Difference(d, line.b, line.a);
    vec2Difference(e, q, line.a);
    return vec2Dot(d, e) / vec2Length(d);
}

const double kPi = 3.14159265358979323846;

Vec2 trailEnd(const PlaneRay& ray, const Vec2& p0) {
    if (ray.v.x == 0 && ray.v.y == 0) return p0;
    Vec2 end;
    rayPointAt(end, ray, ray.tMax);
    return end;
}

// Pixels whose centre lies within a pixel of the edge, near its midpoint.
std::vector<std::pair<int, int>> pixelsNearEdgeMiddle(const PixelImage& image, const Segment& edge) {
    const Vec2 mid{(edge.a.x + edge.b.x) / 2, (edge.a.y + edge.b.y) / 2};
    const double midAlong = alongLine(edge, mid);
    std::vector<std::pair<int, int>> pixels;
    for (int y = int(mid.y) - 3; y <= int(mid.y) + 3; ++y)
        for (int x = int(mid.x) - 3; x <= int(mid.x) + 3; ++x) {
            if (!imageContains(image, 0, x, y)) continue;
            const Vec2 q{double(x), double(y)};
            if (distanceToLine(edge, q) <= 1.0 && std::fabs(alongLine(edge, q) - midAlong) <= 2.0)
                pixels.emplace_back(x, y);
        }
    return pixels;
}

void checkFinderEdge(ScanContext& context, const Segment& edge, const char* edgeName) {
    SCOPED_TRACE(edgeName);
    const double edgeLength = alongLine(edge, edge.b);
    int seeds = 0;
    double longestSpan = 0;
    for (const auto& pixel : pixelsNearEdgeMiddle(*context.image, edge)) {
        const EdgeStep seed = edgeStepAt(context, pixel.first, pixel.second, nullptr);
        if (!seed.found) continue;
        ++seeds;
        SCOPED_TRACE(::testing::Message() << "seed " << pixel.first << "," << pixel.second);
        int32_t histogram[kAngleBins] = {};
        int32_t best = 0;
        const PlaneRay forward = followTrail(context, seed, +1, histogram, best);
        const PlaneRay backward = followTrail(context, seed, -1, histogram, best);
        EXPECT_GE(histogram[best], 8);
        // The second trail starts with the first one's votes, so a sideways
        // vote early on can stop it at once; at least one trail must reach far.
        EXPECT_TRUE(forward.defined || backward.defined);
        // The joined segment runs from one trail's end to the other's; a
        // rejected (all-zero) trail ends at the seed's edge point.
        const Vec2 p0{seed.x + seed.dx, seed.y + seed.dy};
        const Vec2 ends[] = {trailEnd(forward, p0), trailEnd(backward, p0), p0};
        for (const Vec2& end : ends) {
            EXPECT_LE(distanceToLine(edge, end), 1.0) << end.x << "," << end.y;
            const double along = alongLine(edge, end);
            EXPECT_GE(along, -2.0);
            EXPECT_LE(along, edgeLength + 2.0);
        }
        // From the middle, it covers a good part of the edge.
        const double span = std::fabs(alongLine(edge, ends[0]) - alongLine(edge, ends[1]));
        EXPECT_GE(span, 0.4 * edgeLength);
        longestSpan = std::max(longestSpan, span / edgeLength);
        // The fitted directions lie along the edge too.
        Vec2 direction;
        vec2Difference(direction, edge.b, edge.a);
        vec2Normalize(direction);
        for (const PlaneRay* ray : {&forward, &backward}) {
            if (!ray->defined) continue;
            EXPECT_GE(std::fabs(vec2Dot(direction, ray->v)), std::cos(2.0 * kPi / 180));
        }
    }
    EXPECT_GE(seeds, 1) << "no pixel near the edge middle qualified as an edge point";
    // The best seed's trails span at least half the edge.
    EXPECT_GE(longestSpan, 0.5);
}

TEST(EdgeTrailRendered, SeedsOnTheSolidFinderEdgesFollowThem) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    for (const RenderCase& c : renderCases()) {
        SCOPED_TRACE(describe(c));
        ModuleMatrix matrix;
        if (!encode(c.version, matrix)) continue;
        RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.rotationDegrees = c.rotation;
        options.quietZone = 3;
        RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        checkFinderEdge(context, {symbol.corners[testing::kBottomLeft], symbol.corners[testing::kTopLeft]},
                        "solid column");
        checkFinderEdge(context, {symbol.corners[testing::kBottomLeft], symbol.corners[testing::kBottomRight]},
                        "solid row");
    }
}

TEST(EdgeTrailRendered, BlurredAndTintedSymbolStillGivesStraightTrails) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    ModuleMatrix matrix;
    ASSERT_TRUE(encode("8", matrix));
    const double rotations[] = {0, 30, 90, 200};
    for (double rotation : rotations) {
        SCOPED_TRACE(rotation);
        RenderOptions options;
        options.moduleSize = 7;
        options.rotationDegrees = rotation;
        options.quietZone = 3;
        options.blurSigma = 0.8;
        options.foreground = {20, 40, 120};
        options.background = {230, 220, 160};
        RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        checkFinderEdge(context, {symbol.corners[testing::kBottomLeft], symbol.corners[testing::kTopLeft]},
                        "solid column");
        checkFinderEdge(context, {symbol.corners[testing::kBottomLeft], symbol.corners[testing::kBottomRight]},
                        "solid row");
    }
}

TEST(EdgeTrailRendered, SeedsInFlatAreasGiveNoEdge) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    for (const RenderCase& c : renderCases()) {
        SCOPED_TRACE(describe(c));
        ModuleMatrix matrix;
        if (!encode(c.version, matrix)) continue;
        RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.rotationDegrees = c.rotation;
        options.quietZone = 4;
        RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        // Two modules out into the quiet zone, beside the middle of each side,
        // and the picture's corners.
        const double gapU = 2.0 / matrix.cols, gapV = 2.0 / matrix.rows;
        std::vector<Vec2> points = {
            testing::symbolPoint(symbol, -gapU, 0.5), testing::symbolPoint(symbol, 1 + gapU, 0.5),
            testing::symbolPoint(symbol, 0.5, -gapV), testing::symbolPoint(symbol, 0.5, 1 + gapV),
            {1, 1}, {double(image->width - 2), double(image->height - 2)},
        };
        // Inside a dark finder module when it is large enough to hold a flat 3x3 area.
        if (c.moduleSize >= 4) points.push_back(testing::moduleCenter(symbol, matrix.rows - 1, 0));
        for (const Vec2& p : points) {
            const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
            SCOPED_TRACE(::testing::Message() << "seed " << x << "," << y);
            EXPECT_EQ(edgeStepAt(context, x, y, nullptr).found, 0);
            EXPECT_EQ(tryRegionAt(context, x, y).status, regionNoEdge);
        }
    }
}

TEST(EdgeTrailRendered, FinderEdgeSeedPassesTheEdgeStage) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    ModuleMatrix matrix;
    ASSERT_TRUE(encode("6", matrix));
    RenderOptions options;
    options.moduleSize = 6;
    options.rotationDegrees = 30;
    RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);
    ScanContext context = scanContextInit(*image);
    const Segment column{symbol.corners[testing::kBottomLeft], symbol.corners[testing::kTopLeft]};
    int tried = 0;
    for (const auto& pixel : pixelsNearEdgeMiddle(*image, column)) {
        if (!edgeStepAt(context, pixel.first, pixel.second, nullptr).found) continue;
        ++tried;
        const int status = tryRegionAt(context, pixel.first, pixel.second).status;
        EXPECT_NE(status, regionOutside);
        EXPECT_NE(status, regionNoEdge);
    }
    EXPECT_GE(tried, 1);
}

}  // namespace
}  // namespace ecc200
