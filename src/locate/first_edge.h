// Turns the two trails into the candidate's first edge.
#pragma once

#include "geometry/mat3.h"
#include "geometry/vec2.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

int alignFirstEdge(const ScanContext& context, SymbolRegion& region, const PlaneRay& rayPlus,
                   const PlaneRay& rayMinus);

// Cosine of the difference between the angle at b (counter-clockwise from
// b->c to b->a) and the expected angle.
double angleDeviationCos(const Vec2& a, const Vec2& b, const Vec2& c, double angle);
// The same with the rotation by the expected angle given as a transform.
double angleDeviationCosTurned(const Vec2& a, const Vec2& b, const Vec2& c, const Mat3& turn);

// The rotations by pi, pi / 2 and -pi / 2 that the locator applies, each
// built once by mat3Rotation, so with the very same sine and cosine.
const Mat3& halfTurn();
const Mat3& quarterTurn();
const Mat3& quarterTurnBack();

}  // namespace ecc200
