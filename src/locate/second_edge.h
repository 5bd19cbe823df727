// Finds the second finder edge of a candidate.
#pragma once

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

int findSecondEdge(const ScanContext& context, SymbolRegion& region);

}  // namespace ecc200
