// Measures a located candidate's four sides again, for symbols whose damaged
// finder or timing modules led the edge calibration astray.
#pragma once

#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Across each side of the candidate's fit square (and a little beyond its
// ends), rays from the quiet zone inwards find where the symbol's on colour
// begins; the line through most of these points is the side (the deeper
// points of damaged modules and of a timing edge's off modules are dropped),
// and neighbouring sides cross at the new corners. The two colours are those
// of the candidate's inside, the off one nearest its quiet zone. An outline
// far off comes closer with each pass made on the last one's result. Needs
// the region's transforms; 1 when the sides were measured and the transforms
// rebuilt under the context's tolerances, else 0 with the region as it was.
int refitSides(const ScanContext& context, SymbolRegion& region);

// The farthest any corner lies from the same corner of the other region.
double largestCornerMove(const SymbolRegion& a, const SymbolRegion& b);

}  // namespace ecc200
