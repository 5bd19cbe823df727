// The first edge of a candidate: one straight segment from the seed's trails.
#include "locate/first_edge.h"

namespace ecc200 {
namespace {

// Trails whose directions have a dot product below this are one straight
// edge through the seed (opposite within about 8 degrees).
constexpr double kOppositeDot = -0.99;
// Two unjoined trails whose length ratio lies within these bounds (both
// excluded from success) are comparable: neither can stand for the edge.
constexpr double kComparableMin = 0.2;
constexpr double kComparableMax = 5.0;
constexpr double kMinEdgeLength = 12.0;

}  // namespace

int alignFirstEdge(const ScanContext& context, SymbolRegion& region, const PlaneRay& rayPlus,
                   const PlaneRay& rayMinus) {
    PlaneRay edge;
    if (!rayPlus.defined && !rayMinus.defined) return 0;
    if (rayPlus.defined != rayMinus.defined) {
        edge = rayPlus.defined ? rayPlus : rayMinus;
    } else if (vec2Dot(rayPlus.v, rayMinus.v) < kOppositeDot) {
        // Join the trails: from the far end of the -1 trail to that of the +1 trail.
        Vec2 endPlus;
        Vec2 endMinus;
        rayPointAt(endPlus, rayPlus, rayPlus.tMax);
        rayPointAt(endMinus, rayMinus, rayMinus.tMax);
        edge.defined = true;
        edge.p = endMinus;
        vec2Difference(edge.v, endPlus, endMinus);
        if (vec2Normalize(edge.v) < 0) return 0;
        edge.tMin = 0;
        edge.tMax = rayParameter(edge, endPlus);
    } else {
        // The divisor is tested first; a zero-length -1 trail is never comparable.
        const bool comparable = rayMinus.tMax > 0 &&
                                rayPlus.tMax / rayMinus.tMax >= kComparableMin &&
                                rayPlus.tMax / rayMinus.tMax <= kComparableMax;
        if (comparable) return 0;
        edge = rayPlus.tMax > rayMinus.tMax ? rayPlus : rayMinus;
    }
    if (!(edge.tMax >= kMinEdgeLength)) return 0;

    Vec2 farEnd;
    rayPointAt(farEnd, edge, edge.tMax);
    regionSetCorner(region, cornerTopLeft, farEnd);
    regionSetCorner(region, cornerBottomLeft, edge.p);
    return regionBuildTransforms(context, region) == 1 ? 1 : 0;
}

double angleDeviationCos(const Vec2& a, const Vec2& b, const Vec2& c, double angle) {
    Mat3 turn;
    mat3Rotation(turn, angle);
    return angleDeviationCosTurned(a, b, c, turn);
}

double angleDeviationCosTurned(const Vec2& a, const Vec2& b, const Vec2& c, const Mat3& turn) {
    Vec2 u;
    Vec2 w;
    vec2Difference(u, a, b);
    vec2Normalize(u);  // a degenerate difference stays as it is
    vec2Difference(w, c, b);
    vec2Normalize(w);
    mat3ApplyPointInPlace(w, turn);
    return vec2Dot(u, w);
}

namespace {

Mat3 rotation(double angle) {
    Mat3 m;
    mat3Rotation(m, angle);
    return m;
}

}  // namespace

const Mat3& halfTurn() {
    static const Mat3 turn = rotation(3.141592653589793);
    return turn;
}

const Mat3& quarterTurn() {
    static const Mat3 turn = rotation(1.5707963267948966);
    return turn;
}

const Mat3& quarterTurnBack() {
    static const Mat3 turn = rotation(-1.5707963267948966);
    return turn;
}

}  // namespace ecc200
