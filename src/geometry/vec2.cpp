#include "geometry/vec2.h"

#include <cmath>

namespace ecc200 {

int rayIntersect(Vec2& out, const PlaneRay& a, const PlaneRay& b) {
    const double c = vec2Cross(b.v, a.v);
    if (!(std::fabs(c) >= 1e-6)) return 0;
    Vec2 d;
    vec2Difference(d, b.p, a.p);
    const double t = vec2Cross(b.v, d) / c;
    // A crossing that is not a finite point is no crossing.
    Vec2 point;
    rayPointAt(point, a, t);
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
    out = point;
    return 1;
}

}  // namespace ecc200
