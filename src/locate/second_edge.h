// Finds the second finder edge of a candidate.
#pragma once

#include <cstdint>

#include "geometry/mat3.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Local frame of one trace: toLocal maps fit coordinates to local ones, toFit back.
struct LocalFrame {
    Mat3 toLocal;
    Mat3 toFit;
};

// The four hypotheses about the first side (fit x = 0): 0 and 1 put the finder
// corner at its fit (0, 1) end, 2 and 3 at its fit (0, 0) end; 0 and 2 look for
// the second edge towards +x, 1 and 3 towards -x.
constexpr int kSecondEdgeHypotheses = 4;
LocalFrame secondEdgeFrame(int hypothesis);

// A second edge needs at least this many edge points on its best trace.
constexpr int32_t kMinSecondEdgePoints = 5;

// The hypothesis with the most edge points per weak pair (steps / (weakPairs + 1));
// ties keep the lower number. -1 when the winner has fewer than
// kMinSecondEdgePoints points.
int chooseSecondEdgeHypothesis(const int32_t steps[kSecondEdgeHypotheses],
                               const int32_t weakPairs[kSecondEdgeHypotheses]);

int findSecondEdge(const ScanContext& context, SymbolRegion& region);

}  // namespace ecc200
