// Edge calibration: measures an alternating side and moves its two corners
// onto the measured line.
#include "locate/edge_calibration.h"

#include <cmath>

#include "locate/edge_trace.h"

namespace ecc200 {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr int32_t kMinCalibrationPoints = 2;
constexpr double kMinSlopeDivisor = 1e-6;

}  // namespace

LocalFrame rightEdgeFrame() {
    // local (1.25 y, x + 0.5 y)
    LocalFrame f;
    Mat3 factor;
    mat3Rotation(f.toLocal, -kHalfPi);
    mat3MultiplyInPlace(f.toLocal, mat3Scale(factor, 1.0, -1.0));
    mat3MultiplyInPlace(f.toLocal, mat3Shear(factor, 0.0, 0.5));
    mat3MultiplyInPlace(f.toLocal, mat3Scale(factor, 1.25, 1.0));
    mat3Scale(f.toFit, 0.8, 1.0);
    mat3MultiplyInPlace(f.toFit, mat3Shear(factor, 0.0, -0.5));
    mat3MultiplyInPlace(f.toFit, mat3Scale(factor, 1.0, -1.0));
    mat3MultiplyInPlace(f.toFit, mat3Rotation(factor, kHalfPi));
    return f;
}

LocalFrame topEdgeFrame() {
    // local (x, 0.5 x + y)
    LocalFrame f;
    mat3Shear(f.toLocal, 0.0, 0.5);
    mat3Shear(f.toFit, 0.0, -0.5);
    return f;
}

int calibrationSideEnds(int which, const Vec2& nearFit, const Vec2& farFit, Vec2& startFit,
                        Vec2& endFit) {
    if (which == kCalibrateRightEdge) {
        // The side as x = x0 + k y, crossed with y = 0 and y = 1.
        const double divisor = farFit.y - nearFit.y;
        if (!(std::fabs(divisor) >= kMinSlopeDivisor)) return 0;
        const double k = (farFit.x - nearFit.x) / divisor;
        const double x0 = nearFit.x - nearFit.y * k;
        startFit = Vec2{x0, 0.0};
        endFit = Vec2{x0 + k, 1.0};
    } else {
        // The side as y = y0 + k x, crossed with x = 0 and x = 1.
        const double divisor = farFit.x - nearFit.x;
        if (!(std::fabs(divisor) >= kMinSlopeDivisor)) return 0;
        const double k = (farFit.y - nearFit.y) / divisor;
        const double y0 = nearFit.y - nearFit.x * k;
        startFit = Vec2{0.0, y0};
        endFit = Vec2{1.0, y0 + k};
    }
    return 1;
}

int calibrateRightEdge(const ScanContext& context, SymbolRegion& region) {
    static const LocalFrame f = rightEdgeFrame();  // a constant, built once
    return calibrateEdge(context, region, kCalibrateRightEdge, f.toFit, f.toLocal);
}

int calibrateTopEdge(const ScanContext& context, SymbolRegion& region) {
    static const LocalFrame f = topEdgeFrame();
    return calibrateEdge(context, region, kCalibrateTopEdge, f.toFit, f.toLocal);
}

int calibrateEdge(const ScanContext& context, SymbolRegion& region, int which, const Mat3& toFit,
                  const Mat3& toLocal) {
    Vec2 near{0.0, 0.0};
    Vec2 far{0.0, 0.0};
    Vec2 extreme{0.0, 0.0};
    int32_t unusedWeakPairs = 0;
    const int32_t n =
        traceEdgeSupport(context, region, toLocal, toFit, near, far, extreme, unusedWeakPairs);
    if (n < kMinCalibrationPoints) return 0;

    const bool rightEdge = which == kCalibrateRightEdge;
    // First the corner where the side begins moves to the outermost point near it.
    regionSetCorner(region, rightEdge ? cornerBottomRight : cornerTopLeft, extreme);
    if (!regionBuildTransforms(context, region)) return 0;

    Vec2 nf;
    Vec2 ff;
    if (!mat3ApplyPoint(nf, near, region.raw2fit) || !mat3ApplyPoint(ff, far, region.raw2fit))
        return 0;

    Vec2 startFit;
    Vec2 endFit;
    Vec2 start;
    Vec2 end;
    if (!calibrationSideEnds(which, nf, ff, startFit, endFit)) return 0;
    if (!mat3ApplyPoint(start, startFit, region.fit2raw) ||
        !mat3ApplyPoint(end, endFit, region.fit2raw))
        return 0;
    regionSetCorner(region, rightEdge ? cornerBottomRight : cornerTopLeft, start);
    regionSetCorner(region, cornerTopRight, end);
    return regionBuildTransforms(context, region) == 1 ? 1 : 0;
}

}  // namespace ecc200
