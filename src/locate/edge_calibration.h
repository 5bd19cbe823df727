// Calibrates the two alternating (timing) edges of a candidate.
#pragma once

#include "geometry/mat3.h"
#include "locate/scan_context.h"
#include "locate/second_edge.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Local frames of the two calibrations: the right side runs from bottomRight
// up to topRight, the top side from topLeft right to topRight.
LocalFrame rightEdgeFrame();
LocalFrame topEdgeFrame();

// Fit-square ends of a measured side through nearFit and farFit: for the right
// edge its crossings with y = 0 and y = 1, for the top edge with x = 0 and
// x = 1. 0 when the side runs parallel to those lines (no finite crossing).
int calibrationSideEnds(int which, const Vec2& nearFit, const Vec2& farFit, Vec2& startFit,
                        Vec2& endFit);

int calibrateRightEdge(const ScanContext& context, SymbolRegion& region);
int calibrateTopEdge(const ScanContext& context, SymbolRegion& region);
constexpr int kCalibrateRightEdge = 8;
constexpr int kCalibrateTopEdge = 1;

// which: 8 for the right edge, anything else the top edge. Note the frame's
// order here, (toFit, toLocal).
int calibrateEdge(const ScanContext& context, SymbolRegion& region, int which, const Mat3& toFit,
                  const Mat3& toLocal);

}  // namespace ecc200
