#include "reader/first_side_check.h"

#include <cmath>
#include <cstdint>

#include "geometry/mat3.h"
#include "locate/symbol_region.h"

namespace ecc200 {
namespace {

// Points spread along a side, at the centres of as many equal pieces.
constexpr int kSidePoints = 16;
// A side with fewer points inside the picture passes untested.
constexpr int kMinPointsTested = 8;
// A point agrees when its difference along the mean one is at least this
// share of the mean's length.
constexpr int64_t kAgreeingShareNum = 1;
constexpr int64_t kAgreeingShareDen = 4;
// Second sides shorter than this many pixels are not looked at.
constexpr double kShortestLookedAtSecondSide = 48.0;
// Points that may disagree: a quarter (damaged modules, specks, the gaps
// between the dots of a symbol printed as dots).
constexpr int kDisagreeingPerQuarter = 1;

struct Rgb {
    int32_t c[3];
};

bool pixelNear(const PixelImage& picture, double x, double y, Rgb& out) {
    uint8_t p[3];
    if (!readPixel(picture, static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)), p))
        return false;
    out = Rgb{{p[0], p[1], p[2]}};
    return true;
}

// The look at the side from fit (0, 0) to far, in the picture; a side
// shorter than shortest pixels passes unlooked at.
bool fitSideLooksSolid(const ScanContext& context, const SymbolRegion& region, const Vec2& far, double shortest) {
    Vec2 a;
    Vec2 b;
    if (!mat3ApplyPoint(a, Vec2{0.0, 0.0}, region.fit2raw) || !mat3ApplyPoint(b, far, region.fit2raw)) return true;
    if (std::hypot(b.x - a.x, b.y - a.y) < shortest) return true;
    return sideLooksSolid(*context.image, a, b);
}

bool firstSideLooksSolid(const ScanContext& context, const SymbolRegion& region, void*) {
    return fitSideLooksSolid(context, region, Vec2{0.0, 1.0}, 0.0);
}

// A short second side costs little to follow and may be the narrow end of a
// rectangle whose modules are not much wider than the look's offset, where
// the look would stray off the bar: it passes.
bool secondSideLooksSolid(const ScanContext& context, const SymbolRegion& region, void*) {
    return fitSideLooksSolid(context, region, Vec2{1.0, 0.0}, kShortestLookedAtSecondSide);
}

}  // namespace

bool sideLooksSolid(const PixelImage& picture, const Vec2& a, const Vec2& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) return true;
    // The offset to the left of a -> b.
    const double ox = -dy / length * kSolidSideOffset;
    const double oy = dx / length * kSolidSideOffset;
    Rgb differences[kSidePoints];
    int tested = 0;
    int64_t mean[3] = {0, 0, 0};
    for (int i = 0; i < kSidePoints; ++i) {
        const double t = (i + 0.5) / kSidePoints;
        const double x = a.x + dx * t;
        const double y = a.y + dy * t;
        Rgb left;
        Rgb right;
        if (!pixelNear(picture, x + ox, y + oy, left) || !pixelNear(picture, x - ox, y - oy, right)) continue;
        Rgb& d = differences[tested++];
        for (int k = 0; k < 3; ++k) {
            d.c[k] = left.c[k] - right.c[k];
            mean[k] += d.c[k];
        }
    }
    if (tested < kMinPointsTested) return true;
    // With the sum S of the differences (tested times their mean M), a point
    // agrees when d . M >= share * |M|^2, that is when
    // d . S * tested >= share * |S|^2.
    const int64_t sumSquared = mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2];
    if (sumSquared == 0) return false;
    int disagreeing = 0;
    for (int i = 0; i < tested; ++i) {
        const Rgb& d = differences[i];
        const int64_t dot = d.c[0] * mean[0] + d.c[1] * mean[1] + d.c[2] * mean[2];
        if (dot * tested * kAgreeingShareDen < kAgreeingShareNum * sumSquared) ++disagreeing;
    }
    return disagreeing * 4 <= kDisagreeingPerQuarter * tested;
}

const SideCheck kSolidFirstSide{firstSideLooksSolid, nullptr};
const SideCheck kSolidSecondSide{secondSideLooksSolid, nullptr};

}  // namespace ecc200
