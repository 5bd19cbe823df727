// Strategies the full reader tries after the exact search: each derives a
// picture from the source and may tune the search and the decoder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decode/decoded_message.h"
#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"
#include "search/time_budget.h"

namespace ecc200 {

// A picture derived from the source, and the way back to source pixels:
// a point (x, y) of the derived picture (the locator's coordinates, y upward)
// lies at ((x - offsetX) / scale, (y - offsetY) / scale) of the source, that
// point then mirrored left to right across the source when mirrored is set.
struct DerivedPicture {
    PixelImage* image;  // the caller's to destroy
    double scale;
    double offsetX;
    double offsetY;
    bool mirrored;
};

// Where a point of the derived picture (picture coordinates, y upward) lies
// in the source.
Vec2 derivedPointToSource(const DerivedPicture& picture, const PixelImage& source, Vec2 point);

// How the search and the decoder are set while a strategy runs.
struct StrategyTuning {
    double squareDevnCos;  // corner-angle tolerance; the exact search uses cos 40 degrees
    int moduleSampling;    // 0: the uniform module grid; 1: centres from the timing pattern
};

// Where a strategy's seeds go, in source coordinates. The exact pass has
// already tried every seed of the source; a strategy whose picture keeps the
// source's edges changes what an attempt finds mostly where the exact
// attempts got far, or (a margin) where they met the picture's edge.
struct SeedGate {
    // Only near places where an exact attempt got at least this far
    // (placeNothing: anywhere); the search is not run at all when no place did.
    uint8_t placeStage = 0;
    // Only near texture: at least this share of the seeds around lay on an
    // edge (PlaceMap::edgeShareNear; 0: anywhere).
    double edgeShare = 0;
    // Only within this many pixels of the source's border, inside or outside
    // it (0: anywhere).
    int32_t borderBand = 0;
};

// Where a strategy that works on rough outlines reports what it reads.
struct CandidateSink {
    // Whether an outline (source coordinates) overlaps a symbol found already.
    bool (*known)(const SymbolRegion& region, void* user);
    // Takes a candidate that decoded (source coordinates) with its message,
    // which it destroys; false when no more symbols are wanted. May throw
    // (out of memory), after destroying the message.
    bool (*take)(const SymbolRegion& region, DecodedMessage* message, void* user);
    void* user;
};

// Works on the outlines that the exact pass located and could not read:
// those its size detection refused and those it sized and could not decode,
// in a fixed order (independent of the search's threads). Answers true when
// the time limit ended it.
using RoughOutlineSearch = bool (*)(PixelImage& source, const SymbolRegion* outlines, size_t count,
                                    uint32_t sizeFamilies, const TimeBudget& budget, const CandidateSink& sink);

// How the balanced and fast efforts use a strategy.
enum class EffortUse : uint8_t {
    none,     // not at these efforts
    picture,  // a sparse search of its picture, derived from the first search's
    crops,    // within the crops around the first search's candidates
};

struct EffortGate {
    EffortUse use = EffortUse::none;
    bool fast = false;  // also at the fast effort
    // With use picture: only seeds within this many pixels of the border (0:
    // everywhere), for symbols cut tight by the picture's edge, and only when
    // an attempt of the first search got past its second side that near it.
    int32_t borderBand = 0;
    // With use picture: only on pictures whose noise (noisyPixelShare) is at
    // least this (0: any).
    double minNoise = 0;
    // Only on pictures (use picture) or in crops (use crops) for which this
    // holds (null: any); it may fill the picture's edge cache.
    bool (*worthSearching)(PixelImage& picture) = nullptr;
    // With use picture, on the picture itself (not a reduced copy): only in
    // crops around the places where the first search got at least this far
    // (placeNothing: the whole picture), for a strategy that makes no edge
    // where the picture has none.
    uint8_t nearStage = 0;
};

struct Strategy {
    uint32_t id;  // one ECC200_STRATEGY_* bit
    const char* name;
    // Fills out and answers true, or answers false when the strategy does not
    // apply to this source (or memory runs out). May be null: the source
    // itself is searched (with other tuning).
    bool (*derive)(const PixelImage& source, DerivedPicture& out);
    StrategyTuning tuning;
    // Needs no search of its own: once the exact pass is over, this tuning's
    // decoder tries the candidates that pass found and could not read.
    bool duringExactPass = false;
    // The finest step of the search grid on the derived picture (1: every
    // step, as the exact search): coarser where the strategy's symbols are
    // necessarily large in its picture.
    int32_t gridStepLimit = 1;
    SeedGate gate{};
    // Replaces the seed search on a derived picture (derive and tuning are
    // then unused): the exact pass keeps its rough outlines for it when the
    // strategy is allowed and the source has at most maxRoughSourcePixels.
    RoughOutlineSearch roughOutlines = nullptr;
    int64_t maxRoughSourcePixels = 0;
    // Needs no search of its own either: once the exact pass is over (and the
    // timing grid has decoded its failed candidates), it decodes that pass's
    // near misses with decodeNearMiss.
    bool fromNearMisses = false;
    // Where the balanced and fast efforts use it.
    EffortGate effort{};
};

// The strategies in the order they are tried.
const Strategy* strategyList(int& count);

// The ECC200_STRATEGY_* bits of the strategies in the list.
uint32_t knownStrategyBits();

// The fixed name of a symbol's strategy value (ecc200_symbol.strategy), or
// null for a value no stage or strategy gives.
const char* strategyValueName(uint32_t value);

// What the tuning's decoder adds to the exact one for a candidate that the
// exact decoder does not read: null when it adds nothing or does not read it
// either. Safe to call from several threads at once.
DecodedMessage* decodeBeyondExact(const PixelImage& image, const SymbolRegion& region,
                                  const StrategyTuning& tuning);

// Decodes one of the exact pass's near misses (an attempt that the right or
// top edge calibration or the size checks rejected): null when it does not
// read it; with a message the region holds the size and corners that read
// it. families: the size families of the search that found it; rank: the
// near miss's place in the order they are tried (0 first): the sides are
// measured again for the first few only, as that costs far more than a
// decode. minModulePixels as decodeAmidDamage's. Safe to call from several
// threads at once.
DecodedMessage* decodeNearMiss(const PixelImage& image, SymbolRegion& region, uint32_t families, int rank,
                               double minModulePixels = 0.0);

// Decodes a candidate found under a strategy's tuning (the exact decoder,
// then decodeBeyondExact); null when it does not decode. Safe to call from
// several threads at once.
DecodedMessage* decodeWithTuning(const PixelImage& image, const SymbolRegion& region,
                                 const StrategyTuning& tuning);

}  // namespace ecc200
