// The region record's operations are not built yet.
#include "locate/symbol_region.h"

namespace ecc200 {

void regionSetCorner(SymbolRegion& region, uint32_t maskBit, const Vec2&) {
    region.cornerMask |= maskBit;
}

int regionBuildTransforms(const ScanContext&, SymbolRegion&) { return 0; }

}  // namespace ecc200
