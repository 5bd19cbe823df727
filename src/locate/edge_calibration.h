// Calibrates the two alternating (timing) edges of a candidate.
#pragma once

#include "geometry/mat3.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

int calibrateRightEdge(const ScanContext& context, SymbolRegion& region);
int calibrateTopEdge(const ScanContext& context, SymbolRegion& region);
// which: 8 for the right edge, anything else the top edge.
int calibrateEdge(const ScanContext& context, SymbolRegion& region, int which, const Mat3& toFit,
                  const Mat3& toLocal);

}  // namespace ecc200
