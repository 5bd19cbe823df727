#include "reader/decoders/side_refit.h"

#include <algorithm>
#include <cmath>

#include "geometry/color.h"
#include "geometry/mat3.h"
#include "geometry/vec2.h"
#include "image/color_sampling.h"

namespace ecc200 {

namespace {

// Colours: a grid of samples inside the candidate, and a ring just outside
// each side, in its quiet zone.
constexpr int kInsideSamples = 16;
constexpr int kRingSamples = 24;
constexpr double kRingDistance = 0.04;
constexpr int kColourRounds = 3;
constexpr double kMinContrast = 20.0;

// Rays: across the side as far as the caller's reach outside and inside (fit
// units), placed along the side from kRayFirst to kRayLast, one every
// kPixelsPerRay pixels of the side within the bounds, a sample every
// kPixelsPerSample pixels (the crossing is interpolated between samples).
constexpr double kPixelsPerSample = 1.0;
constexpr double kRayFirst = -0.1;
constexpr double kRayLast = 1.1;
constexpr double kPixelsPerRay = 3.0;
constexpr int kMinRays = 24;
constexpr int kMaxRays = 96;
constexpr int kMaxRaySamples = 512;

// Lines: pairs of points tried, their least spread (share of the side), the
// share of the rays that must lie on the line, and the distance from it that
// counts as on it (pixels, plus a share of the side for larger symbols).
constexpr int kLineTrials = 64;
constexpr double kMinPairSpread = 0.2;
constexpr double kMinOnLineShare = 0.2;
constexpr double kOnLinePixels = 1.0;
constexpr double kOnLineSideShare = 0.004;


// How far inside the outline the solid edges are sampled, in pixels.
constexpr double kSolidEdgeInset = 1.2;
// A finder edge's walk: see finderRun. An outline grows to the finder's ends
// when one lies this many pixels beyond its corner.
constexpr double kFinderGapShare = 0.12;
constexpr double kLeastFinderGap = 3.0;
constexpr double kFinderWalkFactor = 4.0;
constexpr double kExtendPixels = 2.0;

struct CandidateColours {
    ColorAxis axis;
    double level;  // projections above it are on
};

// A point of the fit square in picture coordinates (the failed-transform
// sentinel when it does not map, which the sampler clamps).
Vec2 toPicture(const SymbolRegion& region, double u, double v) {
    Vec2 p;
    mat3ApplyPoint(p, Vec2{u, v}, region.fit2raw);
    return p;
}

ColorVec colourAt(const PixelImage& image, const SymbolRegion& region, double u, double v) {
    const Vec2 p = toPicture(region, u, v);
    ColorVec c;
    sampleColorBilinear(c, image, p.x, p.y);
    return c;
}

double colourDistance(const ColorVec& a, const ColorVec& b) {
    ColorVec d;
    colorDifference(d, a, b);
    return colorLength(d);
}

// The off colour starts as the quiet zone's mean and the on colour as the
// inside sample farthest from it; each round gives every inside sample to the
// nearer colour and takes the means again.
bool measureColours(const PixelImage& image, const SymbolRegion& region, CandidateColours& out) {
    ColorVec inside[kInsideSamples * kInsideSamples];
    int n = 0;
    for (int i = 0; i < kInsideSamples; ++i)
        for (int j = 0; j < kInsideSamples; ++j)
            inside[n++] = colourAt(image, region, (j + 0.5) / kInsideSamples, (i + 0.5) / kInsideSamples);
    ColorVec ring{0, 0, 0};
    for (int i = 0; i < kRingSamples; ++i) {
        const double t = (i + 0.5) / kRingSamples;
        colorAdd(ring, colourAt(image, region, t, -kRingDistance));
        colorAdd(ring, colourAt(image, region, 1.0 + kRingDistance, t));
        colorAdd(ring, colourAt(image, region, t, 1.0 + kRingDistance));
        colorAdd(ring, colourAt(image, region, -kRingDistance, t));
    }
    colorScale(ring, 1.0 / (4 * kRingSamples));
    ColorVec off = ring;
    ColorVec on = inside[0];
    for (int k = 1; k < n; ++k)
        if (colourDistance(inside[k], ring) > colourDistance(on, ring)) on = inside[k];
    for (int round = 0; round < kColourRounds; ++round) {
        ColorVec onSum{0, 0, 0};
        ColorVec offSum = ring;
        int onCount = 0;
        int offCount = 1;
        for (int k = 0; k < n; ++k) {
            if (colourDistance(inside[k], on) < colourDistance(inside[k], off)) {
                colorAdd(onSum, inside[k]);
                ++onCount;
            } else {
                colorAdd(offSum, inside[k]);
                ++offCount;
            }
        }
        if (onCount == 0) return false;
        on = colorScale(onSum, 1.0 / onCount);
        off = colorScale(offSum, 1.0 / offCount);
    }
    ColorVec direction;
    colorDifference(direction, on, off);
    const double contrast = colorLength(direction);
    if (!(contrast >= kMinContrast) || colorNormalize(direction) < 0) return false;
    out.axis.origin = off;
    out.axis.direction = direction;
    out.level = 0.5 * contrast;
    return true;
}

// Side k of the fit square: 0 the solid row (v = 0), 1 the right edge
// (u = 1), 2 the top edge (v = 1), 3 the solid column (u = 0); its point at
// t along it and its outward normal.
void sidePoint(int side, double t, double& u, double& v, double& nu, double& nv) {
    switch (side) {
    case 0: u = t, v = 0.0, nu = 0.0, nv = -1.0; break;
    case 1: u = 1.0, v = t, nu = 1.0, nv = 0.0; break;
    case 2: u = t, v = 1.0, nu = 0.0, nv = 1.0; break;
    default: u = 0.0, v = t, nu = -1.0, nv = 0.0; break;
    }
}

double pictureDistance(const Vec2& a, const Vec2& b) {
    Vec2 d;
    return vec2Length(vec2Difference(d, a, b));
}

// Where the on colour begins along each ray, in picture coordinates: the
// first rise above the level after a sample at or below it.
// The edge points of one side's rays, at most kMaxRays (nothing is allocated).
struct EdgePoints {
    Vec2 at[kMaxRays];
    int count = 0;
    const Vec2* begin() const { return at; }
    const Vec2* end() const { return at + count; }
};

EdgePoints edgePoints(const PixelImage& image, const SymbolRegion& region, const CandidateColours& colours, int side,
                      int rays, double reach) {
    EdgePoints points;
    for (int i = 0; i < rays && i < kMaxRays; ++i) {
        const double t = kRayFirst + (kRayLast - kRayFirst) * (i + 0.5) / rays;
        double u, v, nu, nv;
        sidePoint(side, t, u, v, nu, nv);
        const double length = pictureDistance(toPicture(region, u + reach * nu, v + reach * nv),
                                              toPicture(region, u - reach * nu, v - reach * nv));
        if (!std::isfinite(length)) continue;
        const int samples =
            static_cast<int>(std::clamp(std::ceil(length / kPixelsPerSample), 2.0, double{kMaxRaySamples}));
        bool seenOff = false;
        double previousS = 0.0;
        double previous = 0.0;
        for (int j = 0; j <= samples; ++j) {
            const double s = reach - 2.0 * reach * j / samples;
            const double p = colorAxisProject(colours.axis, colourAt(image, region, u + s * nu, v + s * nv));
            if (p > colours.level && seenOff) {
                const double at = previousS + (s - previousS) * (colours.level - previous) / (p - previous);
                points.at[points.count++] = toPicture(region, u + at * nu, v + at * nv);
                break;
            }
            if (p <= colours.level) seenOff = true;
            previousS = s;
            previous = p;
        }
    }
    return points;
}

double lineDistance(const Vec2& p, const Vec2& a, const Vec2& direction) {
    Vec2 d;
    vec2Difference(d, p, a);
    return std::fabs(vec2Cross(direction, d));
}

// The least-squares line (perpendicular distances) through the points within
// tolerance of the line through a along direction.
bool refineLine(const EdgePoints& points, Vec2& a, Vec2& direction, double tolerance, int& count) {
    double sx = 0, sy = 0;
    count = 0;
    for (const Vec2& p : points)
        if (lineDistance(p, a, direction) <= tolerance) sx += p.x, sy += p.y, ++count;
    if (count < 2) return false;
    const Vec2 centre{sx / count, sy / count};
    double sxx = 0, sxy = 0, syy = 0;
    for (const Vec2& p : points) {
        if (lineDistance(p, a, direction) > tolerance) continue;
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
    }
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    a = centre;
    direction = Vec2{std::cos(angle), std::sin(angle)};
    return true;
}

// The line through the most points: pairs of points far enough apart are
// tried in a fixed order, the best one refined by least squares.
bool fitSideLine(const EdgePoints& points, int rays, double sideLength, PlaneRay& line) {
    const int n = points.count;
    const int needed = std::max(6, static_cast<int>(std::ceil(kMinOnLineShare * rays)));
    if (n < needed) return false;
    const double tolerance = kOnLinePixels + kOnLineSideShare * sideLength;
    int bestCount = 0;
    Vec2 bestA{0, 0};
    Vec2 bestDirection{0, 0};
    for (int k = 0; k < kLineTrials; ++k) {
        const int a = (k * 37) % n;
        const int b = (a + 1 + (k * 53) % (n - 1)) % n;
        Vec2 direction;
        vec2Difference(direction, points.at[b], points.at[a]);
        if (vec2Length(direction) < kMinPairSpread * sideLength || vec2Normalize(direction) < 0) continue;
        int count = 0;
        for (const Vec2& p : points)
            if (lineDistance(p, points.at[a], direction) <= tolerance) ++count;
        if (count > bestCount) {
            bestCount = count;
            bestA = points.at[a];
            bestDirection = direction;
        }
    }
    if (bestCount < needed) return false;
    int count = 0;
    if (!refineLine(points, bestA, bestDirection, tolerance, count) ||
        !refineLine(points, bestA, bestDirection, tolerance, count) || count < needed)
        return false;
    line = PlaneRay{true, 0.0, 0.0, bestA, bestDirection};
    return true;
}

// How far the on colour runs along a finder edge from the finder corner,
// a little inside the edge (kSolidEdgeInset pixels towards inside, a point
// of the symbol's inside): gaps of damaged modules up to kFinderGapShare of
// the run so far (at least kLeastFinderGap pixels) are crossed, the walk
// ends at the first wider one, kFinderWalkFactor times the current side
// length or the picture's border. 0 when the edge starts off.
double finderRun(const PixelImage& image, const CandidateColours& colours, const PlaneRay& edge, const Vec2& corner,
                 const Vec2& towards, const Vec2& inside) {
    Vec2 along;
    vec2Difference(along, towards, corner);
    const double length = vec2Length(along);
    if (vec2Normalize(along) < 0) return 0.0;
    // The edge's direction, pointed the way of towards.
    Vec2 direction = edge.v;
    if (vec2Dot(direction, along) < 0) vec2Scale(direction, -1.0);
    Vec2 normal{-direction.y, direction.x};
    Vec2 toInside;
    vec2Difference(toInside, inside, corner);
    if (vec2Dot(normal, toInside) < 0) vec2Scale(normal, -1.0);
    const double reachable = kFinderWalkFactor * length;
    double lastOn = -1.0;
    for (double s = 0.0; s <= reachable; s += 1.0) {
        const Vec2 p{corner.x + s * direction.x + kSolidEdgeInset * normal.x,
                     corner.y + s * direction.y + kSolidEdgeInset * normal.y};
        if (!imageContainsReal(image, p.x, p.y)) break;
        ColorVec c;
        sampleColorBilinear(c, image, p.x, p.y);
        if (colorAxisProject(colours.axis, c) > colours.level) {
            lastOn = s;
        } else if (s - lastOn > std::max(kLeastFinderGap, kFinderGapShare * lastOn)) {
            break;
        }
    }
    return lastOn;
}

bool measureSide(const PixelImage& image, const SymbolRegion& region, const CandidateColours& colours, int side,
                 double reach, PlaneRay& line) {
    double u0, v0, u1, v1, nu, nv;
    sidePoint(side, 0.0, u0, v0, nu, nv);
    sidePoint(side, 1.0, u1, v1, nu, nv);
    const double length = pictureDistance(toPicture(region, u0, v0), toPicture(region, u1, v1));
    if (!std::isfinite(length)) return false;
    const int rays = static_cast<int>(std::clamp(length / kPixelsPerRay, double{kMinRays}, double{kMaxRays}));
    return fitSideLine(edgePoints(image, region, colours, side, rays, reach), rays, length, line);
}

// The region rebuilt on the four corners; without the top right one (null),
// on the parallelogram of the other three, which may reach beyond the
// picture (the corner field then holds where the transforms put it).
bool rebuiltWith(const ScanContext& context, SymbolRegion& region, const Vec2& bottomLeft, const Vec2& bottomRight,
                 const Vec2* topRight, const Vec2& topLeft) {
    SymbolRegion refit = region;
    refit.cornerMask = 0;
    regionSetCorner(refit, cornerBottomLeft, bottomLeft);
    regionSetCorner(refit, cornerBottomRight, bottomRight);
    if (topRight != nullptr) regionSetCorner(refit, cornerTopRight, *topRight);
    regionSetCorner(refit, cornerTopLeft, topLeft);
    if (regionBuildTransforms(context, refit) != 1) return false;
    if (topRight == nullptr) refit.topRight = toPicture(refit, 1.0, 1.0);
    region = refit;
    return true;
}

bool refitOnce(const ScanContext& context, SymbolRegion& region, double reach) {
    const PixelImage& image = *context.image;
    CandidateColours colours;
    if (!measureColours(image, region, colours)) return false;
    // The two finder edges first: their far ends tell whether the outline
    // stops short of the finder (a calibration that a dent, or a long side
    // beyond what it walks, ended early).
    PlaneRay lines[4];
    if (!measureSide(image, region, colours, 0, reach, lines[0]) ||
        !measureSide(image, region, colours, 3, reach, lines[3]))
        return false;
    Vec2 corners[4];
    if (!rayIntersect(corners[0], lines[0], lines[3])) return false;
    const Vec2 centre = toPicture(region, 0.5, 0.5);
    const Vec2 rowEnd = toPicture(region, 1.0, 0.0);
    const Vec2 columnEnd = toPicture(region, 0.0, 1.0);
    const double rowRun = finderRun(image, colours, lines[0], corners[0], rowEnd, centre);
    const double columnRun = finderRun(image, colours, lines[3], corners[0], columnEnd, centre);
    const double rowLength = pictureDistance(corners[0], rowEnd);
    const double columnLength = pictureDistance(corners[0], columnEnd);
    if (rowRun > rowLength + kExtendPixels || columnRun > columnLength + kExtendPixels) {
        // The finder runs on: the outline grows to its ends, completed as a
        // parallelogram, for the next pass to measure the other two sides.
        const double row = std::max(rowRun, rowLength) / rowLength;
        const double column = std::max(columnRun, columnLength) / columnLength;
        corners[1] = Vec2{corners[0].x + row * (rowEnd.x - corners[0].x), corners[0].y + row * (rowEnd.y - corners[0].y)};
        corners[3] = Vec2{corners[0].x + column * (columnEnd.x - corners[0].x),
                          corners[0].y + column * (columnEnd.y - corners[0].y)};
        return rebuiltWith(context, region, corners[0], corners[1], nullptr, corners[3]);
    }
    if (!measureSide(image, region, colours, 1, reach, lines[1]) ||
        !measureSide(image, region, colours, 2, reach, lines[2]))
        return false;
    // Bottom right, top right, top left: where neighbouring sides cross.
    if (!rayIntersect(corners[1], lines[0], lines[1]) || !rayIntersect(corners[2], lines[2], lines[1]) ||
        !rayIntersect(corners[3], lines[2], lines[3]))
        return false;
    return rebuiltWith(context, region, corners[0], corners[1], &corners[2], corners[3]);
}

}  // namespace

int refitSides(const ScanContext& context, SymbolRegion& region, double reach) {
    if (context.image == nullptr || !(reach > 0.0)) return 0;
    SymbolRegion refit = region;
    if (!refitOnce(context, refit, reach)) return 0;
    region = refit;
    return 1;
}

double solidEdgesOnShare(const PixelImage& image, const SymbolRegion& region) {
    CandidateColours colours;
    if (!measureColours(image, region, colours)) return -1.0;
    const double row = pictureDistance(toPicture(region, 0, 0), toPicture(region, 1, 0));
    const double column = pictureDistance(toPicture(region, 0, 0), toPicture(region, 0, 1));
    if (!(row >= 1.0) || !(column >= 1.0)) return -1.0;
    int on = 0;
    for (int i = 0; i < kSolidEdgePoints; ++i) {
        const double t = (i + 0.5) / kSolidEdgePoints;
        if (colorAxisProject(colours.axis, colourAt(image, region, t, kSolidEdgeInset / column)) > colours.level) ++on;
        if (colorAxisProject(colours.axis, colourAt(image, region, kSolidEdgeInset / row, t)) > colours.level) ++on;
    }
    return on / (2.0 * kSolidEdgePoints);
}

double largestCornerMove(const SymbolRegion& a, const SymbolRegion& b) {
    return std::max(std::max(pictureDistance(a.bottomLeft, b.bottomLeft), pictureDistance(a.bottomRight, b.bottomRight)),
                    std::max(pictureDistance(a.topRight, b.topRight), pictureDistance(a.topLeft, b.topLeft)));
}

}  // namespace ecc200
