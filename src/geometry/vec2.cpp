#include "geometry/vec2.h"

#include <cmath>

namespace ecc200 {

Vec2& vec2Add(Vec2& a, const Vec2& b) {
    a.x += b.x;
    a.y += b.y;
    return a;
}

Vec2& vec2Sum(Vec2& out, const Vec2& a, const Vec2& b) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    return out;
}

Vec2& vec2Subtract(Vec2& a, const Vec2& b) {
    a.x -= b.x;
    a.y -= b.y;
    return a;
}

Vec2& vec2Difference(Vec2& out, const Vec2& a, const Vec2& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    return out;
}

Vec2& vec2Scale(Vec2& a, double s) {
    a.x *= s;
    a.y *= s;
    return a;
}

Vec2& vec2Scaled(Vec2& out, const Vec2& a, double s) {
    out.x = s * a.x;
    out.y = s * a.y;
    return out;
}

double vec2Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

double vec2Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

double vec2Length(const Vec2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }

double vec2Normalize(Vec2& a) {
    const double len = vec2Length(a);
    // Written so that a length that is not a number fails too.
    if (!(len >= 1e-6)) return -1.0;
    vec2Scale(a, 1.0 / len);
    return len;
}

double rayParameter(const PlaneRay& ray, const Vec2& q) {
    Vec2 d;
    vec2Difference(d, q, ray.p);
    return vec2Dot(d, ray.v);
}

int rayPointAt(Vec2& out, const PlaneRay& ray, double t) {
    Vec2 step;
    vec2Scaled(step, ray.v, t);
    vec2Sum(out, ray.p, step);
    return 1;
}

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
