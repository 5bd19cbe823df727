// The decode loop of the exports with a clock that counts region attempts
// instead of milliseconds, so that a fuzz run explores the same search on
// every machine and at every load: a limit of N attempts is what a limit of
// N ms would be on a machine making one attempt per millisecond (each search
// pass may use the whole limit, so a call makes at most about 2 N + 1).
#pragma once

#include <cstdint>

#include "api/decode_driver.h"
#include "decode/region_decoder.h"
#include "search/region_search.h"

namespace ecc200::fuzz {

namespace detail {

struct AttemptClock {
    uint32_t attempts = 0;
};

inline uint32_t attemptsSoFar(void* user) { return static_cast<AttemptClock*>(user)->attempts; }

inline SymbolRegion countedAttempt(ScanContext& context, int32_t x, int32_t y, void* user) {
    ++static_cast<AttemptClock*>(user)->attempts;
    return tryRegionAt(context, x, y);
}

inline SymbolRegion countedSearch(ScanContext& context, const TimeBudget& budget, void* user) {
    const RegionSearchHooks hooks{countedAttempt, user};
    return findNextRegionWith(context, &budget, hooks);
}

inline DecodedMessage* decodeCandidate(const PixelImage& image, const SymbolRegion& region,
                                       int fixLimit, void*) {
    return decodeRegion(image, region, fixLimit);
}

}  // namespace detail

// runDecodeLoop with attemptLimit in attempts: 0 stops the first pass after
// its first failed attempt, a negative limit makes no pass. Takes ownership
// of image. attempts, when given, receives the number of attempts made.
inline int runCountedDecodeLoop(PixelImage* image, unsigned char* output, int32_t* outputLength,
                                int32_t attemptLimit, uint32_t* attempts = nullptr) {
    detail::AttemptClock clock;
    const ExactLoopHooks hooks{detail::countedSearch, detail::decodeCandidate, &clock};
    const int result = runDecodeLoopWith(ImagePtr(image), output, outputLength, attemptLimit,
                                         SearchClock{detail::attemptsSoFar, &clock}, hooks);
    if (attempts != nullptr) *attempts = clock.attempts;
    return result;
}

}  // namespace ecc200::fuzz
