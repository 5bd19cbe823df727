// One candidate symbol: its corners, the two transforms between picture and
// fit square, and (after size detection) its colours and size.
#pragma once

#include <cstdint>

#include "geometry/color.h"
#include "geometry/mat3.h"
#include "geometry/vec2.h"
#include "locate/scan_context.h"

namespace ecc200 {

enum CornerBit : uint32_t {
    cornerBottomLeft = 1,
    cornerBottomRight = 2,
    cornerTopRight = 4,
    cornerTopLeft = 8,
};

struct SymbolRegion {
    int32_t status;
    double offColor;
    double onColor;
    ColorAxis colorAxis;
    uint32_t cornerMask;
    Vec2 bottomLeft;
    Vec2 bottomRight;
    Vec2 topRight;
    Vec2 topLeft;
    Mat3 raw2fit;
    Mat3 fit2raw;
    int32_t sizeIdx;
    int32_t symbolRows;
    int32_t symbolCols;
};

void regionSetCorner(SymbolRegion& region, uint32_t maskBit, const Vec2& point);
// 1 after replacing both transforms; 0 (nothing changed) for an implausible outline.
int regionBuildTransforms(const ScanContext& context, SymbolRegion& region);

}  // namespace ecc200
