// The outline of a found symbol (four corners, any order around it) and the
// tests the reader needs: whether a seed lies on it, whether two overlap,
// and the order in which symbols are reported.
#pragma once

#include <vector>

#include "geometry/vec2.h"

namespace ecc200 {

struct SymbolOutline {
    Vec2 corners[4];  // consecutive corners around the symbol
};

// Whether p lies inside the outline grown by margin pixels on every side
// (the outline taken as convex, as the locator's outlines are).
bool outlineContains(const SymbolOutline& outline, const Vec2& p, double margin);

// Whether the two outlines share more than a sliver: no separating axis with
// a gap, and an overlap deeper than a pixel along every edge normal.
bool outlinesOverlap(const SymbolOutline& a, const SymbolOutline& b);

// The mean of the four corners.
Vec2 outlineCentre(const SymbolOutline& outline);

// The outlines in reading order, in picture coordinates with y growing
// downward: rows from the top, each row from the left. The outline with the
// highest top edge opens a row, and every outline whose centre lies within
// its vertical extent joins it. (Containers of library types only, so that no standard template
// instantiation becomes visible outside the shared library.)
std::vector<const SymbolOutline*> readingOrder(const std::vector<SymbolOutline>& outlines);

}  // namespace ecc200
