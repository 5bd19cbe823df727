#include "reader/symbol_outline.h"

#include <algorithm>
#include <cmath>

namespace ecc200 {
namespace {

// Twice the signed area: positive for counter-clockwise corners (y up).
double signedArea2(const SymbolOutline& o) {
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = o.corners[i];
        const Vec2& b = o.corners[(i + 1) % 4];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Projection interval of the outline on axis n.
void project(const SymbolOutline& o, const Vec2& n, double& low, double& high) {
    low = high = vec2Dot(o.corners[0], n);
    for (int i = 1; i < 4; ++i) {
        const double d = vec2Dot(o.corners[i], n);
        low = std::min(low, d);
        high = std::max(high, d);
    }
}

// False when an edge normal of a separates the two (or they meet by no more
// than a pixel along it).
bool overlapAlongEdgesOf(const SymbolOutline& a, const SymbolOutline& b) {
    for (int i = 0; i < 4; ++i) {
        Vec2 edge;
        vec2Difference(edge, a.corners[(i + 1) % 4], a.corners[i]);
        Vec2 normal{-edge.y, edge.x};
        if (vec2Normalize(normal) < 0) continue;
        double aLow, aHigh, bLow, bHigh;
        project(a, normal, aLow, aHigh);
        project(b, normal, bLow, bHigh);
        if (std::min(aHigh, bHigh) - std::max(aLow, bLow) <= 1.0) return false;
    }
    return true;
}

}  // namespace

bool outlineContains(const SymbolOutline& outline, const Vec2& p, double margin) {
    const double orientation = signedArea2(outline) >= 0 ? 1.0 : -1.0;
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = outline.corners[i];
        Vec2 edge;
        vec2Difference(edge, outline.corners[(i + 1) % 4], a);
        const double length = vec2Length(edge);
        if (!(length >= 1e-6)) return false;
        Vec2 toPoint;
        vec2Difference(toPoint, p, a);
        // Distance of p on the inner side of this edge.
        const double inside = orientation * vec2Cross(edge, toPoint) / length;
        if (!(inside >= -margin)) return false;
    }
    return true;
}

bool outlinesOverlap(const SymbolOutline& a, const SymbolOutline& b) {
    return overlapAlongEdgesOf(a, b) && overlapAlongEdgesOf(b, a);
}

Vec2 outlineCentre(const SymbolOutline& outline) {
    Vec2 sum{0.0, 0.0};
    for (const Vec2& c : outline.corners) vec2Add(sum, c);
    return vec2Scale(sum, 0.25);
}

std::vector<size_t> readingOrder(const std::vector<SymbolOutline>& outlines) {
    std::vector<size_t> byTop(outlines.size());
    for (size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
    std::vector<Vec2> centres;
    centres.reserve(outlines.size());
    for (const SymbolOutline& o : outlines) centres.push_back(outlineCentre(o));
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return centres[a].y < centres[b].y; });

    std::vector<size_t> order;
    order.reserve(byTop.size());
    std::vector<bool> placed(outlines.size(), false);
    for (size_t k = 0; k < byTop.size(); ++k) {
        const size_t first = byTop[k];
        if (placed[first]) continue;
        double top = outlines[first].corners[0].y;
        double bottom = top;
        for (const Vec2& c : outlines[first].corners) {
            top = std::min(top, c.y);
            bottom = std::max(bottom, c.y);
        }
        std::vector<size_t> row;
        for (size_t j = k; j < byTop.size(); ++j) {
            const size_t i = byTop[j];
            if (!placed[i] && centres[i].y >= top && centres[i].y <= bottom) row.push_back(i);
        }
        std::stable_sort(row.begin(), row.end(),
                         [&](size_t a, size_t b) { return centres[a].x < centres[b].x; });
        for (size_t i : row) {
            placed[i] = true;
            order.push_back(i);
        }
    }
    return order;
}

}  // namespace ecc200
