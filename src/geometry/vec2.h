// Plane vectors and rays in picture pixels (y grows upward).
#pragma once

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

Vec2& vec2Add(Vec2& a, const Vec2& b);                          // a += b
Vec2& vec2Sum(Vec2& out, const Vec2& a, const Vec2& b);         // out = a + b
Vec2& vec2Subtract(Vec2& a, const Vec2& b);                     // a -= b
Vec2& vec2Difference(Vec2& out, const Vec2& a, const Vec2& b);  // out = a - b
Vec2& vec2Scale(Vec2& a, double s);                             // a *= s
Vec2& vec2Scaled(Vec2& out, const Vec2& a, double s);           // out = s * a
double vec2Cross(const Vec2& a, const Vec2& b);
double vec2Dot(const Vec2& a, const Vec2& b);
double vec2Length(const Vec2& a);
// Scales a to unit length and returns its former length; a vector shorter
// than 1e-6 is left as it was and answers -1.
double vec2Normalize(Vec2& a);

double rayParameter(const PlaneRay& ray, const Vec2& q);
int rayPointAt(Vec2& out, const PlaneRay& ray, double t);
// Crossing point of the two lines; 0 when they are parallel (out unwritten).
int rayIntersect(Vec2& out, const PlaneRay& a, const PlaneRay& b);

}  // namespace ecc200
