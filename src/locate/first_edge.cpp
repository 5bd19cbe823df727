// First-edge alignment is not built yet: it always fails.
#include "locate/first_edge.h"

namespace ecc200 {

int alignFirstEdge(const ScanContext&, SymbolRegion&, const PlaneRay&, const PlaneRay&) {
    return 0;
}

double angleDeviationCos(const Vec2&, const Vec2&, const Vec2&, double) { return -1.0; }

}  // namespace ecc200
