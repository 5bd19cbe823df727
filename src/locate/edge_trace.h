// Walks the outer boundary of one side of a candidate and measures its
// outer tangent line.
#pragma once

#include <cstdint>

#include "geometry/mat3.h"
#include "geometry/vec2.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Results of one probe.
enum ProbeResult {
    probeWeak = 1,     // gradient too weak at the walker's pixel: moved along
    probeRising = 3,   // magnitude rises in the direction of the probe step: moved along
    probeFalling = 4,  // magnitude rises against the probe step: moved across
    probeEdgePoint = 5 // peak, trough or level run: found holds a sub-pixel edge point
};

// One probe at the walker cur (picture coordinates), which it moves by along
// or across (unit vectors in picture coordinates).
int probeEdge(const ScanContext& context, Vec2& cur, Vec2& found, const Vec2& along,
              const Vec2& across);

// The verdict of a probe on a strong pixel of magnitude m whose neighbours
// one step back and on along the probe step have mA and mB: probeEdgePoint
// with t the parabola vertex along the step, probeFalling or probeRising.
int probeVerdict(double mA, double m, double mB, double& t);

// Traces the side that the local frame (toLocal: fit to local, toFit: back)
// puts at local (0, 1) running right. Answers the number of edge points found,
// or 0 on failure; near, far and extreme are picture coordinates. weakPairs is
// reset to 0 and counts weak probes that follow a weak probe.
int32_t traceEdgeSupport(const ScanContext& context, const SymbolRegion& region,
                         const Mat3& toLocal, const Mat3& toFit, Vec2& near, Vec2& far,
                         Vec2& extreme, int32_t& weakPairs);

// Upper limit on the probes of one trace for a picture: far above any walk
// along a side, it only ends walks that would never leave the picture.
int64_t traceProbeCap(const PixelImage& picture);

}  // namespace ecc200
