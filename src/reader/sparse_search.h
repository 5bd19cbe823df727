// The first search of the balanced and fast efforts: a coarse grid over one
// picture (the source, or a copy of it), cut into bands of rows that threads
// search side by side. Each band keeps its own marks of the edge trails it
// has followed, so that a later seed on such an edge is passed over at once:
// a long straight edge is followed once, not at every grid line that crosses
// it. The bands follow from the picture alone and each is searched whole or
// not at all, so the result does not depend on the number of threads or on
// their timing.
#pragma once

#include <cstdint>
#include <vector>

#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "reader/found_symbols.h"
#include "reader/place_map.h"
#include "reader/read_settings.h"
#include "reader/strategy.h"
#include "reader/symbol_outline.h"

namespace ecc200 {

// Size detection in the sparse search, and in the damaged reading of its
// candidates, leaves out the sizes whose modules would be narrower than this
// many pixels along the candidate's sides: no symbol of such modules is read
// there (the upscaling strategy makes them wider first), while a small
// candidate, a letter or a cell of a table, costs the timing samples of the
// large sizes otherwise, most of its size detection.
constexpr double kSparseMinModulePixels = 1.0;

// A place where an attempt got far without a symbol that decoded: the
// attempt's region in the searched picture (for a near miss with the corners
// of its last outline that passed), its outline in the source's locator
// coordinates and how far it got.
struct SparseCandidate {
    SymbolRegion region;
    SymbolOutline outline;
    PlaceStage stage;
};

struct SparseSearch {
    PixelImage* picture;            // what is searched
    const DerivedPicture* derived;  // how picture maps to base; null: picture is base
    const PixelImage* base;         // the first search's picture
    const DerivedPicture* reduced;  // how base maps to the source; null: base is the source
    const PixelImage* source;
    uint32_t foundBy;               // the strategy value of the symbols it reads
    int32_t gridStep;               // the search grid's finest step
    const StrategyTuning* tuning;   // the corner tolerance and the decoder; null: the exact ones
    // Only seeds within this many pixels of base's border, inside or outside
    // it (0: everywhere).
    int32_t borderBand = 0;
    // The costly attempts (those that find a first side) one band makes at
    // most; 0: as many as its size allows.
    int32_t maxCostlyAttempts = 0;
};

struct SparseResult {
    std::vector<FoundSymbol> symbols;         // in band order; none overlaps a known one
    std::vector<SparseCandidate> candidates;  // in band order, then in attempt order
    bool timedOut = false;
};

// Searches search.picture (its edge cache is reset) for the symbols that
// settings.maxSymbols still wants beyond known, within the budget.
// May throw std::bad_alloc.
SparseResult searchSparsely(const SparseSearch& search, const ReadSettings& settings, const TimeBudget& budget,
                            const KnownSymbols& known);

}  // namespace ecc200
