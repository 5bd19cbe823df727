// Finds the second finder edge of a candidate.
#pragma once

#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

int findSecondEdge(const ScanContext& context, SymbolRegion& region);

}  // namespace ecc200
