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
    // Told the outcome of every attempt at a seed that was not passed over;
    // a region that a later stage rejected carries the transforms of its
    // last outline that passed. May be null.
    void (*noteAttempt)(int32_t x, int32_t y, const SymbolRegion& region, void* user) = nullptr;
    // Told each found candidate whose message did not decode (or was not
    // usable), right after its attempt was told. May be null.
    void (*noteUndecoded)(const SymbolRegion& region, void* user) = nullptr;
    // When not null, counts the attempts at seeds that were not passed over.
    int64_t* attempts = nullptr;
    // Both note hooks are called on the calling thread only, in grid order,
    // once for each attempt the sequential search makes: on any number of
    // threads they are told the same attempts in the same order, never those
    // of seeds beyond the answer (when the budget is spent, those of the
    // attempted prefix). The count of attempts is kept the same way.
};

struct SeedSearchHit {
    int32_t status;           // regionFound, regionBudgetSpent or regionGridExhausted
    SymbolRegion region;      // the candidate that decoded (status regionFound)
    DecodedMessage* message;  // its message, the caller's to destroy; null otherwise
};

// How a search on several threads shares its seeds. The calling thread first
// searches alone, exactly as the sequential search, until soloMs milliseconds
// have passed (0: not at all), so that a symbol met early costs what it costs
// on one thread. Then batches of firstBatch seeds, doubling up to
// largestBatch, are shared by all threads. Any values give the same answers
// (within the budget); they change only the speed.
struct SeedBatching {
    int32_t soloMs = 2;
    int32_t firstBatch = 4096;
    int32_t largestBatch = 65536;
};

// Continues the context's grid and answers the first candidate in grid order
// whose message decodes, passing over candidates that do not decode exactly
// as the decode loop does. The grid then stands after that seed. The budget
// (none: no limit) is consulted after failed attempts, as findNextRegion does.
//
// threads <= 1 runs the sequential search. With more (at most 64 are used),
// seeds are attempted speculatively on that many threads, which share the
// picture and its edge cache; the answer and the grid's place after
// it are those of the sequential search. skipSeed and decode may then also
// be called for seeds beyond the answer: skipSeed on the calling thread in
// grid order, decode on any thread; the note hooks are not (see above). The budget is consulted by the threads
// after their failed attempts; when it is spent, the grid stands after the
// last seed of the attempted prefix, so that no seed is lost. An exception
// from a hook ends the search and reaches the caller once every thread has
// stopped; the grid's place is then unspecified.
SeedSearchHit searchNextDecoded(ScanContext& context, const TimeBudget* budget, int threads,
                                const SeedSearchHooks& hooks, const SeedBatching& batching = SeedBatching{});

}  // namespace ecc200
