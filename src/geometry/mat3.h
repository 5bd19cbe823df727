// 3x3 projective transforms of the plane. Points are row vectors:
// [x' y' w] = [x y 1] x M, so in A x B the transform A applies first.
#pragma once

#include <cmath>

#include "geometry/vec2.h"

namespace ecc200 {

// m[r][c] is element m<r><c>: m[2][0], m[2][1] translate, column 2 is perspective.
struct Mat3 {
    double m[3][3];
};

// Coordinates a failed point transform writes (largest finite float).
constexpr double kMat3FailedCoordinate = 3.4028234663852886e+38;

Mat3& mat3Copy(Mat3& dst, const Mat3& src);
Mat3& mat3Identity(Mat3& m);
Mat3& mat3Translation(Mat3& m, double tx, double ty);
Mat3& mat3Rotation(Mat3& m, double angle);
Mat3& mat3Scale(Mat3& m, double sx, double sy);
Mat3& mat3Shear(Mat3& m, double a, double b);
Mat3& mat3TaperX(Mat3& m, double a, double b, double c);
Mat3& mat3TaperXInverse(Mat3& m, double a, double b, double c);
Mat3& mat3TaperY(Mat3& m, double a, double b, double c);
Mat3& mat3TaperYInverse(Mat3& m, double a, double b, double c);
// out = a x b; out must be neither a nor b.
Mat3& mat3Multiply(Mat3& out, const Mat3& a, const Mat3& b);
// a = a x b; b must not be a.
Mat3& mat3MultiplyInPlace(Mat3& a, const Mat3& b);
// The plane point of homogeneous coordinates [x y w]: 1 on success; 0 (and
// both coordinates kMat3FailedCoordinate) when the point is at infinity
// (|w| below 1e-6) or a coordinate is not finite.
ECC200_ALWAYS_INLINE int mat3ProjectHomogeneous(Vec2& out, double x, double y, double w) {
    if (std::fabs(w) >= 1e-6 && std::isfinite(w)) {
        const double tx = x / w;
        const double ty = y / w;
        // A weight that is not a finite number fails the test above; a result
        // that overflows or is not a number fails here, like a point at infinity.
        if (std::isfinite(tx) && std::isfinite(ty)) {
            out.x = tx;
            out.y = ty;
            return 1;
        }
    }
    out.x = kMat3FailedCoordinate;
    out.y = kMat3FailedCoordinate;
    return 0;
}

// 1 on success; 0 (and both coordinates kMat3FailedCoordinate) when the point
// maps to infinity or the result is not finite.
// Always inline: the tracer maps two to five points per probe, and a call
// would keep each result in memory between the map and its first use.
ECC200_ALWAYS_INLINE int mat3ApplyPoint(Vec2& out, const Vec2& p, const Mat3& m) {
    const double x = p.x;
    const double y = p.y;
    return mat3ProjectHomogeneous(out, y * m.m[1][0] + x * m.m[0][0] + m.m[2][0],
                                  y * m.m[1][1] + x * m.m[0][1] + m.m[2][1],
                                  y * m.m[1][2] + x * m.m[0][2] + m.m[2][2]);
}

inline int mat3ApplyPointInPlace(Vec2& p, const Mat3& m) {
    Vec2 result;
    const int ok = mat3ApplyPoint(result, p, m);
    p = result;
    return ok;
}

}  // namespace ecc200
