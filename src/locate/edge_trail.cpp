#include "locate/edge_trail.h"

#include <cmath>

#include "geometry/color.h"
#include "locate/edge_cache.h"

namespace ecc200 {

namespace {

const double kPi = 3.14159265358979323846;
const double kBinsPerRadian = 10.185916357881302;  // 32 / pi
const double kMinTrailLength = 4.0;

EdgeStep notFound(int32_t x, int32_t y, const EdgeCacheCell& cell) {
    EdgeStep step{};
    step.x = x;
    step.y = y;
    step.cell = cell;
    return step;
}

Vec2 edgePoint(const EdgeStep& step) {
    return Vec2{step.x + step.dx, step.y + step.dy};
}

}  // namespace

EdgeStep trailSideChoice(const EdgeStep& a, const EdgeStep& b, const EdgeCacheCell& reference) {
    if (!a.found) return b;
    if (!b.found) return a;
    return colorDot(a.cell.gradient, reference.gradient) >
                   colorDot(b.cell.gradient, reference.gradient)
               ? a
               : b;
}

// With 10, 20, 16 the differences are a = 10 and b = -4, so the offset is 10 / 14 - 0.5 = 0.21,
// toward the larger neighbour. Differences of opposite sign keep the offset within half a pixel;
// three equal magnitudes pass with offset 0.
int edgeMagnitudeExtremum(double mBefore, double m, double mAfter, double& offset) {
    offset = 0.0;
    const double a = m - mBefore;
    const double b = mAfter - m;
    // A steady rise or fall through the pixel is no extremum (NaN fails too).
    if (!(a * b < 1e-6)) return 0;
    if (std::fabs(b - a) > 1e-6) offset = a / (a - b) - 0.5;
    return 1;
}

EdgeStep edgeStepAt(const ScanContext& context, int32_t x, int32_t y,
                    const EdgeCacheCell* reference) {
    const PixelImage& picture = *context.image;
    EdgeCacheCell cell;
    if (reference == nullptr) {
        cell = edgeCacheLookup(picture, x, y, 15);
    } else {
        cell = edgeCacheLookup(picture, x, y, reference->edgeDir);
        // The colour change runs the other way: a different edge.
        if (colorDot(cell.gradient, reference->gradient) < 0) return notFound(x, y, cell);
    }
    const EdgeCacheCell& ref = reference == nullptr ? cell : *reference;

    const double minMagnitude = context.edgeMin * kEdgeMagnitudePerUnit;
    if (!(cell.magnitude >= minMagnitude)) return notFound(x, y, cell);

    const bool acrossX = ref.scanDir == 2;
    // Both neighbours are read in the reference's edge direction, not their own strongest one, so
    // that the three magnitudes are comparable.
    const double before = acrossX ? edgeCacheMagnitude(picture, x - 1, y, ref.edgeDir)
                                  : edgeCacheMagnitude(picture, x, y - 1, ref.edgeDir);
    const double after = acrossX ? edgeCacheMagnitude(picture, x + 1, y, ref.edgeDir)
                                 : edgeCacheMagnitude(picture, x, y + 1, ref.edgeDir);

    double offset = 0.0;
    if (!edgeMagnitudeExtremum(before, cell.magnitude, after, offset))
        return notFound(x, y, cell);

    EdgeStep step = notFound(x, y, cell);
    step.found = 1;
    if (ref.scanDir == 2) step.dx = offset;
    if (ref.scanDir == 8) step.dy = offset;
    return step;
}

int32_t angleBinOf(const Vec2& d) {
    const double angle = std::atan2(d.y, d.x);  // -pi ... pi
    if (!std::isfinite(angle)) return 0;
    // The 64 steps of a full turn fold onto 32 bins, so opposite directions share one: 50 degrees
    // gives 40, then 8, and -130 degrees gives 8 directly. This lets the two trails of a straight
    // edge support each other.
    return static_cast<int32_t>((angle + kPi) * kBinsPerRadian) % kAngleBins;
}

PlaneRay trailFitRay(const Vec2& p0, const Vec2& strong, const Vec2& half) {
    PlaneRay ray{};
    Vec2 v;
    vec2Difference(v, strong, p0);
    const double len = vec2Normalize(v);
    if (!(len >= kMinTrailLength)) return ray;
    ray.p = p0;
    ray.v = v;
    ray.tMin = 0.0;
    // The strong point sets the direction, while the weaker half point, projected onto it, sets
    // only the length.
    ray.tMax = rayParameter(ray, half);
    ray.defined = ray.tMax > kMinTrailLength;
    return ray;
}

bool tracedNear(const TraceMarks& marks, int32_t x, int32_t y) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (marks.marked(x + dx, y + dy)) return true;
    return false;
}

PlaneRay followTrail(const ScanContext& context, const EdgeStep& seed, int direction,
                     int32_t histogram[kAngleBins], int32_t& bestBin) {
    if (!seed.found) return PlaneRay{};
    if (bestBin < 0 || bestBin >= kAngleBins) bestBin = 0;
    const PixelImage& picture = *context.image;
    const EdgeCacheCell& reference = seed.cell;

    const Vec2 p0 = edgePoint(seed);
    Vec2 last = p0, half = p0, strong = p0;

    // A vertical edge (scanned along x) is walked row by row, a horizontal
    // one column by column.
    const int32_t sx = reference.scanDir == 2 ? 0 : direction;
    const int32_t sy = reference.scanDir == 2 ? direction : 0;
    int32_t nx = seed.x + sx;
    int32_t ny = seed.y + sy;

    for (;;) {
        if (!imageContains(picture, 0, nx, ny)) break;
        EdgeStep cur = edgeStepAt(context, nx, ny, &reference);
        for (int32_t side = 1; side <= 2 && !cur.found; ++side) {
            // A before B, so that the cache is written in the same order on
            // every compiler.
            const EdgeStep a = edgeStepAt(context, nx + side * sy, ny + side * sx, &reference);
            const EdgeStep b = edgeStepAt(context, nx - side * sy, ny - side * sx, &reference);
            cur = trailSideChoice(a, b, reference);
        }
        if (cur.found) {
            if (context.traceMarks != nullptr) context.traceMarks->mark(cur.x, cur.y);
            last = edgePoint(cur);
            if (cur.cell.magnitude > 0.5 * reference.magnitude) half = last;
            if (cur.cell.magnitude > 0.9 * reference.magnitude) strong = last;
        }

        // Every pass votes the direction from the seed to the newest point,
        // a failed pass included.
        Vec2 d;
        vec2Difference(d, last, p0);
        const int32_t bin = angleBinOf(d);
        ++histogram[bin];
        if (histogram[bin] > histogram[bestBin]) bestBin = bin;
        if (histogram[bestBin] > 8 && histogram[bin] < 3) break;

        if (!cur.found) break;
        nx = static_cast<int32_t>(cur.x + cur.dx + 0.5) + sx;
        ny = static_cast<int32_t>(cur.y + cur.dy + 0.5) + sy;
    }
    return trailFitRay(p0, strong, half);
}

}  // namespace ecc200
