// Measures a located candidate's four sides again, for symbols whose damaged
// finder or timing modules led the edge calibration astray.
#pragma once

#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// The reach of a first refit: a calibration led astray may put a side this
// far off (fit units, a share of the side across it).
constexpr double kRefitReach = 0.3;

// Across each side of the candidate's fit square (and a little beyond its
// ends), rays from as far outside as reach (fit units) inwards to as far
// inside find where the symbol's on colour
// begins; the line through most of these points is the side (the deeper
// points of damaged modules and of a timing edge's off modules are dropped),
// and neighbouring sides cross at the new corners. The two colours are those
// of the candidate's inside, the off one nearest its quiet zone. An outline
// far off comes closer with each pass made on the last one's result. Needs
// the region's transforms; 1 when the sides were measured and the transforms
// rebuilt under the context's tolerances, else 0 with the region as it was.
int refitSides(const ScanContext& context, SymbolRegion& region, double reach = kRefitReach);

// The share of points just inside the solid row and column of the region's
// fit square (a little over a pixel in from the outline, kSolidEdgePoints
// along each) that show the on colour, by the colours refitSides measures;
// -1 when those cannot be told apart. Near 1 for a symbol's finder edges,
// near a half for its timing edges.
double solidEdgesOnShare(const PixelImage& image, const SymbolRegion& region);
constexpr int kSolidEdgePoints = 32;

// The farthest any corner lies from the same corner of the other region.
double largestCornerMove(const SymbolRegion& a, const SymbolRegion& b);

}  // namespace ecc200
