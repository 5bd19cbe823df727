#include "quality/plane_homography.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace ecc200 {

namespace {

// Solves the n x n system a x = b (a row by row, n <= 8) by Gaussian
// elimination with partial pivoting; false when it is singular.
bool solveLinear(double a[8][8], double b[8], int n, double x[8]) {
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        if (!(std::fabs(a[pivot][col]) > 1e-12)) return false;
        if (pivot != col) {
            for (int c = 0; c < n; ++c) std::swap(a[pivot][c], a[col][c]);
            std::swap(b[pivot], b[col]);
        }
        for (int r = col + 1; r < n; ++r) {
            const double f = a[r][col] / a[col][col];
            for (int c = col; c < n; ++c) a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        double s = b[r];
        for (int c = r + 1; c < n; ++c) s -= a[r][c] * x[c];
        x[r] = s / a[r][r];
        if (!std::isfinite(x[r])) return false;
    }
    return true;
}

// Centre and scale that bring points to mean 0 and mean distance sqrt(2).
struct PointNormalisation {
    double cx = 0.0;
    double cy = 0.0;
    double scale = 1.0;
};

PointNormalisation normalisationOf(const Vec2* p, size_t count) {
    PointNormalisation n;
    for (size_t k = 0; k < count; ++k) {
        n.cx += p[k].x;
        n.cy += p[k].y;
    }
    n.cx /= static_cast<double>(count);
    n.cy /= static_cast<double>(count);
    double spread = 0.0;
    for (size_t k = 0; k < count; ++k) spread += std::hypot(p[k].x - n.cx, p[k].y - n.cy);
    spread /= static_cast<double>(count);
    n.scale = spread > 1e-12 ? std::sqrt(2.0) / spread : 1.0;
    return n;
}

// The least-squares map with h22 = 1 of pairs given in normalised coordinates
// (the linear equations of the direct method, solved by their normal equations).
bool fitNormalised(const std::vector<Vec2>& from, const std::vector<Vec2>& to, double h[9]) {
    double ata[8][8] = {};
    double atb[8] = {};
    for (size_t k = 0; k < from.size(); ++k) {
        const double x = from[k].x;
        const double y = from[k].y;
        const double X = to[k].x;
        const double Y = to[k].y;
        const double rowX[8] = {x, y, 1, 0, 0, 0, -x * X, -y * X};
        const double rowY[8] = {0, 0, 0, x, y, 1, -x * Y, -y * Y};
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 8; ++j) ata[i][j] += rowX[i] * rowX[j] + rowY[i] * rowY[j];
            atb[i] += rowX[i] * X + rowY[i] * Y;
        }
    }
    double x8[8];
    if (!solveLinear(ata, atb, 8, x8)) return false;
    for (int i = 0; i < 8; ++i) h[i] = x8[i];
    h[8] = 1.0;
    return true;
}

}  // namespace

PlaneHomography homographyFromCorners(const Vec2 from[4], const Vec2 to[4]) {
    return fitHomography(from, to, 4);
}

PlaneHomography fitHomography(const Vec2* from, const Vec2* to, size_t count) {
    PlaneHomography out;
    if (from == nullptr || to == nullptr || count < 4) return out;
    for (size_t k = 0; k < count; ++k) {
        if (!std::isfinite(from[k].x) || !std::isfinite(from[k].y) || !std::isfinite(to[k].x) ||
            !std::isfinite(to[k].y)) {
            return out;
        }
    }
    const PointNormalisation nf = normalisationOf(from, count);
    const PointNormalisation nt = normalisationOf(to, count);
    std::vector<Vec2> f(count);
    std::vector<Vec2> t(count);
    for (size_t k = 0; k < count; ++k) {
        f[k] = Vec2{(from[k].x - nf.cx) * nf.scale, (from[k].y - nf.cy) * nf.scale};
        t[k] = Vec2{(to[k].x - nt.cx) * nt.scale, (to[k].y - nt.cy) * nt.scale};
    }
    double h[9];
    if (!fitNormalised(f, t, h)) return out;
    // Undo the normalisations: H = Tto^-1 * Hn * Tfrom.
    const double tf[3][3] = {{nf.scale, 0, -nf.scale * nf.cx}, {0, nf.scale, -nf.scale * nf.cy}, {0, 0, 1}};
    const double ti[3][3] = {{1.0 / nt.scale, 0, nt.cx}, {0, 1.0 / nt.scale, nt.cy}, {0, 0, 1}};
    const double hn[3][3] = {{h[0], h[1], h[2]}, {h[3], h[4], h[5]}, {h[6], h[7], h[8]}};
    double tmp[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) tmp[i][j] += hn[i][k] * tf[k][j];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += ti[i][k] * tmp[k][j];
            out.m[i][j] = s;
        }
    }
    out.valid = true;
    for (int k = 0; k < 4 && k < static_cast<int>(count); ++k) {
        const Vec2 p = applyHomography(out, from[k]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) out.valid = false;
    }
    return out;
}

}  // namespace ecc200
