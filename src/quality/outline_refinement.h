// The outline measured in the picture: the symbol's four outer edges found
// across at their dark modules, a straight line fitted to each (a projective
// view keeps them straight), and the corners where the lines meet.
#pragma once

#include "geometry/vec2.h"
#include "quality/aperture_sampling.h"
#include "quality/ideal_symbol.h"
#include "quality/plane_homography.h"

namespace ecc200 {

// Refines corners (finder corner, end of the solid row, opposite corner, end
// of the solid column) of symbol from fit, with the threshold in percent and
// the module size in pixels. False, corners unchanged, when an edge cannot
// be measured or a corner would move by more than a module and a half.
bool refineOutline(const ReflectanceView& picture, const IdealSymbol& symbol, const PlaneHomography& fit,
                   double threshold, double moduleSize, Vec2 corners[4]);

}  // namespace ecc200
