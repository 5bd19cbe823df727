// The exports' decode loop, written once for the five exports' driver and
// the full reader's exact mode. Its results are pinned by the golden file
// (see src/README.md).
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"
#include "search/time_budget.h"

namespace ecc200 {

// The loop's collaborators, replaceable for tests and measurements: one
// search pass and the region decoder. The plain loop uses findNextRegion and
// decodeRegion.
struct ExactLoopHooks {
    SymbolRegion (*search)(ScanContext& context, const TimeBudget& budget, void* user);
    // Answers a message that the loop then owns, or null.
    DecodedMessage* (*decode)(const PixelImage& image, const SymbolRegion& region, int fixLimit, void* user);
    void* user;
};

struct ExactLoopResult {
    MessagePtr message;   // the first usable message; null when none decoded
    SymbolRegion region;  // its candidate
    // The limit ended the loop: a pass spent its budget, or the overall limit
    // had passed when it was tested (before the first pass, and after each
    // candidate that did not decode).
    bool timedOut;
};

// The search over the whole picture, pass after pass, each with the whole
// limit from its own start on the clock; the overall limit, from the
// loop's start, is tested between passes; the first candidate whose message
// decodes ends it. The clock is read at the start, at each test and at each
// pass's start, and by the passes themselves. A negative limit makes no pass.
// report: whether a message that cannot be allocated is reported on standard
// error (the exports' diagnostic).
ExactLoopResult runExactDecodeLoop(PixelImage& image, int32_t limitMs, const SearchClock& clock,
                                   MessageAllocationReport report);

ExactLoopResult runExactDecodeLoopWith(PixelImage& image, int32_t limitMs, const SearchClock& clock,
                                       const ExactLoopHooks& hooks);

}  // namespace ecc200
