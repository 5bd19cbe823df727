// What the locator carries through one decode call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/pixel_image.h"
#include "locate/search_grid.h"
#include "locate/size_families.h"

namespace ecc200 {

// Which pixels of the rectangle [xMin, xMax] x [yMin, yMax] (locator
// coordinates, y upward) a trail has gone through: one byte a pixel, row
// yMin first; the caller's memory, used by one thread. Trail pixels outside
// the rectangle are not kept.
struct TraceMarks {
    uint8_t* marks;
    int32_t xMin;
    int32_t xMax;
    int32_t yMin;
    int32_t yMax;

    bool holds(int32_t x, int32_t y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    size_t at(int32_t x, int32_t y) const {
        return static_cast<size_t>(y - yMin) * static_cast<size_t>(xMax - xMin + 1) + static_cast<size_t>(x - xMin);
    }
    bool marked(int32_t x, int32_t y) const { return holds(x, y) && marks[at(x, y)] != 0; }
    void mark(int32_t x, int32_t y) {
        if (holds(x, y)) marks[at(x, y)] = 1;
    }
};

struct ScanContext;
struct SymbolRegion;

// A quick look at a side of a candidate before the costly stages go on from
// it: true passes it on, false ends the attempt.
struct SideCheck {
    bool (*passes)(const ScanContext& context, const SymbolRegion& region, void* user);
    void* user;
};

struct ScanContext {
    PixelImage* image;  // not owned
    SearchGrid grid;
    int32_t edgeMin;        // 10: an edge pixel needs a magnitude of edgeMin * 17.68
    double squareDevnCos;   // cos 40 degrees: corner tolerance
    uint32_t sizeFamilies;  // SizeFamily bits that size detection tries; the exact ones by default
    // Opposite sides of a candidate may differ in length by this factor at
    // most; the exact search allows 2.
    double maxSideRatio = 2.0;
    // The sparse search's marks of the trails it has followed; a seed on or
    // beside a marked pixel is passed over (regionAlreadyTraced). Null (the
    // exact search): none.
    TraceMarks* traceMarks = nullptr;
    // The sparse search's looks at each first side (fit (0, 0) to (0, 1))
    // before the second edge is traced (regionFirstSideRejected), and at
    // each second side (fit (0, 0) to (1, 0)) before the calibrations
    // (regionSecondSideRejected). Null (the exact search): every side goes on.
    const SideCheck* firstSideCheck = nullptr;
    const SideCheck* secondSideCheck = nullptr;
    // Above 0 (the sparse search): a trace of a side ends after this many
    // probes per pixel of the candidate's first side, and kTraceProbesToStart
    // more; 0 (the exact search): only the picture's cap ends it.
    int32_t traceProbesPerSidePixel = 0;
    // Above 0 (the sparse search): size detection leaves out the sizes whose
    // modules would be narrower than this many pixels along the candidate's
    // sides (decode/size_detection.h); 0 (the exact search): every size.
    double minModulePixels = 0.0;
};

constexpr int64_t kTraceProbesToStart = 64;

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
    regionAlreadyTraced = 10,  // the sparse search only: a seed on a trail followed before
    regionFirstSideRejected = 11,   // the sparse search only: its look at the first side failed
    regionSecondSideRejected = 12,  // the sparse search only: its look at the second side failed
};

// Minimum cached magnitude of an edge pixel for a given edgeMin.
constexpr double kEdgeMagnitudePerUnit = 17.68;

// A context for the exact search: sizeFamilies is kExactSizeFamilies; a caller that
// wants other families sets the field afterwards.
ScanContext scanContextInit(PixelImage& picture);
void scanContextClear(ScanContext& context);

}  // namespace ecc200
