// The exports' loop.
// Pinned: its results are fixed by bench/golden/exact.txt (src/README.md);
// check any change with ctest --preset default -L golden.
#include "search/exact_decode_loop.h"

#include <utility>

#include "decode/region_decoder.h"
#include "search/region_search.h"

namespace ecc200 {

namespace {

SymbolRegion searchPass(ScanContext& context, const TimeBudget& budget, void*) {
    return findNextRegion(context, &budget);
}

DecodedMessage* decodeSilently(const PixelImage& image, const SymbolRegion& region, int fixLimit, void*) {
    return decodeRegion(image, region, fixLimit, MessageAllocationReport::silent);
}

DecodedMessage* decodeReporting(const PixelImage& image, const SymbolRegion& region, int fixLimit, void*) {
    return decodeRegion(image, region, fixLimit, MessageAllocationReport::onStandardError);
}

// Milliseconds since start, the tick difference taken modulo 2^32 and read
// as a signed number, so that the counter may wrap during a call.
int32_t elapsedSince(uint32_t start, uint32_t now) {
    const uint32_t diff = now - start;
    return diff <= static_cast<uint32_t>(INT32_MAX)
               ? static_cast<int32_t>(diff)
               : static_cast<int32_t>(static_cast<int64_t>(diff) - (int64_t{1} << 32));
}

// Clears the context however the loop ends.
struct ContextScope {
    ScanContext context;
    ~ContextScope() { scanContextClear(context); }
};

}  // namespace

ExactLoopResult runExactDecodeLoopWith(PixelImage& image, int32_t limitMs, const SearchClock& clock,
                                       const ExactLoopHooks& hooks) {
    ExactLoopResult result{};
    ContextScope scope{scanContextInit(image)};
    const uint32_t start = clock.now();
    bool withinLimit = elapsedSince(start, clock.now()) <= limitMs;
    while (withinLimit) {
        // Every pass gets the whole limit from its own start.
        const TimeBudget budget = TimeBudget::startingNow(clock, limitMs);
        const SymbolRegion region = hooks.search(scope.context, budget, hooks.user);
        if (region.status != regionFound) {
            result.timedOut = region.status == regionBudgetSpent;
            return result;
        }
        MessagePtr message(hooks.decode(image, region, -1, hooks.user));
        if (message != nullptr && messageUsable(*message)) {
            result.message = std::move(message);
            result.region = region;
            return result;
        }
        message.reset();
        withinLimit = elapsedSince(start, clock.now()) <= limitMs;
    }
    result.timedOut = true;
    return result;
}

ExactLoopResult runExactDecodeLoop(PixelImage& image, int32_t limitMs, const SearchClock& clock,
                                   MessageAllocationReport report) {
    const ExactLoopHooks hooks{searchPass,
                               report == MessageAllocationReport::onStandardError ? decodeReporting : decodeSilently,
                               nullptr};
    return runExactDecodeLoopWith(image, limitMs, clock, hooks);
}

}  // namespace ecc200
