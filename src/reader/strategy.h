// Strategies the full reader tries after the exact search: each derives a
// picture from the source and may tune the search and the decoder.
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"
#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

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

// Which candidates of the exact pass a strategy without a search of its own
// decodes, once that pass is over.
enum class ExactPassCandidates {
    none,       // the strategy searches a picture of its own
    undecoded,  // located and sized, not read by the exact decoder
    // rejected by the right or top edge calibration or the size checks
    nearMisses,
};

struct Strategy {
    uint32_t id;  // one ECC200_STRATEGY_* bit
    const char* name;
    // Fills out and answers true, or answers false when the strategy does not
    // apply to this source (or memory runs out). May be null: the source
    // itself is searched (with other tuning).
    bool (*derive)(const PixelImage& source, DerivedPicture& out);
    StrategyTuning tuning;
    // Not none: the strategy needs no search of its own; once the exact pass
    // is over, it decodes these candidates of that pass
    // (decodeExactPassCandidate).
    ExactPassCandidates fromExactPass = ExactPassCandidates::none;
    // The finest step of the search grid on the derived picture (1: every
    // step, as the exact search): coarser where the strategy's symbols are
    // necessarily large in its picture.
    int32_t gridStepLimit = 1;
};

// The strategies in the order they are tried.
const Strategy* strategyList(int& count);

// What the tuning's decoder adds to the exact one for a candidate that the
// exact decoder does not read: null when it adds nothing or does not read it
// either. Safe to call from several threads at once.
DecodedMessage* decodeBeyondExact(const PixelImage& image, const SymbolRegion& region,
                                  const StrategyTuning& tuning);

// Decodes one of the exact pass's candidates that the strategy takes
// (fromExactPass): null when it does not read it; with a message the region
// holds the size and corners that read it. families: the size families of
// the search that found it; rank: the candidate's place in the order they
// are tried (0 first): the near misses' sides are measured again for the
// first few only, as that costs far more than a decode.
DecodedMessage* decodeExactPassCandidate(const PixelImage& image, SymbolRegion& region,
                                         const Strategy& strategy, uint32_t families, int rank);

// Decodes a candidate found under a strategy's tuning (the exact decoder,
// then decodeBeyondExact); null when it does not decode. Safe to call from
// several threads at once.
DecodedMessage* decodeWithTuning(const PixelImage& image, const SymbolRegion& region,
                                 const StrategyTuning& tuning);

}  // namespace ecc200
