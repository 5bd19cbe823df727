#include "reader/symbol_reading.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "ecc200.h"
#include "locate/scan_context.h"
#include "locate/search_grid.h"
#include "reader/exact_pass_candidates.h"
#include "reader/reader_clock.h"
#include "reader/reader_memory.h"
#include "reader/effort_reading.h"
#include "reader/found_symbols.h"
#include "reader/place_map.h"
#include "reader/strategy.h"
#include "reader/strategy_gate.h"
#include "reader/symbol_text.h"
#include "search/exact_decode_loop.h"
#include "search/seed_search.h"

namespace ecc200 {
namespace {

bool budgetSpent(const TimeBudget& budget) { return budget.spent(); }

// One search over one picture: the source, or a strategy's derived picture.
struct PictureSearch {
    const KnownSymbols* known;
    const PixelImage* source;
    const DerivedPicture* derived;  // null: the source itself
    const StrategyTuning* tuning;   // null: the exact search's decoder
    FailedCandidates* failed;       // the exact pass only: where its failed candidates go; may be null
    FailedCandidates* rough;        // the exact pass only: where its failed and unsized outlines go; may be null
    NearMisses* nearMisses;         // the exact pass only: where its near misses go; may be null
    int32_t gridStepLimit;          // the finest step of the search grid
    PlaceMap* places;      // the exact pass fills it; may be null
    const GateMap* gate;   // a strategy's seeds; null: every seed
    int64_t* seedsTried;   // counts the seeds attempted; may be null
};

// Seeds on a known symbol, and those the strategy's gate keeps out. Called on
// the searching thread only.
bool seedPassedOver(int32_t x, int32_t y, void* user) {
    const PictureSearch& search = *static_cast<const PictureSearch*>(user);
    Vec2 p{static_cast<double>(x), static_cast<double>(y)};
    if (search.derived != nullptr) p = derivedPointToSource(*search.derived, *search.source, p);
    if (search.gate != nullptr && !search.gate->lets(p)) return true;
    return search.known->covers(p);
}

// What the exact pass keeps of an attempt: how far it got at its seed, the
// outline when size detection refused it, and the near misses.
void noteExactAttempt(int32_t x, int32_t y, const SymbolRegion& region, void* user) {
    const PictureSearch& search = *static_cast<const PictureSearch*>(user);
    if (search.places != nullptr) search.places->note(x, y, placeStageOf(region.status));
    if (search.rough != nullptr && region.status == regionNoSize) search.rough->keep(region);
    if (search.nearMisses != nullptr && region.status >= regionNoRightEdge && region.status <= regionNoSize)
        search.nearMisses->keep(region);
}

DecodedMessage* decodeTuned(const PixelImage& image, const SymbolRegion& region, void* user) {
    const PictureSearch& search = *static_cast<const PictureSearch*>(user);
    return decodeWithTuning(image, region, *search.tuning);
}

// The exact pass keeps the candidates its decoder does not read.
void noteFailedCandidate(const SymbolRegion& region, void* user) {
    const PictureSearch& search = *static_cast<const PictureSearch*>(user);
    if (search.failed != nullptr) search.failed->keep(region);
    if (search.rough != nullptr) search.rough->keep(region);
}

// The exports' loop, exactly (search/exact_decode_loop.h), its symbol in the
// reader's record.
ReadOutcome exactRead(PixelImage& source, int32_t limitMs) {
    ReadOutcome outcome;
    const ExactLoopResult hit = runExactDecodeLoop(source, limitMs, readerClock(), MessageAllocationReport::silent);
    if (hit.message != nullptr) {
        FoundSymbol s = placedSymbol(hit.region, nullptr, source);
        takePlainData(s, *hit.message);
        readerAllocationPoint();
        outcome.symbols.push_back(std::move(s));
    }
    outcome.status = !outcome.symbols.empty() ? ECC200_STATUS_DECODED
                     : hit.timedOut          ? ECC200_STATUS_TIME_LIMIT
                                             : ECC200_STATUS_NO_SYMBOL;
    return outcome;
}

bool enough(const KnownSymbols& known, const ReadSettings& settings) {
    return settings.maxSymbols > 0 && static_cast<int>(known.found.size()) >= settings.maxSymbols;
}

// Every symbol of one picture: seeds on a known symbol are passed over, a
// symbol overlapping a known one is dropped. True when the time limit ended it.
bool searchPicture(PixelImage& picture, const PictureSearch& search, uint32_t strategy,
                   const ReadSettings& settings, const TimeBudget& budget, KnownSymbols& known) {
    ScanContext context = scanContextInit(picture);
    context.sizeFamilies = settings.sizes;
    if (search.tuning != nullptr) context.squareDevnCos = search.tuning->squareDevnCos;
    if (search.gridStepLimit > 1) context.grid = searchGridInit(picture, search.gridStepLimit);
    const SeedSearchHooks hooks{seedPassedOver,
                                search.tuning != nullptr ? decodeTuned : nullptr,
                                const_cast<PictureSearch*>(&search),
                                search.places != nullptr || search.rough != nullptr || search.nearMisses != nullptr
                                    ? noteExactAttempt
                                    : nullptr,
                                search.failed != nullptr || search.rough != nullptr ? noteFailedCandidate : nullptr,
                                search.seedsTried};
    const int threads = effectiveThreads(settings);
    bool timedOut = false;
    try {
        while (!enough(known, settings)) {
            SeedSearchHit hit = searchNextDecoded(context, budget, threads, hooks);
            if (hit.status != regionFound) {
                timedOut = hit.status == regionBudgetSpent;
                break;
            }
            addDecoded(known, placedSymbol(hit.region, search.derived, *search.source), hit.message, strategy);
        }
    } catch (...) {
        scanContextClear(context);
        throw;
    }
    scanContextClear(context);
    return timedOut;
}


// The strategies for modules of one or two pixels, in the order a small
// picture tries them: the pattern fit, which needs no search, then upscaling.
constexpr uint32_t kSmallModuleStrategies[] = {ECC200_STRATEGY_PATTERN_FIT, ECC200_STRATEGY_UPSCALE};

bool forSmallModules(const Strategy& strategy) {
    for (uint32_t id : kSmallModuleStrategies)
        if (strategy.id == id) return true;
    return false;
}

// The list's indices in the order settings asks for: the list's, or with
// smallModulesFirst those of kSmallModuleStrategies first, in its order, and
// the others in the list's.
std::vector<int> strategyOrder(const ReadSettings& settings, const Strategy* strategies, int count) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(count));
    if (settings.smallModulesFirst)
        for (uint32_t id : kSmallModuleStrategies)
            for (int i = 0; i < count; ++i)
                if (strategies[i].id == id) order.push_back(i);
    for (int i = 0; i < count; ++i)
        if (!settings.smallModulesFirst || !forSmallModules(strategies[i])) order.push_back(i);
    return order;
}

