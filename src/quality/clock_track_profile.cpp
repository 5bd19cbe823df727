#include "quality/clock_track_profile.h"

#include <algorithm>
#include <cmath>


namespace ecc200 {

namespace {

constexpr double kMissing = -1e300;

// The line's points in homogeneous picture coordinates, linear in the
// position a along it: (x, y, w) = start + a * step.
struct HomogeneousLine {
    double start[3];
    double step[3];
};

HomogeneousLine homogeneousLine(const PlaneHomography& fit, const AlternatingLine& line) {
    HomogeneousLine h;
    for (int r = 0; r < 3; ++r) {
        const double along = line.horizontal ? fit.m[r][0] : fit.m[r][1];
        const double across = line.horizontal ? fit.m[r][1] : fit.m[r][0];
        h.start[r] = across * line.cross + fit.m[r][2];
        h.step[r] = along;
    }
    return h;
}

// The profile's reflectance at position a along the line's centre; -1 outside.
double profileAt(const ReflectanceView& picture, const HomogeneousLine& line, double a) {
    const double w = line.start[2] + a * line.step[2];
    if (!(std::fabs(w) > 1e-12)) return -1.0;
    const double inverse = 1.0 / w;
    const Vec2 p{(line.start[0] + a * line.step[0]) * inverse, (line.start[1] + a * line.step[1]) * inverse};
    return picture.interpolated(p);
}

// The crossing of level between samples first and last + 1 (towards dark:
// from at or above to below) nearest to near; kMissing when none.
double nearestCrossing(const std::vector<double>& profile, double from, double step, int first, int last,
                       double level, bool towardsDark, double near) {
    double best = kMissing;
    for (int i = first; i <= last; ++i) {
        const double p0 = profile[i];
        const double p1 = profile[i + 1];
        if (p0 < 0 || p1 < 0) continue;
        const bool crosses = towardsDark ? (p0 >= level && p1 < level) : (p0 < level && p1 >= level);
        if (!crosses) continue;
        const double at = from + step * (i + (p0 - level) / (p0 - p1));
        if (best == kMissing || std::fabs(at - near) < std::fabs(best - near)) best = at;
    }
    return best;
}

// Fills the boundaries not found from the straight line fitted to those
// found; false when fewer than half were found.
bool fillMissing(std::vector<double>& b, int found) {
    const int n = static_cast<int>(b.size());
    if (found < 2 || found * 2 < n - 1) return false;
    double sk = 0, sb = 0, skk = 0, skb = 0;
    for (int k = 0; k < n; ++k) {
        if (b[k] == kMissing) continue;
        sk += k;
        sb += b[k];
        skk += double(k) * k;
        skb += k * b[k];
    }
    const double m = found;
    const double det = m * skk - sk * sk;
    if (!(std::fabs(det) > 1e-12)) return false;
    const double pitch = (m * skb - sk * sb) / det;
    const double offset = (sb - pitch * sk) / m;
    for (int k = 0; k < n; ++k) {
        if (b[k] == kMissing) b[k] = offset + pitch * k;
    }
    return true;
}

}  // namespace

LineBoundaries measureAlternatingLine(const ReflectanceView& picture, const PlaneHomography& fit,
                                      const AlternatingLine& line, double threshold, double moduleSize) {
    LineBoundaries out;
    const int n = line.modules;
    if (n < 2 || !fit.valid || !(moduleSize > 0)) return out;
    // A pixel a step, at most a sixth of a module: the crossings are
    // interpolated between the steps.
    const double step = std::min(1.0 / 6.0, 1.0 / moduleSize);
    const double from = -0.5;
    const double to = n - 0.5;
    const int samples = static_cast<int>(std::ceil((to - from) / step)) + 1;
    std::vector<double> profile(static_cast<size_t>(samples));
    const HomogeneousLine points = homogeneousLine(fit, line);
    for (int i = 0; i < samples; ++i) profile[i] = profileAt(picture, points, from + i * step);

    // Boundary k (between module k - 1 and module k) is a change towards
    // dark for even k: the crossing nearest to where it is expected, within
    // half a module. The expectation follows the boundaries found, a module
    // on from the last one, so that a grid that drifts slowly is followed.
    std::vector<double> b(static_cast<size_t>(n), kMissing);
    int found = 0;
    double lastFound = 0.0;
    int lastIndex = 0;
    for (int k = 0; k < n; ++k) {
        const bool towardsDark = k % 2 == 0;
        const double expected = lastFound + (k - lastIndex);
        const int first = std::max(0, static_cast<int>(std::floor((expected - 0.5 - from) / step)));
        const int last = std::min(samples - 2, static_cast<int>(std::ceil((expected + 0.5 - from) / step)));
        double best = nearestCrossing(profile, from, step, first, last, threshold, towardsDark, expected);
        if (best != kMissing) {
            // The edge itself lies where the profile is halfway between its
            // light and dark levels next to it, which the global threshold
            // need not be: the crossing of that local midpoint.
            const int near0 = std::max(0, static_cast<int>(std::floor((best - 0.75 - from) / step)));
            const int near1 = std::min(samples - 1, static_cast<int>(std::ceil((best + 0.75 - from) / step)));
            double lo = 1e300, hi = -1e300;
            for (int i = near0; i <= near1; ++i) {
                if (profile[i] < 0) continue;
                lo = std::min(lo, profile[i]);
                hi = std::max(hi, profile[i]);
            }
            const int at0 = std::max(0, static_cast<int>(std::floor((best - 0.25 - from) / step)));
            const int at1 = std::min(samples - 2, static_cast<int>(std::ceil((best + 0.25 - from) / step)));
            const double local = nearestCrossing(profile, from, step, at0, at1, 0.5 * (lo + hi), towardsDark, best);
            if (hi > lo && local != kMissing) best = local;
        }
        if (best != kMissing) {
            b[k] = best;
            ++found;
            lastFound = best;
            lastIndex = k;
        }
    }
    for (int k = 0; k + 1 < n; ++k) {
        if (b[k] == kMissing || b[k + 1] == kMissing) continue;
        const double width = b[k + 1] - b[k];
        if (k % 2 == 0) {
            out.darkWidthSum += width;
            ++out.darkWidths;
        } else {
            out.lightWidthSum += width;
            ++out.lightWidths;
        }
    }
    if (!fillMissing(b, found)) return out;
    // The far end is no change of colour: it lies a mean pitch beyond the last boundary.
    const double pitch = (b[n - 1] - b[0]) / (n - 1);
    b.push_back(b[n - 1] + pitch);
    out.boundaries = b;
    out.centres.resize(static_cast<size_t>(n));
    for (int k = 0; k + 1 < n; ++k) out.centres[k] = 0.5 * (b[k] + b[k + 1]);
    // The last module's far edge is not seen; its centre follows the pitch of the others.
    out.centres[n - 1] = n > 2 ? out.centres[n - 2] + (out.centres[n - 2] - out.centres[0]) / (n - 2)
                               : out.centres[n - 2] + pitch;
    out.measured = true;
    return out;
}

}  // namespace ecc200
