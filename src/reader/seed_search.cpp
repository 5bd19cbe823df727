#include "reader/seed_search.h"

#include <atomic>
#include <exception>
#include <new>

#include "decode/region_decoder.h"
#include "locate/region_search.h"
#include "platform/platform.h"

namespace ecc200 {

namespace {

// ---- The sequential search -------------------------------------------------

struct AttemptFilter {
    const SeedSearchHooks* hooks;
};

// The attempt at (x, y), told to the noteAttempt hook.
SymbolRegion reportedAttempt(ScanContext& context, int32_t x, int32_t y, const SeedSearchHooks& hooks) {
    const SymbolRegion region = tryRegionAt(context, x, y);
    if (hooks.attempts != nullptr) ++*hooks.attempts;
    if (hooks.noteAttempt != nullptr) hooks.noteAttempt(x, y, region, hooks.user);
    return region;
}

SymbolRegion attemptUnlessSkipped(ScanContext& context, int32_t x, int32_t y, const SeedSearchHooks& hooks) {
    if (hooks.skipSeed != nullptr && hooks.skipSeed(x, y, hooks.user)) {
        SymbolRegion skipped{};
        skipped.status = regionOutside;
        return skipped;
    }
    return reportedAttempt(context, x, y, hooks);
}

SymbolRegion filteredAttempt(ScanContext& context, int32_t x, int32_t y, void* user) {
    return attemptUnlessSkipped(context, x, y, *static_cast<AttemptFilter*>(user)->hooks);
}

uint32_t systemTick(void*) { return tickCount(); }

// A message counts when its length lies within its own buffer.
bool messageUsable(const DecodedMessage& message) {
    return message.outputIdx >= 0 && message.outputIdx <= message.outputSize &&
           (message.outputIdx == 0 || message.output != nullptr);
}

// The candidate's message when it decodes to a usable one, else null.
DecodedMessage* decodeCandidate(const PixelImage& image, const SymbolRegion& region,
                                const SeedSearchHooks& hooks) {
    DecodedMessage* message = hooks.decode != nullptr ? hooks.decode(image, region, hooks.user)
                                                      : decodeRegion(image, region, -1);
    if (message != nullptr && !messageUsable(*message)) destroyMessage(message);
    return message;
}

// The candidate's message, or null; a candidate without one is told to the
// noteUndecoded hook.
DecodedMessage* decodeInOrder(const PixelImage& image, const SymbolRegion& region, const SeedSearchHooks& hooks) {
    DecodedMessage* message = decodeCandidate(image, region, hooks);
    if (message == nullptr && hooks.noteUndecoded != nullptr) hooks.noteUndecoded(region, hooks.user);
    return message;
}

SeedSearchHit searchSequentially(ScanContext& context, const TimeBudget* budget,
                                 const SeedSearchHooks& hooks) {
    AttemptFilter filter{&hooks};
    const RegionSearchHooks searchHooks{filteredAttempt, systemTick, &filter};
    for (;;) {
        SeedSearchHit hit{};
        hit.region = findNextRegionWith(context, budget, searchHooks);
        hit.status = hit.region.status;
        if (hit.status != regionFound) return hit;
        DecodedMessage* message = decodeInOrder(*context.image, hit.region, hooks);
        if (message != nullptr) {
            hit.message = message;
            return hit;
        }
    }
}

bool budgetExpired(const TimeBudget& budget, uint32_t now) {
    return now - budget.startTick > static_cast<uint32_t>(budget.limitMs);
}

// ---- The calling thread alone ------------------------------------------------
//
// The sequential search with one more reason to stop: once soloMs have
// passed, its next failed attempt hands the search over to the threads. The
// region search sees a budget that its tick declares spent for either reason.

struct SoloRun {
    const SeedSearchHooks* hooks;
    const TimeBudget* budget;  // the caller's; may be null
    uint32_t start;
    uint32_t soloMs;
    uint32_t failedAttempts;
    bool over;  // the time alone is up (and the caller's budget is not spent)
};

// Without a budget of the caller's, the clock is read after every so many
// failed attempts only: reading it costs as much as a cheap attempt.
constexpr uint32_t kSoloClockEvery = 32;

SymbolRegion soloAttempt(ScanContext& context, int32_t x, int32_t y, void* user) {
    return attemptUnlessSkipped(context, x, y, *static_cast<SoloRun*>(user)->hooks);
}

// 1 (spent, against a budget of 0 ms from tick 0) or 0 (not spent).
uint32_t soloTick(void* user) {
    SoloRun& run = *static_cast<SoloRun*>(user);
    if (run.budget == nullptr && ++run.failedAttempts % kSoloClockEvery != 0) return 0;
    const uint32_t now = tickCount();
    if (run.budget != nullptr && budgetExpired(*run.budget, now)) return 1;
    if (now - run.start >= run.soloMs) {
        run.over = true;
        return 1;
    }
    return 0;
}

// Answers true with the hit filled in when the search ended alone; false
// when the threads are to go on from the grid's place.
bool searchAlone(ScanContext& context, const TimeBudget* budget, const SeedSearchHooks& hooks, int32_t soloMs,
                 SeedSearchHit& hit) {
    SoloRun run{&hooks, budget, tickCount(), static_cast<uint32_t>(soloMs), 0, false};
    const TimeBudget soloBudget{0, 0};
    const RegionSearchHooks searchHooks{soloAttempt, soloTick, &run};
    for (;;) {
        hit = SeedSearchHit{};
        hit.region = findNextRegionWith(context, &soloBudget, searchHooks);
        hit.status = hit.region.status;
        if (hit.status == regionBudgetSpent && run.over) return false;
        if (hit.status != regionFound) return true;
        DecodedMessage* message = decodeInOrder(*context.image, hit.region, hooks);
        if (message != nullptr) {
            hit.message = message;
            return true;
        }
    }
}

// ---- The speculative search --------------------------------------------------
//
// The calling thread walks the grid to lay out a batch of seeds in search
// order; the workers claim the batch chunk by chunk, attempt the seeds of a
// chunk in order (and decode the found candidates), and the calling thread
// then takes the first seed in order whose candidate decoded. An attempt
// depends only on the pixels and its seed, so the answer is the sequential
// one. Batches grow, so that starting the threads costs little against the
// work.
//
// The workers tell the note hooks nothing. Their seeds beyond the answer are
// laid out again by the next call, and by then a seed may lie on the symbol
// just found and be passed over: told at once, such a seed would be told
// although the sequential search never attempts it, and one attempted again
// would be told twice. So the workers keep each attempt's region, and once
// the batch is over the calling thread tells the hooks of the seeds up to
// the answer (or up to the end of the attempted prefix), in grid order:
// the hooks are told exactly what the sequential search tells them, in the
// same order, whatever the threads' timing.

constexpr int kMaxThreads = 64;
constexpr int32_t kMaxBatch = 1 << 20;
// Chunks per thread and batch: enough that the threads finish a batch close
// together, few enough that claiming costs nothing.
constexpr int32_t kChunksPerThread = 16;
constexpr int32_t kSmallestChunk = 16;

struct Seed {
    int32_t x;
    int32_t y;
    bool skipped;
    bool done;        // attempted (and decoded when found)
    bool undecoded;   // found, and its message did not decode
};

// What the worker of one chunk found. Its seeds are attempted in order, up
// to the first that decodes.
struct ChunkResult {
    int32_t hit;              // batch index of the seed that decoded; -1 for none
    DecodedMessage* message;  // its message
    SymbolRegion hitRegion;
    SymbolRegion lastRegion;  // of the last seed attempted without decoding
};

struct Batch {
    const ScanContext* context;
    const TimeBudget* budget;
    const SeedSearchHooks* hooks;
    Seed* seeds;
    SymbolRegion* regions;  // each attempted seed's, for the note hooks; null when no hook wants them
    ChunkResult* chunks;
    int32_t count;
    int32_t chunkSize;
    std::atomic<int32_t> nextChunk;
    std::atomic<int32_t> firstHit;  // lowest seed index that decoded; count while none
    std::atomic<bool> budgetSpent;
    // A hook that threw stops every worker; the first exception is passed on
    // by the calling thread once all have stopped.
    std::atomic<bool> failed;
    std::atomic<bool> errorTaken;
    std::exception_ptr error;
};


void lowerFirstHit(std::atomic<int32_t>& firstHit, int32_t index) {
    int32_t seen = firstHit.load();
    while (index < seen && !firstHit.compare_exchange_weak(seen, index)) {
    }
}

SymbolRegion skippedSeedRegion() {
    SymbolRegion region{};
    region.status = regionOutside;
    return region;
}

// Attempts the seeds of one chunk in order, as the sequential search treats
// them, until one decodes, a seed after an earlier decoded one is reached, or
// the budget is spent. The first seed of a claimed chunk always runs, so that
// a batch makes progress even on a spent budget.
void attemptChunk(Batch& batch, ScanContext& context, int32_t chunk) {
    const int32_t first = chunk * batch.chunkSize;
    const int32_t end = first + batch.chunkSize < batch.count ? first + batch.chunkSize : batch.count;
    ChunkResult& result = batch.chunks[chunk];
    int32_t quickSinceTick = 0;
    for (int32_t i = first;; ++i) {
        Seed& seed = batch.seeds[i];
        const SymbolRegion region =
            seed.skipped ? skippedSeedRegion() : tryRegionAt(context, seed.x, seed.y);
        if (batch.regions != nullptr) batch.regions[i] = region;
        seed.done = true;
        if (region.status == regionFound) {
            DecodedMessage* message = decodeCandidate(*context.image, region, *batch.hooks);
            seed.undecoded = message == nullptr;
            if (message != nullptr) {
                result.hit = i;
                result.message = message;
                result.hitRegion = region;
                lowerFirstHit(batch.firstHit, i);
                return;
            }
            // A found candidate is not a failed attempt: no budget test, as
            // in the sequential search.
        } else if (batch.budget != nullptr && budgetTestDue(region.status, quickSinceTick) &&
                   budgetExpired(*batch.budget, tickCount())) {
            batch.budgetSpent.store(true);
        }
        // Seeds after a decoded one cannot be the answer.
        if (i + 1 >= end || i + 1 > batch.firstHit.load() || batch.budgetSpent.load() || batch.failed.load()) {
            result.lastRegion = region;
            return;
        }
    }
}

void batchWorker(int, void* user) {
    Batch& batch = *static_cast<Batch*>(user);
    // The grid of this copy is never used: tryRegionAt reads the picture and
    // the two thresholds only.
    ScanContext context = *batch.context;
    const int32_t chunks = (batch.count + batch.chunkSize - 1) / batch.chunkSize;
    try {
        for (;;) {
            if (batch.budgetSpent.load() || batch.failed.load()) return;
            const int32_t chunk = batch.nextChunk.fetch_add(1);
            if (chunk >= chunks || chunk * batch.chunkSize > batch.firstHit.load()) return;
            attemptChunk(batch, context, chunk);
        }
    } catch (...) {
        if (!batch.errorTaken.exchange(true)) batch.error = std::current_exception();
        batch.failed.store(true);
    }
}

// Lays out up to capacity seeds from the grid, in order, asking the skip hook
// about each. Answers the count.
int32_t layOutSeeds(SearchGrid& grid, Seed* seeds, int32_t capacity, const SeedSearchHooks& hooks) {
    int32_t count = 0;
    GridPosition pos = searchGridCurrent(grid);
    while (count < capacity && pos.status != 2) {
        const GridPosition next = searchGridAdvance(grid);
        Seed& seed = seeds[count++];
        seed.x = pos.x;
        seed.y = pos.y;
        seed.skipped = hooks.skipSeed != nullptr && hooks.skipSeed(pos.x, pos.y, hooks.user);
        seed.done = false;
        seed.undecoded = false;
        pos = next;
    }
    return count;
}

// The grid standing right after the first `seeds` seeds laid out from start.
SearchGrid gridAfterSeeds(SearchGrid grid, int32_t seeds) {
    for (int32_t i = 0; i < seeds; ++i) searchGridAdvance(grid);
    return grid;
}

int32_t clampBatch(int32_t seeds) { return seeds < 1 ? 1 : seeds > kMaxBatch ? kMaxBatch : seeds; }

bool notesWanted(const SeedSearchHooks& hooks) {
    return hooks.noteAttempt != nullptr || hooks.noteUndecoded != nullptr;
}

// The seeds, their regions (when the note hooks want them) and chunk results
// of a batch, grown with the batches.
struct BatchStorage {
    Seed* seeds = nullptr;
    SymbolRegion* regions = nullptr;
    ChunkResult* chunks = nullptr;
    int32_t seedCapacity = 0;
    int32_t regionCapacity = 0;
    int32_t chunkCapacity = 0;