// The symbols that the strategy working on the exact pass's rough outlines
// (rough.strategy(), not null) adds. True when the time limit ended it.
bool fitRoughOutlines(PixelImage& source, const ReadSettings& settings, const TimeBudget& budget,
                      KnownSymbols& known, FailedCandidates& rough) {
    const Strategy& strategy = *rough.strategy();
    KnownSymbolsSink sink{&source, strategy.id, &known, settings.maxSymbols};
    std::vector<SymbolRegion>& outlines = rough.sorted();
    return strategy.roughOutlines(source, outlines.data(), outlines.size(), settings.sizes, budget,
                                  sink.callbacks());
}

// The strategies the settings allow, in the order strategyOrder gives, each
// on its picture, while time lasts and symbols are missing; the one on the
// rough outlines not again when roughDone. True when the time limit ended it.
bool searchWithStrategies(PixelImage& source, const ReadSettings& settings, const TimeBudget& budget,
                          const PlaceMap& places, KnownSymbols& known, FailedCandidates& rough, bool roughDone,
                          std::vector<StrategyRun>& runs) {
    int count = 0;
    const Strategy* strategies = strategyList(count);
    readerAllocationPoint();
    const std::vector<int> order = strategyOrder(settings, strategies, count);
    for (size_t k = 0; k < order.size() && !enough(known, settings); ++k) {
        const Strategy& strategy = strategies[order[k]];
        if ((strategy.id & settings.strategies) == 0 || strategy.duringExactPass || strategy.fromNearMisses)
            continue;
        if (budgetSpent(budget)) return true;
        if (strategy.roughOutlines != nullptr) {
            if (rough.strategy() != &strategy || roughDone) continue;
            if (fitRoughOutlines(source, settings, budget, known, rough)) return true;
            continue;
        }
        readerAllocationPoint();
        const GateMap gate(strategy.gate, places, source);
        if (!gate.opens()) continue;
        DerivedPicture derived{};
        if (strategy.derive != nullptr) {
            readerAllocationPoint();
            if (!strategy.derive(source, derived)) continue;
            // The derived picture has a cache of its own: the source's is
            // given back while it is searched, and fills again when asked.
            releaseEdgeCacheStorage(source);
        }
        PixelImage& picture = strategy.derive != nullptr ? *derived.image : source;
        bool timedOut = false;
        try {
            readerAllocationPoint();
            runs.push_back(StrategyRun{strategy.id, 0});
            const PictureSearch search{&known, &source, strategy.derive != nullptr ? &derived : nullptr,
                                       &strategy.tuning, nullptr, nullptr, nullptr, strategy.gridStepLimit,
                                       nullptr, &gate, &runs.back().seedsTried};
            timedOut = searchPicture(picture, search, strategy.id, settings, budget, known);
        } catch (...) {
            destroyPixelImage(derived.image);
            throw;
        }
        destroyPixelImage(derived.image);
        if (timedOut) return true;
    }
    return false;
}

