#include "reader/candidate_decoding.h"

#include <utility>

#include "decode/region_decoder.h"
#include "platform/platform.h"
#include "reader/candidate_crops.h"
#include "reader/reader_memory.h"
#include "reader/strategy.h"

namespace ecc200 {
namespace {

bool budgetSpent(const TimeBudget& budget) {
    return tickCount() - budget.startTick > static_cast<uint32_t>(budget.limitMs);
}

// Takes a decoded message into known, destroying it; false when no more
// symbols are wanted.
bool take(const SymbolRegion& region, DecodedMessage* message, const PixelImage& source, uint32_t strategy,
          KnownSymbols& known) {
    FoundSymbol symbol = placedSymbol(region, nullptr, source);
    try {
        if (!known.overlaps(symbol.outline)) takeContent(symbol, *message);
    } catch (...) {
        destroyMessage(message);
        throw;
    }
    destroyMessage(message);
    symbol.strategy = strategy;
    known.add(std::move(symbol));
    return true;
}

struct OutlineSink {
    const PixelImage* source;
    uint32_t strategy;
    KnownSymbols* known;
    int maxSymbols;

    static bool overlapsKnown(const SymbolRegion& region, void* user) {
        const SymbolOutline outline{{region.bottomLeft, region.bottomRight, region.topRight, region.topLeft}};
        return static_cast<OutlineSink*>(user)->known->overlaps(outline);
    }
    static bool takeOne(const SymbolRegion& region, DecodedMessage* message, void* user) {
        OutlineSink& sink = *static_cast<OutlineSink*>(user);
        take(region, message, *sink.source, sink.strategy, *sink.known);
        return !sink.known->enough(sink.maxSymbols);
    }
};

}  // namespace

bool decodeCandidatesInPlace(const std::vector<SparseCandidate>& candidates, PixelImage& source,
                             const ReadSettings& settings, uint32_t strategyBits, const TimeBudget& budget,
                             KnownSymbols& known) {
    if (candidates.empty()) return false;
    const std::vector<size_t> order = orderedCandidates(candidates);
    int count = 0;
    const Strategy* strategies = strategyList(count);
    for (int k = 0; k < count; ++k) {
        const Strategy& strategy = strategies[k];
        if ((strategy.id & strategyBits) == 0) continue;
        if (known.enough(settings.maxSymbols)) return false;
        if (budgetSpent(budget)) return true;
        if (strategy.roughOutlines != nullptr) {
            const int64_t pixels = static_cast<int64_t>(source.width) * source.height;
            if (pixels > strategy.maxRoughSourcePixels) continue;
            readerAllocationPoint();
            std::vector<SymbolRegion> outlines;
            for (size_t i : order)
                if (candidates[i].stage >= placeOutline) outlines.push_back(candidates[i].region);
            OutlineSink sink{&source, strategy.id, &known, settings.maxSymbols};
            if (strategy.roughOutlines(source, outlines.data(), outlines.size(), settings.sizes, budget,
                                       CandidateSink{OutlineSink::overlapsKnown, OutlineSink::takeOne, &sink}))
                return true;
            continue;
        }
        int rank = 0;
        for (size_t i : order) {
            const SparseCandidate& c = candidates[i];
            if (known.enough(settings.maxSymbols)) return false;
            if (budgetSpent(budget)) return true;
            if (known.overlaps(c.outline)) continue;
            if (strategy.duringExactPass && c.stage == placeCandidate) {
                DecodedMessage* message = decodeBeyondExact(source, c.region, strategy.tuning);
                if (message != nullptr) take(c.region, message, source, strategy.id, known);
            } else if (strategy.fromNearMisses && c.stage >= placeSecondSide && c.stage <= placeOutline) {
                SymbolRegion region = c.region;
                DecodedMessage* message = decodeNearMiss(source, region, settings.sizes, rank++);
                if (message != nullptr) take(region, message, source, strategy.id, known);
            }
        }
    }
    return false;
}

}  // namespace ecc200
