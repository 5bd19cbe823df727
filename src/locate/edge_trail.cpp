// Edge stepping is not built yet: no seed qualifies.
#include "locate/edge_trail.h"

namespace ecc200 {

EdgeStep edgeStepAt(const ScanContext&, int32_t x, int32_t y, const EdgeCacheCell*) {
    EdgeStep step{};
    step.x = x;
    step.y = y;
    return step;
}

PlaneRay followTrail(const ScanContext&, const EdgeStep&, int, int32_t*, int32_t&) {
    return PlaneRay{};
}

}  // namespace ecc200
