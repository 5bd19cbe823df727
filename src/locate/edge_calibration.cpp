// Edge calibration is not built yet: it always fails.
#include "locate/edge_calibration.h"

namespace ecc200 {

int calibrateRightEdge(const ScanContext&, SymbolRegion&) { return 0; }
int calibrateTopEdge(const ScanContext&, SymbolRegion&) { return 0; }
int calibrateEdge(const ScanContext&, SymbolRegion&, int, const Mat3&, const Mat3&) { return 0; }

}  // namespace ecc200
