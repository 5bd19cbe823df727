/*
 * Builds the elementary plane transforms and chains them by matrix product. Each builder starts
 * from the identity and overwrites only the elements it needs, so the previous contents of its
 * output never matter. Every function returns its destination, so calls can be nested.
 */
#include "geometry/mat3.h"

#include <cmath>

namespace ecc200 {

namespace {

const Mat3 kIdentity = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};

}  // namespace

Mat3& mat3Copy(Mat3& dst, const Mat3& src) {
    dst = src;
    return dst;
}

Mat3& mat3Identity(Mat3& m) { return mat3Copy(m, kIdentity); }

Mat3& mat3Translation(Mat3& m, double tx, double ty) {
    mat3Identity(m);
    m.m[2][0] = tx;
    m.m[2][1] = ty;
    return m;
}

Mat3& mat3Rotation(Mat3& m, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    mat3Identity(m);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

Mat3& mat3Scale(Mat3& m, double sx, double sy) {
    mat3Identity(m);
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    return m;
}

// Maps (x, y) to (x + a*y, y + b*x); with a*b = 1 the matrix is singular.
Mat3& mat3Shear(Mat3& m, double a, double b) {
    mat3Identity(m);
    m.m[1][0] = a;
    m.m[0][1] = b;
    return m;
}

// Stretches a trapezoid into a square of side c: height a at x = 0 and height b at x = c both
// become c. With a=2, b=4, c=8, (8, 4) gives [16 16 2], hence (8, 8). a and c must not be zero.
Mat3& mat3TaperX(Mat3& m, double a, double b, double c) {
    mat3Identity(m);
    m.m[0][0] = b / a;
    m.m[1][1] = c / a;
    m.m[0][2] = (b - a) / (a * c);
    return m;
}

Mat3& mat3TaperXInverse(Mat3& m, double a, double b, double c) {
    mat3Identity(m);
    m.m[0][0] = a / b;
    m.m[1][1] = a / c;
    m.m[0][2] = (a - b) / (b * c);
    return m;
}

Mat3& mat3TaperY(Mat3& m, double a, double b, double c) {
    mat3Identity(m);
    m.m[0][0] = c / a;
    m.m[1][1] = b / a;
    m.m[1][2] = (b - a) / (a * c);
    return m;
}

Mat3& mat3TaperYInverse(Mat3& m, double a, double b, double c) {
    mat3Identity(m);
    m.m[0][0] = a / c;
    m.m[1][1] = a / b;
    m.m[1][2] = (a - b) / (b * c);
    return m;
}

Mat3& mat3Multiply(Mat3& out, const Mat3& a, const Mat3& b) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            sum += a.m[r][0] * b.m[0][c];
            sum += a.m[r][1] * b.m[1][c];
            sum += a.m[r][2] * b.m[2][c];
            out.m[r][c] = sum;
        }
    }
    return out;
}

Mat3& mat3MultiplyInPlace(Mat3& a, const Mat3& b) {
    Mat3 first;
    // The product reads each row of a while overwriting it, so it needs the old values from a
    // copy.
    mat3Copy(first, a);
    return mat3Multiply(a, first, b);
}

}  // namespace ecc200
