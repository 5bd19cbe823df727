#include "reader/decoders/timing_period.h"

#include <algorithm>
#include <cmath>

#include "geometry/color.h"
#include "image/color_sampling.h"

namespace ecc200 {

namespace {

// Samples per pixel of side length.
constexpr double kSamplesPerPixel = 4.0;
// Depths of the profiles inside the side, in pixels: the line of modules
// along a side lies half a module in, and the outline may be off.
constexpr double kDepthPixels[TimingProfiles::kDepths] = {0.5, 1.0, 1.5};
constexpr double kTwoPi = 6.283185307179586;

Vec2 lerp(const Vec2& a, const Vec2& b, double t) { return Vec2{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

Vec2 unitFrom(const Vec2& from, const Vec2& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    return len > 1e-6 ? Vec2{dx / len, dy / len} : Vec2{0.0, 0.0};
}

// One side from start to end; inward directions at its two ends.
int profileSide(const PixelImage& image, Vec2 start, Vec2 end, Vec2 inStart, Vec2 inEnd, int& samples,
                float (*grey)[TimingProfiles::kMaxSamples]) {
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    const int n = static_cast<int>(std::ceil(length * kSamplesPerPixel));
    if (!(length >= 4.0) || n > TimingProfiles::kMaxSamples) return 0;
    samples = n;
    for (int d = 0; d < TimingProfiles::kDepths; ++d)
        for (int j = 0; j < n; ++j) {
            const double t = (j + 0.5) / n;
            const Vec2 on = lerp(start, end, t);
            const Vec2 in = lerp(inStart, inEnd, t);
            ColorVec c;
            sampleColorBilinear(c, image, on.x + kDepthPixels[d] * in.x, on.y + kDepthPixels[d] * in.y);
            grey[d][j] = static_cast<float>(c.x + c.y + c.z);
        }
    return 1;
}

}  // namespace

int timingProfilesOf(const PixelImage& image, const SymbolRegion& region, TimingProfiles& out) {
    const Vec2& bl = region.bottomLeft;
    const Vec2& br = region.bottomRight;
    const Vec2& tr = region.topRight;
    const Vec2& tl = region.topLeft;
    return profileSide(image, tl, tr, unitFrom(tl, bl), unitFrom(tr, br), out.samples[0], out.grey[0]) == 1 &&
                   profileSide(image, br, tr, unitFrom(br, bl), unitFrom(tr, tl), out.samples[1], out.grey[1]) == 1
               ? 1
               : 0;
}

double timingPeriodStrength(const TimingProfiles& profiles, int side, double periods) {
    const int n = profiles.samples[side];
    double best = 0.0;
    for (int d = 0; d < TimingProfiles::kDepths; ++d) {
        const float* g = profiles.grey[side][d];
        double mean = 0.0;
        for (int j = 0; j < n; ++j) mean += g[j];
        mean /= n;
        // The phase turns by a fixed step per sample: rotate instead of
        // calling the trigonometric functions for each.
        const double step = kTwoPi * periods / n;
        const double stepCos = std::cos(step);
        const double stepSin = std::sin(step);
        double c = std::cos(0.5 * step);
        double s = std::sin(0.5 * step);
        double re = 0.0, im = 0.0, spread = 0.0;
        for (int j = 0; j < n; ++j) {
            const double v = g[j] - mean;
            re += v * c;
            im += v * s;
            spread += std::fabs(v);
            const double nc = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = nc;
        }
        // A square wave of this period has a fundamental of 2 / pi of its
        // mean absolute deviation: scaled to 1.
        if (spread > 1e-9) best = std::max(best, std::hypot(re, im) / spread * (kTwoPi / 4.0));
    }
    return best;
}

}  // namespace ecc200
