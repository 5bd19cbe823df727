// Plane vectors and rays in picture pixels (y grows upward).
#pragma once

#include <cmath>

// For the few helpers that the search's inner loops run millions of times.
// Inlining never changes a result: the build turns contraction into fused
// multiply-adds off, so every product and sum rounds as written.
#if defined(__GNUC__)
#define ECC200_ALWAYS_INLINE __attribute__((always_inline)) inline
#elif defined(_MSC_VER)
#define ECC200_ALWAYS_INLINE __forceinline
#else
#define ECC200_ALWAYS_INLINE inline
#endif

namespace ecc200 {

struct Vec2 {
    double x;
    double y;
};

// The segment p + t*v for t in [tMin, tMax].
struct PlaneRay {
    bool defined;
    double tMin;
    double tMax;
    Vec2 p;
    Vec2 v;
};

// Small enough to be inline: the search runs them for every probe.

// a += b
inline Vec2& vec2Add(Vec2& a, const Vec2& b) {
    a.x += b.x;
    a.y += b.y;
    return a;
}

// out = a + b
inline Vec2& vec2Sum(Vec2& out, const Vec2& a, const Vec2& b) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    return out;
}

// a -= b
inline Vec2& vec2Subtract(Vec2& a, const Vec2& b) {
    a.x -= b.x;
    a.y -= b.y;
    return a;
}

// out = a - b
inline Vec2& vec2Difference(Vec2& out, const Vec2& a, const Vec2& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    return out;
}

// a *= s
inline Vec2& vec2Scale(Vec2& a, double s) {
    a.x *= s;
    a.y *= s;
    return a;
}

// out = s * a
inline Vec2& vec2Scaled(Vec2& out, const Vec2& a, double s) {
    out.x = s * a.x;
    out.y = s * a.y;
    return out;
}

inline double vec2Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

inline double vec2Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

inline double vec2Length(const Vec2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Scales a to unit length and returns its former length; a vector shorter
// than 1e-6 is left as it was and answers -1.
ECC200_ALWAYS_INLINE double vec2Normalize(Vec2& a) {
    const double len = vec2Length(a);
    // Written so that a length that is not a number fails too.
    if (!(len >= 1e-6)) return -1.0;
    vec2Scale(a, 1.0 / len);
    return len;
}

inline double rayParameter(const PlaneRay& ray, const Vec2& q) {
    Vec2 d;
    vec2Difference(d, q, ray.p);
    return vec2Dot(d, ray.v);
}

inline int rayPointAt(Vec2& out, const PlaneRay& ray, double t) {
    Vec2 step;
    vec2Scaled(step, ray.v, t);
    vec2Sum(out, ray.p, step);
    return 1;
}

// Crossing point of the two lines; 0 when they are parallel (out unwritten).
int rayIntersect(Vec2& out, const PlaneRay& a, const PlaneRay& b);

}  // namespace ecc200
