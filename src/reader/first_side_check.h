// A quick look at a first or second side before the sparse search traces
// the edges around it. Both are the outer edges of a symbol's solid finder
// bars: the bar's colour on one side and the quiet zone's on the other hold
// along the whole side, a few pixels away from the edge as well as next to it. The
// sides that clutter offers mostly fail that: a letter's stroke or a table's
// line is thin (the same colour on both sides a few pixels out), and the
// edge of a checkerboard square turns its colours at every corner it runs
// through.
#pragma once

#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"

namespace ecc200 {

// Whether the segment from a to b (picture coordinates) looks like a solid
// side: at points spread along it, the colour difference between the pixels
// kSolidSideOffset pixels to either side points the same way as their mean
// difference, and is at least a share of it, at three points in four. Points
// whose pixels lie outside the picture are left out; a side with too few
// points left passes.
bool sideLooksSolid(const PixelImage& picture, const Vec2& a, const Vec2& b);

// How far from the side's line the pixels are compared.
constexpr double kSolidSideOffset = 2.0;

// The check as the region search's hooks: the first side runs from the
// region's fit (0, 0) to its fit (0, 1), the second from fit (0, 0) to
// fit (1, 0).
extern const SideCheck kSolidFirstSide;
extern const SideCheck kSolidSecondSide;

}  // namespace ecc200