    BatchStorage() = default;
    BatchStorage(const BatchStorage&) = delete;
    BatchStorage& operator=(const BatchStorage&) = delete;
    ~BatchStorage() {
        delete[] seeds;
        delete[] regions;
        delete[] chunks;
    }

    // False when memory runs out.
    bool reserve(int32_t seedCount, int32_t chunkCount, bool withRegions) {
        if (seedCount > seedCapacity) {
            delete[] seeds;
            seeds = new (std::nothrow) Seed[seedCount];
            seedCapacity = seeds != nullptr ? seedCount : 0;
        }
        if (withRegions && seedCount > regionCapacity) {
            delete[] regions;
            regions = new (std::nothrow) SymbolRegion[seedCount];
            regionCapacity = regions != nullptr ? seedCount : 0;
            if (regions == nullptr) return false;
        }
        if (chunkCount > chunkCapacity) {
            delete[] chunks;
            chunks = new (std::nothrow) ChunkResult[chunkCount];
            chunkCapacity = chunks != nullptr ? chunkCount : 0;
        }
        return seeds != nullptr && chunks != nullptr;
    }
};

enum class BatchEnd { goOn, decoded, budgetSpent, gridExhausted };

// Counts and tells the note hooks of the first `seeds` seeds of the batch,
// in order, as the sequential search tells them: the attempt, then a found
// candidate that did not decode.
void noteInOrder(const Batch& batch, int32_t seeds) {
    const SeedSearchHooks& hooks = *batch.hooks;
    if (hooks.attempts != nullptr) {
        for (int32_t i = 0; i < seeds; ++i) *hooks.attempts += batch.seeds[i].skipped ? 0 : 1;
    }
    if (batch.regions == nullptr) return;
    for (int32_t i = 0; i < seeds; ++i) {
        const Seed& seed = batch.seeds[i];
        if (seed.skipped) continue;
        if (hooks.noteAttempt != nullptr) hooks.noteAttempt(seed.x, seed.y, batch.regions[i], hooks.user);
        if (seed.undecoded && hooks.noteUndecoded != nullptr) hooks.noteUndecoded(batch.regions[i], hooks.user);
    }
}

// Lays out the next batch of up to capacity seeds, attempts them on the given
// number of workers, and answers how the search stands; for all but goOn the
// hit is filled in and the grid stands where the sequential search would.
BatchEnd runBatch(ScanContext& context, const TimeBudget* budget, const SeedSearchHooks& hooks,
                  BatchStorage& storage, int32_t capacity, int workers, SeedSearchHit& hit) {
    Seed* seeds = storage.seeds;
    SymbolRegion* regions = notesWanted(hooks) ? storage.regions : nullptr;
    ChunkResult* chunks = storage.chunks;
    const SearchGrid batchStart = context.grid;
    const int32_t count = layOutSeeds(context.grid, seeds, capacity, hooks);
    const int32_t chunkTarget = workers * kChunksPerThread;
    int32_t chunkSize = (count + chunkTarget - 1) / chunkTarget;
    if (chunkSize < kSmallestChunk) chunkSize = kSmallestChunk;
    const int32_t chunkCount = (count + chunkSize - 1) / chunkSize;
    for (int32_t c = 0; c < chunkCount; ++c) {
        chunks[c].hit = -1;
        chunks[c].message = nullptr;
        chunks[c].lastRegion = SymbolRegion{};
    }
    Batch batch{&context, budget, &hooks, seeds, regions, chunks, count, chunkSize, {0}, {count}, {false}, {false}, {false}, {}};
    runWorkers(workers < chunkCount ? workers : chunkCount, batchWorker, &batch);
    if (batch.error) {
        for (int32_t c = 0; c < chunkCount; ++c) destroyMessage(chunks[c].message);
        std::rethrow_exception(batch.error);
    }

    // The attempted seeds form a prefix of the batch up to the answer,
    // except when the budget stopped the workers.
    int32_t done = 0;
    while (done < count && seeds[done].done) ++done;
    const int32_t first = batch.firstHit.load();
    const int32_t keep = first < done ? first / chunkSize : -1;
    for (int32_t c = 0; c < chunkCount; ++c) {
        if (c != keep) destroyMessage(chunks[c].message);
    }
    // Without an answer every seed up to the end of the prefix was attempted
    // in order: the whole batch unless the budget stopped the workers.
    const int32_t told = keep >= 0 ? first + 1 : done;
    try {
        noteInOrder(batch, told);
    } catch (...) {
        if (keep >= 0) destroyMessage(chunks[keep].message);
        throw;
    }
    if (keep >= 0) {
        hit.status = regionFound;
        hit.region = chunks[keep].hitRegion;
        hit.message = chunks[keep].message;
        context.grid = gridAfterSeeds(batchStart, first + 1);
        return BatchEnd::decoded;
    }
    if (batch.budgetSpent.load()) {
        // Stand after the last seed of the prefix, so that the next search
        // tries the others again. That seed ended its chunk's attempts.
        hit.region = chunks[(done - 1) / chunkSize].lastRegion;
        hit.status = hit.region.status = regionBudgetSpent;
        context.grid = gridAfterSeeds(batchStart, done);
        return BatchEnd::budgetSpent;
    }
    if (searchGridCurrent(context.grid).status == 2) {
        // Like the sequential search: the last failed attempt's record, or
        // an empty one after a candidate that did not decode.
        const SymbolRegion& last = chunks[chunkCount - 1].lastRegion;
        if (last.status != regionFound) hit.region = last;
        hit.status = hit.region.status = regionGridExhausted;
        return BatchEnd::gridExhausted;
    }
    return BatchEnd::goOn;
}

SeedSearchHit searchSpeculatively(ScanContext& context, const TimeBudget* budget, int threads,
                                  const SeedSearchHooks& hooks, const SeedBatching& batching) {
    SeedSearchHit hit{};
    if (batching.soloMs > 0 && searchAlone(context, budget, hooks, batching.soloMs, hit)) return hit;
    if (searchGridCurrent(context.grid).status == 2) {
        hit = SeedSearchHit{};
        hit.status = hit.region.status = regionGridExhausted;
        return hit;
    }
    BatchStorage storage;
    const int32_t largest = clampBatch(batching.largestBatch);
    for (int32_t capacity = clampBatch(batching.firstBatch);;
         capacity = capacity < largest / 2 ? 2 * capacity : capacity > largest ? capacity : largest) {
        const int32_t chunkTarget = threads * kChunksPerThread;
        if (!storage.reserve(capacity, chunkTarget < capacity ? chunkTarget : capacity, notesWanted(hooks))) {
            // Out of memory: the grid still stands at the next seed.
            return searchSequentially(context, budget, hooks);
        }
        if (runBatch(context, budget, hooks, storage, capacity, threads, hit) != BatchEnd::goOn) return hit;
    }
}

}  // namespace

SeedSearchHit searchNextDecoded(ScanContext& context, const TimeBudget* budget, int threads,
                                const SeedSearchHooks& hooks, const SeedBatching& batching) {
    if (threads <= 1) return searchSequentially(context, budget, hooks);
    return searchSpeculatively(context, budget, threads < kMaxThreads ? threads : kMaxThreads, hooks,
                               batching);
}

}  // namespace ecc200
