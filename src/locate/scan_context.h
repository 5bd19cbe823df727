// What the locator carries through one decode call.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"
#include "locate/search_grid.h"
#include "locate/size_families.h"

namespace ecc200 {

struct ScanContext {
    PixelImage* image;  // not owned
    SearchGrid grid;
    int32_t edgeMin;        // 10: an edge pixel needs a magnitude of edgeMin * 17.68
    double squareDevnCos;   // cos 40 degrees: corner tolerance
    uint32_t sizeFamilies;  // SizeFamily bits that size detection tries; the exact ones by default
    // Opposite sides of a candidate may differ in length by this factor at
    // most; the exact search allows 2.
    double maxSideRatio = 2.0;
};

enum RegionStatus {
    regionFound = 0,
    regionOutside = 1,
    regionBudgetSpent = 2,
    regionGridExhausted = 3,
    regionNoEdge = 4,
    regionNoFirstEdge = 5,
    regionNoSecondEdge = 6,
    regionNoRightEdge = 7,
    regionNoTopEdge = 8,
    regionNoSize = 9,
};

// Minimum cached magnitude of an edge pixel for a given edgeMin.
constexpr double kEdgeMagnitudePerUnit = 17.68;

// A context for the exact search: sizeFamilies is kExactSizeFamilies; a caller that
// wants other families sets the field afterwards.
ScanContext scanContextInit(PixelImage& picture);
void scanContextClear(ScanContext& context);

}  // namespace ecc200
