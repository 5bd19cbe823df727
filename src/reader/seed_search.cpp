#include "reader/seed_search.h"

#include <atomic>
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

SymbolRegion filteredAttempt(ScanContext& context, int32_t x, int32_t y, void* user) {
    const SeedSearchHooks& hooks = *static_cast<AttemptFilter*>(user)->hooks;
    if (hooks.skipSeed != nullptr && hooks.skipSeed(x, y, hooks.user)) {
        SymbolRegion skipped{};
        skipped.status = regionOutside;
        return skipped;
    }
    return tryRegionAt(context, x, y);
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

SeedSearchHit searchSequentially(ScanContext& context, const TimeBudget* budget,
                                 const SeedSearchHooks& hooks) {
    AttemptFilter filter{&hooks};
    const RegionSearchHooks searchHooks{filteredAttempt, systemTick, &filter};
    for (;;) {
        SeedSearchHit hit{};
        hit.region = findNextRegionWith(context, budget, searchHooks);
        hit.status = hit.region.status;
        if (hit.status != regionFound) return hit;
        DecodedMessage* message = decodeCandidate(*context.image, hit.region, hooks);
        if (message != nullptr) {
            hit.message = message;
            return hit;
        }
    }
}

// ---- The speculative search --------------------------------------------------
//
// The calling thread walks the grid to lay out a batch of seeds in search
// order; the workers attempt them (and decode the found candidates) in any
// order, and the calling thread then takes the first seed in order whose
// candidate decoded. An attempt depends only on the pixels and its seed, so
// the answer is the sequential one. Batches double from a small first one, so
// that a symbol met among the first seeds costs little more than the
// sequential search, and speculation past the answer stays below the work
// before it.

constexpr int kMaxThreads = 64;
constexpr int32_t kFirstBatchPerThread = 4;
constexpr int32_t kLargestBatch = 8192;
// Seeds claimed at once, as a share of a batch per thread: small enough to
// balance the load, large enough that claiming costs nothing.
constexpr int32_t kChunksPerThread = 8;

struct SeedSlot {
    int32_t x;
    int32_t y;
    bool skipped;
    bool done;                // attempted (and decoded when found)
    SearchGrid gridAfter;     // the grid standing right after this seed
    SymbolRegion region;
    DecodedMessage* message;  // a usable message of the found candidate
};

struct Batch {
    const ScanContext* context;
    const TimeBudget* budget;
    const SeedSearchHooks* hooks;
    SeedSlot* slots;
    int32_t count;
    int32_t chunk;
    std::atomic<int32_t> nextChunk;
    std::atomic<int32_t> firstHit;  // lowest seed index that decoded; count while none
    std::atomic<bool> budgetSpent;
};

bool budgetExpired(const TimeBudget& budget) {
    return tickCount() - budget.startTick > static_cast<uint32_t>(budget.limitMs);
}

void lowerFirstHit(std::atomic<int32_t>& firstHit, int32_t index) {
    int32_t seen = firstHit.load();
    while (index < seen && !firstHit.compare_exchange_weak(seen, index)) {
    }
}

// One seed, as the sequential search treats it. Answers whether the search
// must stop on the budget after it.
bool attemptSeed(Batch& batch, ScanContext& context, int32_t index) {
    SeedSlot& slot = batch.slots[index];
    slot.message = nullptr;
    if (slot.skipped) {
        slot.region = SymbolRegion{};
        slot.region.status = regionOutside;
    } else {
        slot.region = tryRegionAt(context, slot.x, slot.y);
    }
    slot.done = true;
    if (slot.region.status == regionFound) {
        slot.message = decodeCandidate(*context.image, slot.region, *batch.hooks);
        if (slot.message != nullptr) lowerFirstHit(batch.firstHit, index);
        // A found candidate is not a failed attempt: no budget test, as in
        // the sequential search.
        return false;
    }
    return batch.budget != nullptr && budgetExpired(*batch.budget);
}

void batchWorker(int, void* user) {
    Batch& batch = *static_cast<Batch*>(user);
    // The grid of this copy is never used: tryRegionAt reads the picture and
    // the two thresholds only.
    ScanContext context = *batch.context;
    for (;;) {
        if (batch.budgetSpent.load()) return;
        const int32_t first = batch.nextChunk.fetch_add(1) * batch.chunk;
        if (first >= batch.count) return;
        const int32_t end = first + batch.chunk < batch.count ? first + batch.chunk : batch.count;
        for (int32_t i = first; i < end; ++i) {
            // Seeds after a decoded one cannot be the answer.
            if (i > batch.firstHit.load()) return;
            // The first seed of a claimed chunk always runs, so that a batch
            // makes progress even on a spent budget.
            if (i > first && batch.budgetSpent.load()) return;
            if (attemptSeed(batch, context, i)) batch.budgetSpent.store(true);
        }
    }
}

// Lays out up to capacity seeds from the grid, in order. Answers the count.
int32_t layOutSeeds(SearchGrid& grid, SeedSlot* slots, int32_t capacity, const SeedSearchHooks& hooks) {
    int32_t count = 0;
    GridPosition pos = searchGridCurrent(grid);
    while (count < capacity && pos.status != 2) {
        const GridPosition next = searchGridAdvance(grid);
        SeedSlot& slot = slots[count++];
        slot.x = pos.x;
        slot.y = pos.y;
        slot.skipped = hooks.skipSeed != nullptr && hooks.skipSeed(pos.x, pos.y, hooks.user);
        slot.done = false;
        slot.message = nullptr;
        slot.gridAfter = grid;
        pos = next;
    }
    return count;
}

void releaseMessages(SeedSlot* slots, int32_t count, int32_t keep) {
    for (int32_t i = 0; i < count; ++i) {
        if (i != keep && slots[i].done) destroyMessage(slots[i].message);
    }
}

SeedSearchHit searchSpeculatively(ScanContext& context, const TimeBudget* budget, int threads,
                                  const SeedSearchHooks& hooks) {
    SeedSearchHit hit{};
    if (searchGridCurrent(context.grid).status == 2) {
        hit.status = hit.region.status = regionGridExhausted;
        return hit;
    }
    SeedSlot* slots = new (std::nothrow) SeedSlot[kLargestBatch];
    if (slots == nullptr) return searchSequentially(context, budget, hooks);

    int32_t capacity = kFirstBatchPerThread * threads;
    for (;;) {
        if (capacity > kLargestBatch) capacity = kLargestBatch;
        const int32_t count = layOutSeeds(context.grid, slots, capacity, hooks);
        Batch batch{&context, budget, &hooks, slots, count, 1, {0}, {count}, {false}};
        const int32_t chunk = count / (threads * kChunksPerThread);
        batch.chunk = chunk > 1 ? chunk : 1;
        const int32_t chunks = (count + batch.chunk - 1) / batch.chunk;
        runWorkers(threads < chunks ? threads : chunks, batchWorker, &batch);

        // The attempted seeds form a prefix of the batch up to the answer,
        // except when the budget stopped the workers.
        int32_t done = 0;
        while (done < count && slots[done].done) ++done;
        const int32_t first = batch.firstHit.load();
        if (first < done) {
            hit.status = regionFound;
            hit.region = slots[first].region;
            hit.message = slots[first].message;
            context.grid = slots[first].gridAfter;
            releaseMessages(slots, count, first);
            break;
        }
        releaseMessages(slots, count, -1);
        if (batch.budgetSpent.load()) {
            // Stand after the last seed of the prefix, so that the next search
            // tries the others again.
            hit.region = slots[done - 1].region;
            hit.status = hit.region.status = regionBudgetSpent;
            context.grid = slots[done - 1].gridAfter;
            break;
        }
        if (searchGridCurrent(context.grid).status == 2) {
            // Like the sequential search: the last failed attempt's record,
            // or an empty one after a candidate that did not decode.
            const SymbolRegion& last = slots[count - 1].region;
            if (last.status != regionFound) hit.region = last;
            hit.status = hit.region.status = regionGridExhausted;
            break;
        }
        capacity *= 2;
    }
    delete[] slots;
    return hit;
}

}  // namespace

SeedSearchHit searchNextDecoded(ScanContext& context, const TimeBudget* budget, int threads,
                                const SeedSearchHooks& hooks) {
    if (threads <= 1) return searchSequentially(context, budget, hooks);
    return searchSpeculatively(context, budget, threads < kMaxThreads ? threads : kMaxThreads, hooks);
}

}  // namespace ecc200
