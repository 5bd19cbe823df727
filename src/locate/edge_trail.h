// Edge stepping at one pixel and following an edge from a seed.
#pragma once

#include <cstdint>

#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"

namespace ecc200 {

struct EdgeStep {
    int32_t found;
    int32_t x;
    int32_t y;
    double dx;
    double dy;
    EdgeCacheCell cell;
};

constexpr int kAngleBins = 32;

// reference null: the seed question (mask 15).
EdgeStep edgeStepAt(const ScanContext& context, int32_t x, int32_t y,
                    const EdgeCacheCell* reference);

PlaneRay followTrail(const ScanContext& context, const EdgeStep& seed, int direction,
                     int32_t histogram[kAngleBins], int32_t& bestBin);

}  // namespace ecc200
