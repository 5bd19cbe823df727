// Turns the two trails into the candidate's first edge.
#pragma once

#include "geometry/vec2.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

int alignFirstEdge(const ScanContext& context, SymbolRegion& region, const PlaneRay& rayPlus,
                   const PlaneRay& rayMinus);

// Cosine of the difference between the angle at b (counter-clockwise from
// b->c to b->a) and the expected angle.
double angleDeviationCos(const Vec2& a, const Vec2& b, const Vec2& c, double angle);

}  // namespace ecc200
