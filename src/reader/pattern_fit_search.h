// Symbols with modules of one or two pixels, which the locator outlines only
// roughly (size detection then refuses them, or their modules do not decode):
// each such outline of the exact pass has its corners fitted to the fixed
// modules of the sizes it allows, and the best fits are decoded, with module
// samplers made for modules of about a pixel when the usual ones fail.
#pragma once

#include <cstdint>

#include "reader/strategy.h"

namespace ecc200 {

// Largest source, in pixels, whose rough outlines the exact pass keeps for
// the search: its symbols are small (144 modules of two pixels fill
// 300 x 300), and a large picture of clutter has thousands of outlines.
constexpr int64_t kPatternFitMaxSourcePixels = 512 * 512;

// A RoughOutlineSearch: the largest outlines first, each fitted for the
// sizes whose period its sides show, and decoded on the source.
bool searchWithPatternFit(PixelImage& source, const SymbolRegion* outlines, size_t count,
                          uint32_t sizeFamilies, const TimeBudget& budget, const CandidateSink& sink);

}  // namespace ecc200
