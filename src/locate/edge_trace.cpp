// Edge tracing: a walker that climbs to the outermost edge of a side and
// records the supporting points of the side's outer tangent.
#include "locate/edge_trace.h"

#include <cmath>

#include "locate/edge_cache.h"
#include "locate/first_edge.h"

namespace ecc200 {
namespace {

constexpr int kSupportSlopes = 8;
constexpr double kSlopeStep = 0.19634954084936207;  // pi / 16
constexpr double kPeakProduct = 1e-6;
constexpr double kLevelRun = 1e-6;
// Horizontal and vertical gradients only.
constexpr int kAxisMask = 10;

// Walk start in the local frame, and the local up direction turned 5 degrees back.
constexpr Vec2 kStart{-0.003, 0.9};
constexpr Vec2 kTiltedUp{-0.087155743, 0.996194698};
constexpr double kRecomputeBelowX = 0.05;
constexpr double kMinFrameCos = 0.1;
constexpr double kNearMaxX = 0.1;
constexpr double kFarMinX = 0.8;
constexpr double kMinSpread = 0.1;
constexpr double kMinHeight = 0.2;
constexpr int32_t kMinStepsForStop = 20;

// Nearest pixel of a coordinate, truncated toward zero after adding a half.
// Values beyond any picture (or not a number) become a far outside pixel so
// that the conversion stays defined and the neighbours cannot overflow.
int32_t nearestPixel(double v) {
    constexpr double kLimit = 2.0e9;
    const double shifted = v + 0.5;
    if (!(shifted > -kLimit && shifted < kLimit)) return shifted > 0 ? 2000000000 : -2000000000;
    return static_cast<int32_t>(shifted);
}

// Probe step along one picture axis: the walk direction when that axis is
// closer to along, into the symbol (against across) otherwise.
int stepSign(double alongComponent, double acrossComponent) {
    if (std::fabs(alongComponent) > std::fabs(acrossComponent)) return alongComponent > 0 ? 1 : -1;
    return acrossComponent > 0 ? -1 : 1;
}

struct SupportEntry {
    double value;
    Vec2 point;
};

// The squared gradient length below which a pixel is weak: for every v >= 0,
// edgecache::lengthOf(v) < minMagnitude exactly when v is below the answer.
// lengthOf grows with v (0 gives -1, then correctly rounded square roots), so
// the answer is the smallest v that reaches minMagnitude. An entry holds
// sums from -1024 to 1023, so no squared length exceeds kLargestSquared,
// whose root is below 1774.
int64_t weakSquaredBelow(double minMagnitude) {
    constexpr int64_t kLargestSquared = 3 * 1024 * 1024;
    if (!(minMagnitude > -1.0)) return 0;
    if (!(minMagnitude <= 1800.0)) return kLargestSquared + 1;
    int64_t v = minMagnitude > 0 ? static_cast<int64_t>(minMagnitude * minMagnitude) : 0;
    while (v > 0 && edgecache::lengthOf(v - 1) >= minMagnitude) --v;
    while (edgecache::lengthOf(v) < minMagnitude) ++v;
    return v;
}

// A pixel's edge strength as an integer that orders like its magnitude:
// lengthOf gives -1 for the squared length 0 and the square root otherwise,
// and the empty answer outside the picture has magnitude 0, so the key is -1
// for a zero gradient, 0 outside and the squared length itself from 1 on.
// Square roots of distinct squared lengths (at most 3 * 1024^2) differ by far
// more than their rounding, so distinct keys give distinct magnitudes.
inline int64_t strengthKey(int64_t squared) { return squared == 0 ? -1 : squared; }

inline double keyMagnitude(int64_t key) {
    return key > 0 ? std::sqrt(static_cast<double>(key)) : static_cast<double>(key);
}

// The strength key of direction code (2 or 8, or 0 for none) at (x, y), for
// the magnitude that edgeCacheMagnitude answers; only that direction's word
// is read.
inline int64_t axisKey(const PixelImage& picture, int32_t x, int32_t y, int code) {
    int mask = code;
    const int32_t i = edgecache::questionIndex(picture, x, y, mask);
    if (i < 0) return 0;
    return strengthKey(edgecache::directionSquaredAt(picture, x, y, i, code == 2 ? 1 : 3));
}

// The vertex of the parabola through (-1, mA), (0, m), (+1, mB), 0 on a level
// run: probeVerdict's t for an edge point.
inline double peakOffset(double mA, double m, double mB) {
    const double d1 = m - mA;
    const double d2 = mB - m;
    return std::fabs(d2 - d1) > kLevelRun ? d1 / (d1 - d2) - 0.5 : 0.0;
}

inline int sign(int64_t v) { return (v > 0) - (v < 0); }

// Keys that differ by d give magnitudes at least d / 3548 apart (the square
// roots of the largest squared lengths, 3 * 1024^2, are below 1774), so two
// differences of one sign whose key differences multiply to this or more
// multiply to at least 16 / 3548^2 > 1.27e-6: never a peak.
constexpr int64_t kClearSlopeProduct = 16;

// One probe (see probeEdge). minMagnitude is the edge threshold and
// weakSquared its squared form from weakSquaredBelow. The decisions that move
// the walker are taken on integer strength keys wherever they settle the
// outcome: a pixel inside the picture is weak by its squared length, and
// neighbours on both sides not stronger (or not weaker) make a peak (or a
// trough or level run), since then m - mA and mB - m do not share a sign and
// their product is below kPeakProduct; differences of one sign whose keys
// are far enough apart rise or fall. Only for nearly level neighbours do the
// magnitudes decide, as probeVerdict does.
inline int probeAt(const PixelImage& picture, double minMagnitude, int64_t weakSquared, Vec2& cur,
                   Vec2& found, const Vec2& along, const Vec2& across) {
    const int32_t px = nearestPixel(cur.x);
    const int32_t py = nearestPixel(cur.y);
    found = cur;

    // The question of mask 10: the stronger axis code, ties to 2; the empty
    // answer (magnitude 0, no code) outside the picture.
    int code = 0;
    int64_t key = 0;
    int mask = kAxisMask;
    const int32_t i = edgecache::questionIndex(picture, px, py, mask);
    if (i >= 0) {
        int64_t right = 0;
        int64_t up = 0;
        edgecache::axisSquaredAt(picture, px, py, i, right, up);
        code = up > right ? 8 : 2;
        const int64_t value = up > right ? up : right;
        if (value < weakSquared) {
            vec2Add(cur, along);
            return probeWeak;
        }
        key = strengthKey(value);
    } else if (0.0 < minMagnitude) {
        vec2Add(cur, along);
        return probeWeak;
    }

    int sx = 0;
    int sy = 0;
    if (code == 2)
        sx = stepSign(along.x, across.x);
    else
        sy = stepSign(along.y, across.y);

    const int64_t keyA = axisKey(picture, px - sx, py - sy, code);
    const int64_t keyB = axisKey(picture, px + sx, py + sy, code);
    const int64_t rise = key - keyA;   // the sign of m - mA
    const int64_t riseOn = keyB - key; // the sign of mB - m
    int verdict = probeEdgePoint;
    double t = 0.0;
    if (sign(rise) * sign(riseOn) <= 0) {
        t = peakOffset(keyMagnitude(keyA), keyMagnitude(key), keyMagnitude(keyB));
    } else if (rise * riseOn >= kClearSlopeProduct) {
        verdict = rise < 0 ? probeFalling : probeRising;
    } else {
        verdict = probeVerdict(keyMagnitude(keyA), keyMagnitude(key), keyMagnitude(keyB), t);
    }
    if (verdict == probeEdgePoint) {
        vec2Add(cur, across);
        found.x += t * sx;
        found.y += t * sy;
        return probeEdgePoint;
    }
    vec2Add(cur, verdict == probeFalling ? across : along);
    return verdict;
}

}  // namespace

int64_t traceProbeCap(const PixelImage& picture) {
    return 16 * (static_cast<int64_t>(picture.width) + picture.height) + 1024;
}

int probeVerdict(double mA, double m, double mB, double& t) {
    t = 0.0;
    const double d1 = m - mA;
    const double d2 = mB - m;
    if (d1 * d2 < kPeakProduct) {
        t = peakOffset(mA, m, mB);
        return probeEdgePoint;
    }
    return mA > m ? probeFalling : probeRising;
}

int probeEdge(const ScanContext& context, Vec2& cur, Vec2& found, const Vec2& along,
              const Vec2& across) {
    const double minMagnitude = context.edgeMin * kEdgeMagnitudePerUnit;
    return probeAt(*context.image, minMagnitude, weakSquaredBelow(minMagnitude), cur, found, along,
                   across);
}

int32_t traceEdgeSupport(const ScanContext& context, const SymbolRegion& region,
                         const Mat3& toLocal, const Mat3& toFit, Vec2& near, Vec2& far,
                         Vec2& extreme, int32_t& weakPairs) {
    weakPairs = 0;
    if (context.image == nullptr) return 0;
    const PixelImage& picture = *context.image;

    Mat3 rawToLocal;
    Mat3 localToRaw;
    mat3Multiply(rawToLocal, region.raw2fit, toLocal);
    mat3Multiply(localToRaw, toFit, region.fit2raw);

    Vec2 localExtreme = kStart;
    Vec2 cur;
    // A start that does not map into the picture leaves nothing to walk.
    if (!mat3ApplyPoint(cur, kStart, localToRaw)) return 0;
    if (!imageContainsReal(picture, cur.x, cur.y)) return 0;

    SupportEntry support[kSupportSlopes];
    double slope[kSupportSlopes];
    for (int k = 0; k < kSupportSlopes; ++k) {
        support[k].value = kStart.y;
        support[k].point = Vec2{0.0, kStart.y};
        slope[k] = std::tan(k * kSlopeStep);
    }

    int32_t steps = 0;
    int32_t misses = 0;
    int prev = probeEdgePoint;
    Vec2 along{0.0, 0.0};
    Vec2 across{0.0, 0.0};
    bool haveDirections = false;
    int64_t cap = traceProbeCap(picture);
    if (context.traceProbesPerSidePixel > 0) {
        Vec2 a;
        Vec2 b;
        if (mat3ApplyPoint(a, Vec2{0.0, 0.0}, region.fit2raw) && mat3ApplyPoint(b, Vec2{0.0, 1.0}, region.fit2raw)) {
            const double side = std::hypot(b.x - a.x, b.y - a.y);
            const double limit = side * context.traceProbesPerSidePixel + kTraceProbesToStart;
            if (limit < static_cast<double>(cap)) cap = static_cast<int64_t>(limit);
        }
    }
    const Mat3& turn = halfTurn();
    const double minMagnitude = context.edgeMin * kEdgeMagnitudePerUnit;
    const int64_t weakSquared = weakSquaredBelow(minMagnitude);

    // The walker in the local frame; after a probe it is mapped once, for the
    // stop test and for the next probe's start alike.
    Vec2 loc;
    int mapped = mat3ApplyPoint(loc, cur, rawToLocal);
    for (int64_t probes = 0; probes < cap; ++probes) {
        if (mapped && loc.x < kRecomputeBelowX) {
            // Near the start of the side: walking directions from the frame.
            Vec2 p;
            Vec2 q;
            Vec2 r;
            const Vec2 locAlong{loc.x + 1.0, loc.y};
            const Vec2 locUp{loc.x + kTiltedUp.x, loc.y + kTiltedUp.y};
            if (!mat3ApplyPoint(p, loc, localToRaw) || !mat3ApplyPoint(q, locAlong, localToRaw) ||
                !mat3ApplyPoint(r, locUp, localToRaw))
                return 0;
            vec2Difference(along, q, p);
            vec2Difference(across, r, p);
            if (vec2Normalize(along) < 0 || vec2Normalize(across) < 0) return 0;
            // A frame that the region's transforms distort too much: the
            // check of angleDeviationCosTurned(r, p, q, turn), whose two unit
            // vectors are across and along.
            Vec2 turned;
            mat3ApplyPoint(turned, along, turn);
            if (!(vec2Dot(across, turned) >= kMinFrameCos)) return 0;
            haveDirections = true;
        }
        if (!haveDirections) return 0;

        Vec2 found;
        const int res = probeAt(picture, minMagnitude, weakSquared, cur, found, along, across);
        mapped = mat3ApplyPoint(loc, cur, rawToLocal);

        if (res == probeEdgePoint) {
            Vec2 f;
            // An edge point that does not map back into the frame is skipped.
            if (mat3ApplyPoint(f, found, rawToLocal)) {
                ++steps;
                for (int k = 0; k < kSupportSlopes; ++k) {
                    const double v = f.y - f.x * slope[k];
                    if (v > support[k].value) {
                        misses = 0;
                        support[k].value = v;
                        support[k].point = f;
                        if (k == kSupportSlopes - 1) localExtreme = f;
                    }
                }
            }
        } else if (res == probeWeak) {
            ++misses;
            if (prev == probeWeak) ++weakPairs;
        }

        if (steps >= kMinStepsForStop && misses > steps) break;
        // A walker that no longer maps into the frame has left the side.
        if (!mapped || loc.x > 1.0) break;
        if (!imageContainsReal(picture, cur.x, cur.y)) break;
        prev = res;
    }

    // Near point: the gentlest slope whose support lies at the start of the side.
    int nearIndex = -1;
    for (int k = 0; k < kSupportSlopes; ++k) {
        if (support[k].point.x < kNearMaxX) {
            nearIndex = k;
            break;
        }
    }
    if (nearIndex < 0) return 0;
    // Far point: the steepest slope from 7 down to 2 whose support lies at the
    // end of the side, else entry 1 untested.
    int farIndex = 1;
    for (int k = kSupportSlopes - 1; k >= 2; --k) {
        if (support[k].point.x > kFarMinX) {
            farIndex = k;
            break;
        }
    }
    Vec2 localNear = support[nearIndex].point;
    Vec2 localFar = support[farIndex].point;
    if (!(std::fabs(localNear.x - localFar.x) >= kMinSpread)) return 0;
    if (!(localNear.y >= kMinHeight) || !(localFar.y >= kMinHeight)) return 0;

    if (!mat3ApplyPointInPlace(localExtreme, localToRaw) ||
        !mat3ApplyPointInPlace(localNear, localToRaw) ||
        !mat3ApplyPointInPlace(localFar, localToRaw))
        return 0;
    extreme = localExtreme;
    near = localNear;
    far = localFar;
    return steps;
}

}  // namespace ecc200
