// The search for symbols with modules of one or two pixels that the locator
// outlines only roughly: each candidate's corners are fitted to the fixed
// modules of the sizes its outline allows, and the best fits are decoded.
#pragma once

#include <cstdint>

#include "reader/strategy.h"

namespace ecc200 {

// Largest source, in pixels, that the search runs on: its pictures are small
// (a symbol of 144 modules of two pixels fills 300 x 300), and every
// candidate costs a fit per size there.
constexpr int64_t kPatternFitMaxSourcePixels = 512 * 512;

// An OwnSearch: the source's seeds in grid order, each candidate that the
// locator outlines (sized or not) fitted and decoded on the source.
bool searchWithPatternFit(PixelImage& source, uint32_t sizeFamilies, const TimeBudget& budget,
                          const CandidateSink& sink);

}  // namespace ecc200