// The strategy the settings allow that works on rough outlines, when the
// source is small enough for it; null otherwise.
const Strategy* strategyOnRoughOutlines(const ReadSettings& settings, const PixelImage& source) {
    int count = 0;
    const Strategy* strategies = strategyList(count);
    const int64_t pixels = static_cast<int64_t>(source.width) * source.height;
    for (int i = 0; i < count; ++i)
        if (strategies[i].roughOutlines != nullptr && (strategies[i].id & settings.strategies) != 0 &&
            pixels <= strategies[i].maxRoughSourcePixels)
            return &strategies[i];
    return nullptr;
}

// The first strategy the settings allow that runs inside the exact pass.
const Strategy* strategyDuringExactPass(const ReadSettings& settings) {
    int count = 0;
    const Strategy* strategies = strategyList(count);
    for (int i = 0; i < count; ++i)
        if (strategies[i].duringExactPass && (strategies[i].id & settings.strategies) != 0) return &strategies[i];
    return nullptr;
}

// The symbols that the strategy decoding the exact pass's failed candidates
// adds, while symbols are missing. True when the time limit ended it.
bool decodeFailedCandidates(FailedCandidates& failed, const PixelImage& source, const ReadSettings& settings,
                            const TimeBudget& budget, KnownSymbols& known) {
    for (const SymbolRegion& region : failed.sorted()) {
        if (enough(known, settings)) return false;
        if (budgetSpent(budget)) return true;
        FoundSymbol symbol = placedSymbol(region, nullptr, source);
        if (known.overlaps(symbol.outline)) continue;
        DecodedMessage* message = decodeBeyondExact(source, region, failed.strategy()->tuning);
        if (message != nullptr) addDecoded(known, std::move(symbol), message, failed.strategy()->id);
    }
    return false;
}

// The first strategy the settings allow that decodes the near misses.
const Strategy* strategyOnNearMisses(const ReadSettings& settings) {
    int count = 0;
    const Strategy* strategies = strategyList(count);
    for (int i = 0; i < count; ++i)
        if (strategies[i].fromNearMisses && (strategies[i].id & settings.strategies) != 0) return &strategies[i];
    return nullptr;
}

