// Second finder edge: traces the four possible neighbours of the first side
// and keeps the one with the most edge points per weak stretch.
#include "locate/second_edge.h"

#include "locate/edge_trace.h"

namespace ecc200 {
namespace {

// Turns a region whose first side is known into one with three corners and fresh transforms. Each
// hypothesis gets a fixed frame, one trace through it fills a Hypothesis record, and the scores
// pick one record. Its points then correct the first side, the two sides are intersected for the
// finder corner, and the corners go to regionBuildTransforms, which has the last word. The
// region's fit2raw must already be valid on entry.
struct Hypothesis {
    int32_t steps;
    int32_t weakPairs;
    Vec2 near;
    Vec2 far;
    Vec2 extreme;
};

}  // namespace

// All four frames put the hypothesised finder corner at local (0, 1) and one unit along the second
// edge at (1, 2), so one trace routine serves every case. Hypothesis 3, for example, takes fit (0,
// 0) to (0, 1) and fit (-1, 0) to (1, 2).
LocalFrame secondEdgeFrame(int hypothesis) {
    LocalFrame f;
    Mat3 factor;
    const double flipX = (hypothesis == 1 || hypothesis == 3) ? -1.0 : 1.0;
    if (hypothesis == 0 || hypothesis == 1) {
        // local (flipX * x, y + flipX * x)
        mat3Scale(f.toLocal, flipX, 1.0);
        mat3MultiplyInPlace(f.toLocal, mat3Shear(factor, 0.0, 1.0));
        // The inverse factors in reverse order; a change to toLocal needs its counterpart here.
        mat3Shear(f.toFit, 0.0, -1.0);
        mat3MultiplyInPlace(f.toFit, mat3Scale(factor, flipX, 1.0));
    } else {
        // local (flipX * x, 1 + flipX * x - y)
        mat3Scale(f.toLocal, flipX, -1.0);
        mat3MultiplyInPlace(f.toLocal, mat3Translation(factor, 0.0, 1.0));
        mat3MultiplyInPlace(f.toLocal, mat3Shear(factor, 0.0, 1.0));
        mat3Shear(f.toFit, 0.0, -1.0);
        mat3MultiplyInPlace(f.toFit, mat3Translation(factor, 0.0, -1.0));
        mat3MultiplyInPlace(f.toFit, mat3Scale(factor, flipX, -1.0));
    }
    return f;
}

// The added 1 keeps a trace without weak pairs finite: 9 points with none score 9, 12 points with
// two score 4.
int chooseSecondEdgeHypothesis(const int32_t steps[kSecondEdgeHypotheses],
                               const int32_t weakPairs[kSecondEdgeHypotheses]) {
    double score[kSecondEdgeHypotheses];
    for (int i = 0; i < kSecondEdgeHypotheses; ++i)
        score[i] = static_cast<double>(steps[i]) / (static_cast<double>(weakPairs[i]) + 1.0);
    int best = 0;
    for (int i = 1; i < kSecondEdgeHypotheses; ++i)
        if (score[i] > score[best]) best = i;  // ties keep the lower hypothesis
    return steps[best] < kMinSecondEdgePoints ? -1 : best;
}

int findSecondEdge(const ScanContext& context, SymbolRegion& region) {
    // The four frames are constants, built once.
    static const LocalFrame frames[kSecondEdgeHypotheses] = {
        secondEdgeFrame(0), secondEdgeFrame(1), secondEdgeFrame(2), secondEdgeFrame(3)};
    Hypothesis h[kSecondEdgeHypotheses];
    int32_t steps[kSecondEdgeHypotheses];
    int32_t weakPairs[kSecondEdgeHypotheses];
    for (int i = 0; i < kSecondEdgeHypotheses; ++i) {
        const LocalFrame& frame = frames[i];
        h[i].near = h[i].far = h[i].extreme = Vec2{0.0, 0.0};
        h[i].weakPairs = 0;
        h[i].steps = traceEdgeSupport(context, region, frame.toLocal, frame.toFit, h[i].near,
                                      h[i].far, h[i].extreme, h[i].weakPairs);
        steps[i] = h[i].steps;
        weakPairs[i] = h[i].weakPairs;
    }
    const int best = chooseSecondEdgeHypothesis(steps, weakPairs);
    if (best < 0) return 0;
    const Hypothesis& b = h[best];

    // Current ends of the first side; the one at the hypothesised finder
    // corner becomes the outermost point found near it.
    Vec2 p0;
    Vec2 p1;
    if (!mat3ApplyPoint(p0, Vec2{0.0, 0.0}, region.fit2raw) ||
        !mat3ApplyPoint(p1, Vec2{0.0, 1.0}, region.fit2raw))
        return 0;
    // Hypotheses 0 and 1 have the finder corner at fit (0, 1), which is p1; the others have it at
    // p0.
    if (best <= 1)
        p1 = b.extreme;
    else
        p0 = b.extreme;

    PlaneRay first{true, 0.0, 0.0, p0, Vec2{0.0, 0.0}};
    PlaneRay second{true, 0.0, 0.0, b.near, Vec2{0.0, 0.0}};
    vec2Difference(first.v, p1, p0);
    vec2Difference(second.v, b.near, b.far);
    // Coinciding points give no direction, so the search ends before any corner is written.
    if (vec2Normalize(first.v) < 0 || vec2Normalize(second.v) < 0) return 0;
    Vec2 corner;
    if (!rayIntersect(corner, first, second)) return 0;

    Vec2 bottomRight;
    Vec2 topLeft;
    // In fit coordinates the turn from bottomRight to topLeft about the corner is counterclockwise
    // in each case, which keeps the outline from being mirrored.
    switch (best) {
        case 0: bottomRight = p0; topLeft = b.far; break;
        case 1: bottomRight = b.far; topLeft = p0; break;
        case 2: bottomRight = b.far; topLeft = p1; break;
        default: bottomRight = p1; topLeft = b.far; break;
    }
    regionSetCorner(region, cornerBottomLeft, corner);
    regionSetCorner(region, cornerTopLeft, topLeft);
    regionSetCorner(region, cornerBottomRight, bottomRight);
    // On 0 the new corners stay set, while both transforms are still the old ones.
    return regionBuildTransforms(context, region) == 1 ? 1 : 0;
}

}  // namespace ecc200
