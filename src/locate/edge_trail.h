// Edge stepping at one pixel and following an edge from a seed.
#pragma once

#include <cstdint>

#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "locate/edge_cache.h"
#include "locate/scan_context.h"

namespace ecc200 {

struct EdgeStep {
    int32_t found;
    int32_t x;
    int32_t y;
    double dx;
    double dy;
    EdgeCacheCell cell;
};

constexpr int kAngleBins = 32;

// reference null: the seed question (mask 15).
EdgeStep edgeStepAt(const ScanContext& context, int32_t x, int32_t y,
                    const EdgeCacheCell* reference);

// Marks each trail pixel it finds in context.traceMarks when that is kept.
PlaneRay followTrail(const ScanContext& context, const EdgeStep& seed, int direction,
                     int32_t histogram[kAngleBins], int32_t& bestBin);

// Whether a trail went through (x, y) or one of its eight neighbours.
bool tracedNear(const TraceMarks& marks, int32_t x, int32_t y);

// The pieces of the two operations above, exposed for their tests.

// 1 when the magnitude m, between mBefore and mAfter across the edge, is a
// peak, a dip or flat on one side; offset is then the parabola vertex,
// measured toward mAfter.
int edgeMagnitudeExtremum(double mBefore, double m, double mAfter, double& offset);

// Of two side candidates: the found one; of two found, the one whose gradient
// is closer to the reference's (b on a tie); b when neither is found.
EdgeStep trailSideChoice(const EdgeStep& a, const EdgeStep& b, const EdgeCacheCell& reference);

// Histogram bin of the direction d, taken modulo pi (the zero vector is bin 0).
int32_t angleBinOf(const Vec2& d);

// The trail's segment: from p0 toward strong, as long as half's foot point;
// all zero when strong lies less than 4 pixels from p0.
PlaneRay trailFitRay(const Vec2& p0, const Vec2& strong, const Vec2& half);

}  // namespace ecc200