// The symbols that the strategy decoding the exact pass's near misses adds,
// while symbols are missing. True when the time limit ended it.
bool decodeNearMisses(NearMisses& nearMisses, const PixelImage& source, const ReadSettings& settings,
                      const TimeBudget& budget, KnownSymbols& known) {
    int rank = 0;
    for (const SymbolRegion& candidate : nearMisses.ordered()) {
        if (enough(known, settings)) return false;
        if (budgetSpent(budget)) return true;
        if (known.overlaps(placedSymbol(candidate, nullptr, source).outline)) continue;
        SymbolRegion region = candidate;
        DecodedMessage* message = decodeNearMiss(source, region, settings.sizes, rank++);
        if (message == nullptr) continue;
        // The outline it was read with may differ from the candidate's.
        addDecoded(known, placedSymbol(region, nullptr, source), message, nearMisses.strategy()->id);
    }
    return false;
}

}  // namespace

void finishOutcome(ReadOutcome& outcome, KnownSymbols& known, bool timedOut, int32_t pictureHeight) {
    outcome.symbols = std::move(known.found);
    putInReadingOrder(outcome.symbols, pictureHeight);
    outcome.status = !outcome.symbols.empty() ? ECC200_STATUS_DECODED
                     : timedOut              ? ECC200_STATUS_TIME_LIMIT
                                             : ECC200_STATUS_NO_SYMBOL;
}

ReadOutcome readSymbols(PixelImage& source, const ReadSettings& settings) {
    if (settings.exact) return exactRead(source, settings.timeLimitMs);
    if (settings.effort != ECC200_EFFORT_THOROUGH) return readWithEffort(source, settings);
    ReadOutcome outcome;
    if (settings.timeLimitMs < 0) {
        outcome.status = ECC200_STATUS_TIME_LIMIT;
        return outcome;
    }
    const TimeBudget budget = TimeBudget::startingNow(readerClock(), settings.timeLimitMs);
    KnownSymbols known;
    FailedCandidates failed(strategyDuringExactPass(settings));
    FailedCandidates rough(strategyOnRoughOutlines(settings, source));
    NearMisses nearMisses(strategyOnNearMisses(settings));
    readerAllocationPoint();
    PlaceMap places(source.width, source.height);
    const PictureSearch exact{&known,
                              &source,
                              nullptr,
                              nullptr,
                              failed.strategy() != nullptr ? &failed : nullptr,
                              rough.strategy() != nullptr ? &rough : nullptr,
                              nearMisses.strategy() != nullptr ? &nearMisses : nullptr,
                              1,
                              &places,
                              nullptr,
                              nullptr};
    bool timedOut = searchPicture(source, exact, 0, settings, budget, known);
    if (!timedOut && !enough(known, settings) && failed.strategy() != nullptr)
        timedOut = decodeFailedCandidates(failed, source, settings, budget, known);
    // A small picture's rough outlines are fitted before its near misses are
    // measured again: the fit reads modules of a pixel or two, the likeliest
    // symbols there, for less.
    const bool roughFirst = settings.smallModulesFirst && rough.strategy() != nullptr;
    if (!timedOut && !enough(known, settings) && roughFirst)
        timedOut = fitRoughOutlines(source, settings, budget, known, rough);
    if (!timedOut && !enough(known, settings) && nearMisses.strategy() != nullptr)
        timedOut = decodeNearMisses(nearMisses, source, settings, budget, known);
    // Neither list is read again: the strategies' pictures take their place.
    failed.release();
    nearMisses.release();
    if (!timedOut && !enough(known, settings))
        timedOut = searchWithStrategies(source, settings, budget, places, known, rough, roughFirst,
                                        outcome.strategyRuns);
    finishOutcome(outcome, known, timedOut, source.height);
    return outcome;
}

}  // namespace ecc200
