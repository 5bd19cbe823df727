#include "quality/outline_refinement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ecc200 {

namespace {

// How far across an edge its profile reaches each side, in modules.
constexpr double kReach = 0.7;
// Edge points further than this from the first line (modules) are left out
// of the second: a spot in the quiet zone or a gap in the finder.
constexpr double kOutlier = 0.3;
// The most a refined corner may move, in modules.
constexpr double kLargestMove = 1.5;

// A point of an edge in module coordinates and the way out of the symbol there.
struct EdgeProbe {
    Vec2 at;
    Vec2 outward;
};

// Where the profile across the edge at probe changes from light outside to
// dark inside, at the midpoint of its light and dark levels; false when it
// does not cross the threshold.
bool edgePoint(const ReflectanceView& picture, const PlaneHomography& fit, const EdgeProbe& probe,
               double threshold, double step, std::vector<double>& profile, Vec2& out) {
    const int n = static_cast<int>(std::ceil(2 * kReach / step)) + 1;
    profile.resize(static_cast<size_t>(n));
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < n; ++i) {
        const double a = kReach - i * step;  // from outside inwards
        const Vec2 m{probe.at.x + a * probe.outward.x, probe.at.y + a * probe.outward.y};
        profile[i] = picture.interpolated(applyHomography(fit, m));
        if (profile[i] < 0) return false;
        lo = std::min(lo, profile[i]);
        hi = std::max(hi, profile[i]);
    }
    if (!(lo < threshold && hi > threshold)) return false;
    const double level = 0.5 * (lo + hi);
    double best = 1e300;
    for (int i = 0; i + 1 < n; ++i) {
        if (!(profile[i] >= level && profile[i + 1] < level)) continue;
        const double a = kReach - step * (i + (profile[i] - level) / (profile[i] - profile[i + 1]));
        if (std::fabs(a) < std::fabs(best)) best = a;
    }
    if (!(std::fabs(best) <= kReach)) return false;
    out = applyHomography(fit, Vec2{probe.at.x + best * probe.outward.x, probe.at.y + best * probe.outward.y});
    return std::isfinite(out.x) && std::isfinite(out.y);
}

struct PictureLine {
    Vec2 point;
    Vec2 direction;  // unit
};

// The total least-squares line of points; false for fewer than two.
bool fitLine(const std::vector<Vec2>& points, PictureLine& line) {
    if (points.size() < 2) return false;
    double cx = 0, cy = 0;
    for (const Vec2& p : points) {
        cx += p.x;
        cy += p.y;
    }
    cx /= points.size();
    cy /= points.size();
    double sxx = 0, sxy = 0, syy = 0;
    for (const Vec2& p : points) {
        sxx += (p.x - cx) * (p.x - cx);
        sxy += (p.x - cx) * (p.y - cy);
        syy += (p.y - cy) * (p.y - cy);
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    line.point = Vec2{cx, cy};
    line.direction = Vec2{std::cos(angle), std::sin(angle)};
    return std::isfinite(angle);
}

double distanceTo(const PictureLine& line, const Vec2& p) {
    return std::fabs((p.x - line.point.x) * line.direction.y - (p.y - line.point.y) * line.direction.x);
}

// The line of an edge: fitted, then fitted again without the outliers.
bool edgeLine(const ReflectanceView& picture, const PlaneHomography& fit, const std::vector<EdgeProbe>& probes,
              double threshold, double moduleSize, PictureLine& line) {
    const double step = std::min(1.0 / 6.0, 1.0 / moduleSize);
    std::vector<Vec2> points;
    std::vector<double> profile;  // reused by every probe
    for (const EdgeProbe& probe : probes) {
        Vec2 p;
        if (edgePoint(picture, fit, probe, threshold, step, profile, p)) points.push_back(p);
    }
    if (points.size() < 3 || points.size() * 3 < probes.size()) return false;
    if (!fitLine(points, line)) return false;
    std::vector<Vec2> kept;
    for (const Vec2& p : points) {
        if (distanceTo(line, p) <= kOutlier * moduleSize) kept.push_back(p);
    }
    if (kept.size() < 3) return false;
    return fitLine(kept, line);
}

bool meet(const PictureLine& a, const PictureLine& b, Vec2& out) {
    const double det = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
    if (!(std::fabs(det) > 1e-6)) return false;
    const double dx = b.point.x - a.point.x;
    const double dy = b.point.y - a.point.y;
    const double t = (dx * b.direction.y - dy * b.direction.x) / det;
    out = Vec2{a.point.x + t * a.direction.x, a.point.y + t * a.direction.y};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

bool refineOutline(const ReflectanceView& picture, const IdealSymbol& symbol, const PlaneHomography& fit,
                   double threshold, double moduleSize, Vec2 corners[4]) {
    const int rows = symbol.rows;
    const int cols = symbol.cols;
    // Probes at every other module of each edge, dark ones on the clock
    // tracks (the solid column and row are dark throughout).
    std::vector<EdgeProbe> left, bottom, top, right;
    for (int k = 0; k < rows; k += 2) left.push_back(EdgeProbe{Vec2{0.0, k + 0.5}, Vec2{-1.0, 0.0}});
    for (int k = 1; k < cols; k += 2) bottom.push_back(EdgeProbe{Vec2{k + 0.5, 0.0}, Vec2{0.0, -1.0}});
    for (int col = 0; col < cols; col += 2) top.push_back(EdgeProbe{Vec2{col + 0.5, double(rows)}, Vec2{0.0, 1.0}});
    for (int row = 1; row < rows; row += 2) {
        right.push_back(EdgeProbe{Vec2{double(cols), rows - row - 0.5}, Vec2{1.0, 0.0}});
    }
    PictureLine l, b, t, r;
    if (!edgeLine(picture, fit, left, threshold, moduleSize, l) ||
        !edgeLine(picture, fit, bottom, threshold, moduleSize, b) ||
        !edgeLine(picture, fit, top, threshold, moduleSize, t) ||
        !edgeLine(picture, fit, right, threshold, moduleSize, r)) {
        return false;
    }
    Vec2 refined[4];
    if (!meet(l, b, refined[0]) || !meet(b, r, refined[1]) || !meet(r, t, refined[2]) || !meet(t, l, refined[3])) {
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        if (std::hypot(refined[k].x - corners[k].x, refined[k].y - corners[k].y) > kLargestMove * moduleSize) {
            return false;
        }
    }
    for (int k = 0; k < 4; ++k) corners[k] = refined[k];
    return true;
}

}  // namespace ecc200
