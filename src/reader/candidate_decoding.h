// The balanced and fast efforts' candidates of a picture that the first
// search searched at its own size: each is read where it lies by the
// strategies that decode candidates (module centres from the timing pattern
// for a sized candidate that did not decode, the damaged reading for a near
// miss, the pattern fit for rough outlines of a small picture).
#pragma once

#include <vector>

#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "reader/found_symbols.h"
#include "reader/read_settings.h"
#include "reader/sparse_search.h"

namespace ecc200 {

// Reads the candidates (regions in source coordinates) into known with the
// strategies of strategyBits, while symbols are missing and time lasts. True
// when the time limit ended it. May throw std::bad_alloc.
bool decodeCandidatesInPlace(const std::vector<SparseCandidate>& candidates, PixelImage& source,
                             const ReadSettings& settings, uint32_t strategyBits, const TimeBudget& budget,
                             KnownSymbols& known);

}  // namespace ecc200
