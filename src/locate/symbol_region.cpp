// Corner bookkeeping and the two projective transforms between picture
// coordinates and the unit fit square.
#include "locate/symbol_region.h"

#include <cmath>

#include "locate/first_edge.h"

namespace ecc200 {
namespace {

constexpr double kMinSide = 8.0;
constexpr double kMinDivisor = 1e-6;

bool inside(const PixelImage& picture, const Vec2& p) {
    return imageContainsReal(picture, p.x, p.y) != 0;
}

double distance(const Vec2& a, const Vec2& b) {
    Vec2 d;
    return vec2Length(vec2Difference(d, a, b));
}

// Written so that a NaN ratio fails.
bool ratioAcceptable(const ScanContext& context, double a, double b) {
    const double r = a / b;
    return r >= 1.0 / context.maxSideRatio && r <= context.maxSideRatio;
}

bool rightAngle(const ScanContext& context, const Vec2& a, const Vec2& b, const Vec2& c) {
    return angleDeviationCosTurned(a, b, c, quarterTurn()) >= context.squareDevnCos;
}

// A usable factor: finite and far enough from zero to divide by.
bool usableDivisor(double v) { return std::isfinite(v) && std::fabs(v) >= kMinDivisor; }

}  // namespace

void regionSetCorner(SymbolRegion& region, uint32_t maskBit, const Vec2& point) {
    switch (maskBit) {
        case cornerBottomLeft: region.bottomLeft = point; break;
        case cornerBottomRight: region.bottomRight = point; break;
        case cornerTopRight: region.topRight = point; break;
        case cornerTopLeft: region.topLeft = point; break;
        default: return;  // not a corner: the record stays as it was
    }
    region.cornerMask |= maskBit;
}

int regionBuildTransforms(const ScanContext& context, SymbolRegion& region) {
    if (context.image == nullptr) return 0;
    const PixelImage& picture = *context.image;
    const uint32_t mask = region.cornerMask;
    const Vec2 c1 = region.bottomLeft;
    const Vec2 c8 = region.topLeft;
    Vec2 c2 = region.bottomRight;
    Vec2 c4 = region.topRight;

    if (!inside(picture, c1) || !inside(picture, c8)) return 0;
    const double l18 = distance(c8, c1);
    if (!(l18 >= kMinSide)) return 0;

    if (mask & cornerBottomRight) {
        if (!inside(picture, c2)) return 0;
    } else {
        // Square completion: the first side turned clockwise.
        Vec2 side;
        vec2Difference(side, c8, c1);
        mat3ApplyPointInPlace(side, quarterTurnBack());
        vec2Sum(c2, c1, side);
    }
    const double l12 = distance(c2, c1);
    if (!(l12 >= kMinSide)) return 0;
    if ((mask & cornerBottomRight) && !rightAngle(context, c8, c1, c2)) return 0;

    if (mask & cornerTopRight) {
        if (!inside(picture, c4)) return 0;
    } else {
        // Parallelogram completion.
        Vec2 side;
        vec2Difference(side, c2, c1);
        vec2Sum(c4, c8, side);
    }
    const double l48 = distance(c4, c8);
    if (!(l48 >= kMinSide)) return 0;
    const double l24 = distance(c4, c2);
    if (!(l24 >= kMinSide)) return 0;
    if (!ratioAcceptable(context, l18, l24) || !ratioAcceptable(context, l12, l48)) return 0;

    if ((mask & cornerTopRight) && !rightAngle(context, c4, c8, c1)) return 0;
    if ((mask & cornerBottomRight) && (mask & cornerTopRight)) {
        if (!rightAngle(context, c1, c2, c4)) return 0;
        if (!rightAngle(context, c2, c4, c8)) return 0;
    }

    // raw2fit: every factor multiplied on the right, so it applies after the
    // ones before it.
    Mat3 m;
    Mat3 factor;
    mat3Translation(m, -c1.x, -c1.y);

    Vec2 up;
    vec2Difference(up, c8, c1);
    const double theta = std::atan2(up.x, up.y);  // turns c8 onto the +y axis
    mat3MultiplyInPlace(m, mat3Rotation(factor, theta));

    Vec2 p;
    if (!mat3ApplyPoint(p, c2, m) || !usableDivisor(p.x)) return 0;
    const double shear = -(p.y / p.x);  // c2 onto the x axis
    mat3MultiplyInPlace(m, mat3Shear(factor, 0.0, shear));

    const double sx = 1.0 / p.x;  // c2 to (1, 0)
    mat3MultiplyInPlace(m, mat3Scale(factor, sx, 1.0));

    Vec2 q;
    if (!mat3ApplyPoint(q, c4, m) || !usableDivisor(q.y)) return 0;
    const double sy = 1.0 / q.y;  // c4 to (a, 1)
    mat3MultiplyInPlace(m, mat3Scale(factor, 1.0, sy));

    if (!mat3ApplyPoint(q, c4, m) || !usableDivisor(q.x)) return 0;
    const double a = q.x;  // (a, 1) to (1, 1)
    mat3MultiplyInPlace(m, mat3TaperY(factor, 1.0, a, 1.0));

    if (!mat3ApplyPoint(q, c8, m) || !usableDivisor(q.y)) return 0;
    const double b = q.y;  // (0, b) to (0, 1)
    mat3MultiplyInPlace(m, mat3TaperX(factor, b, 1.0, 1.0));

    // fit2raw: the inverse factors in reverse order, so that both transforms
    // agree factor by factor without a general inversion.
    Mat3 inv;
    mat3TaperXInverse(inv, b, 1.0, 1.0);
    mat3MultiplyInPlace(inv, mat3TaperYInverse(factor, 1.0, a, 1.0));
    mat3MultiplyInPlace(inv, mat3Scale(factor, 1.0 / sx, 1.0 / sy));
    mat3MultiplyInPlace(inv, mat3Shear(factor, 0.0, -shear));
    mat3MultiplyInPlace(inv, mat3Rotation(factor, -theta));
    mat3MultiplyInPlace(inv, mat3Translation(factor, c1.x, c1.y));

    region.raw2fit = m;
    region.fit2raw = inv;
    return 1;
}

}  // namespace ecc200
