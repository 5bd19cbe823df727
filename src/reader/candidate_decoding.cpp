#include "reader/candidate_decoding.h"

#include <utility>

#include "decode/region_decoder.h"
#include "reader/candidate_crops.h"
#include "reader/reader_memory.h"
#include "reader/strategy.h"

namespace ecc200 {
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
        if (budget.spent()) return true;
        if (strategy.roughOutlines != nullptr) {
            const int64_t pixels = static_cast<int64_t>(source.width) * source.height;
            if (pixels > strategy.maxRoughSourcePixels) continue;
            readerAllocationPoint();
            std::vector<SymbolRegion> outlines;
            for (size_t i : order)
                if (candidates[i].stage >= placeOutline) outlines.push_back(candidates[i].region);
            KnownSymbolsSink sink{&source, strategy.id, &known, settings.maxSymbols};
            if (strategy.roughOutlines(source, outlines.data(), outlines.size(), settings.sizes, budget,
                                       sink.callbacks()))
                return true;
            continue;
        }
        int rank = 0;
        for (size_t i : order) {
            const SparseCandidate& c = candidates[i];
            if (known.enough(settings.maxSymbols)) return false;
            if (budget.spent()) return true;
            if (known.overlaps(c.outline)) continue;
            if (strategy.duringExactPass && c.stage == placeCandidate) {
                DecodedMessage* message = decodeBeyondExact(source, c.region, strategy.tuning);
                if (message != nullptr) addDecoded(known, placedSymbol(c.region, nullptr, source), message, strategy.id);
            } else if (strategy.fromNearMisses && c.stage >= placeSecondSide && c.stage <= placeOutline) {
                SymbolRegion region = c.region;
                DecodedMessage* message =
                    decodeNearMiss(source, region, settings.sizes, rank++, kSparseMinModulePixels);
                if (message != nullptr) addDecoded(known, placedSymbol(region, nullptr, source), message, strategy.id);
            }
        }
    }
    return false;
}

}  // namespace ecc200
