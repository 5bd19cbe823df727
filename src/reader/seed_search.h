// The exact search as a stream of decoded symbols: the first candidate in
// grid order that decodes, then, called again, the next one after it.
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

struct SeedSearchHooks {
    // True for a seed to pass over (for example inside a symbol already
    // found); such a seed counts as an attempt outside the picture. May be null.
    bool (*skipSeed)(int32_t x, int32_t y, void* user);
    // Decodes a found candidate, or answers null. Null: decodeRegion without a
    // correction limit. Called from several threads at once when threads > 1.
    DecodedMessage* (*decode)(const PixelImage& image, const SymbolRegion& region, void* user);
    void* user;
};

struct SeedSearchHit {
    int32_t status;           // regionFound, regionBudgetSpent or regionGridExhausted
    SymbolRegion region;      // the candidate that decoded (status regionFound)
    DecodedMessage* message;  // its message, the caller's to destroy; null otherwise
};

// Continues the context's grid and answers the first candidate in grid order
// whose message decodes, passing over candidates that do not decode exactly
// as the decode loop does. The grid then stands after that seed. The budget
// (none: no limit) is consulted after failed attempts, as findNextRegion does.
SeedSearchHit searchNextDecoded(ScanContext& context, const TimeBudget* budget, int threads,
                                const SeedSearchHooks& hooks);

}  // namespace ecc200
