#include "reader/symbol_outline.h"

#include <algorithm>
#include <cmath>

namespace ecc200 {
namespace {

struct PlacedOutline {
    const SymbolOutline* outline;
    Vec2 centre;
    double top;  // smallest y of a corner (y downward)
    double bottom;
};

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

std::vector<const SymbolOutline*> readingOrder(const std::vector<SymbolOutline>& outlines) {
    // Every outline with its centre and vertical extent, highest top edge first.
    std::vector<PlacedOutline> pending;
    pending.reserve(outlines.size());
    for (const SymbolOutline& o : outlines) {
        PlacedOutline p{&o, outlineCentre(o), o.corners[0].y, o.corners[0].y};
        for (const Vec2& c : o.corners) {
            p.top = std::min(p.top, c.y);
            p.bottom = std::max(p.bottom, c.y);
        }
        pending.push_back(p);
    }
    std::sort(pending.begin(), pending.end(), [](const PlacedOutline& a, const PlacedOutline& b) {
        return a.top < b.top || (a.top == b.top && a.centre.y < b.centre.y);
    });

    std::vector<const SymbolOutline*> order;
    order.reserve(outlines.size());
    while (!pending.empty()) {
        // The highest outline left opens a row; those whose centres lie within its height join it.
        const PlacedOutline& first = pending.front();
        const auto inRow = [&](const PlacedOutline& p) {
            return &p == &first || (p.centre.y >= first.top && p.centre.y <= first.bottom);
        };
        std::vector<PlacedOutline> row;
        std::vector<PlacedOutline> rest;
        for (const PlacedOutline& p : pending) (inRow(p) ? row : rest).push_back(p);
        std::sort(row.begin(), row.end(), [](const PlacedOutline& a, const PlacedOutline& b) {
            return a.centre.x < b.centre.x || (a.centre.x == b.centre.x && a.centre.y < b.centre.y);
        });
        for (const PlacedOutline& p : row) order.push_back(p.outline);
        pending.swap(rest);
    }
    return order;
}

}  // namespace ecc200
