// A projective map of the plane, from symbol module coordinates to picture
// coordinates, made from four corners or fitted to many point pairs.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "geometry/vec2.h"

namespace ecc200 {

struct PlaneHomography {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool valid = false;
};

// The map that takes from[k] to to[k] for the four k. Invalid for a
// degenerate quadrilateral.
PlaneHomography homographyFromCorners(const Vec2 from[4], const Vec2 to[4]);

// The least-squares map of the pairs (count >= 4, from[k] -> to[k]), with
// both point sets normalised first. Invalid when the pairs do not fix one.
PlaneHomography fitHomography(const Vec2* from, const Vec2* to, size_t count);

// The image of p; (NaN, NaN) for a point the map sends to infinity. Inline:
// every module centre passes through it.
inline Vec2 applyHomography(const PlaneHomography& h, const Vec2& p) {
    const double w = h.m[2][0] * p.x + h.m[2][1] * p.y + h.m[2][2];
    if (!(std::fabs(w) > 1e-12)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return Vec2{nan, nan};
    }
    const double inverse = 1.0 / w;
    return Vec2{(h.m[0][0] * p.x + h.m[0][1] * p.y + h.m[0][2]) * inverse,
                (h.m[1][0] * p.x + h.m[1][1] * p.y + h.m[1][2]) * inverse};
}

}  // namespace ecc200
