// The balanced and fast efforts' second step: each place where the sparse
// search got far without reading a symbol is read again in a crop of the
// source around it, at the source's full resolution: a crop after a search
// of a reduced copy is read whole at the same effort, a crop after a search
// of the picture itself in the strategies' pictures. Crops are read side by
// side and taken in the candidates' order, so that the result does not
// depend on the threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "reader/found_symbols.h"
#include "reader/read_settings.h"
#include "reader/sparse_search.h"
#include "reader/strategy.h"

namespace ecc200 {

// A rectangle of source pixels: columns x0 .. x0 + width - 1, stored rows
// (top first) row0 .. row0 + height - 1.
struct CropRect {
    int32_t x0;
    int32_t row0;
    int32_t width;
    int32_t height;
    // The longer side of the box around the outline it was planned on
    // (pixels; 0: none).
    double outlineSide = 0;
};

// A copy of the source's pixels in r. May throw std::bad_alloc.
ImagePtr copyCrop(const CropRect& r, const PixelImage& source);

// How a crop's points map to the source's (no image of its own).
DerivedPicture cropPlacement(const CropRect& r, const PixelImage& source);

// The candidates worth reading, as indices: candidates with the same outline
// (to a few pixels) are one, taken at the first that got furthest; the
// furthest stage and then the most attempts first, ties in the order found.
std::vector<size_t> orderedCandidates(const std::vector<SparseCandidate>& candidates);

// The crops worth reading, at most maxCrops, in the order above, around
// candidates that got at least as far as minStage (by default both solid
// sides and both timing sides found); a candidate on a known symbol or
// inside an earlier crop adds none.
std::vector<CropRect> planCrops(const std::vector<SparseCandidate>& candidates, const PixelImage& source,
                                const KnownSymbols& known, int maxCrops, PlaceStage minStage = placeOutline);

// Reads the crops into known, while symbols are missing and time lasts, at
// settings' effort with its strategies; a symbol that a crop's own search
// reads without a strategy is told as foundBy. True when the time limit ended it. May throw
// std::bad_alloc.
bool readCrops(const std::vector<CropRect>& crops, const PixelImage& source, const ReadSettings& settings,
               const TimeBudget& budget, uint32_t foundBy, KnownSymbols& known);

}  // namespace ecc200
