#include "reader/symbol_reading.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "ecc200.h"
#include "geometry/mat3.h"
#include "locate/region_search.h"
#include "locate/scan_context.h"
#include "locate/search_grid.h"
#include "platform/platform.h"
#include "reader/reader_memory.h"
#include "reader/seed_search.h"
#include "reader/strategy.h"
#include "reader/symbol_text.h"

namespace ecc200 {
namespace {

// Milliseconds since start, the tick difference read as a signed number so
// that the counter may wrap during a call.
int64_t elapsedSince(uint32_t start) {
    const uint32_t diff = tickCount() - start;
    return diff <= static_cast<uint32_t>(INT32_MAX) ? static_cast<int64_t>(diff)
                                                    : static_cast<int64_t>(diff) - (int64_t{1} << 32);
}

bool budgetSpent(const TimeBudget& budget) {
    return tickCount() - budget.startTick > static_cast<uint32_t>(budget.limitMs);
}

bool messageUsable(const DecodedMessage& message) {
    return message.outputIdx >= 0 && message.outputIdx <= message.outputSize &&
           (message.outputIdx == 0 || message.output != nullptr);
}

double distance(const Vec2& a, const Vec2& b) { return vec2Length(Vec2{b.x - a.x, b.y - a.y}); }

// The region's outline in source coordinates (through toSource, when given)
// with its size; the data are left to the caller.
FoundSymbol placedSymbol(const SymbolRegion& region, const DerivedPicture* derived, const PixelImage& source) {
    FoundSymbol s;
    s.outline = SymbolOutline{{region.bottomLeft, region.bottomRight, region.topRight, region.topLeft}};
    if (derived != nullptr) {
        for (Vec2& c : s.outline.corners) c = derivedPointToSource(*derived, source, c);
        s.mirrored = derived->mirrored;
    }
    s.sizeIdx = region.sizeIdx;
    s.rows = region.symbolRows;
    s.cols = region.symbolCols;
    const Vec2* c = s.outline.corners;
    s.moduleSize = std::min(distance(c[0], c[1]) / std::max(1, s.cols), distance(c[0], c[3]) / std::max(1, s.rows));
    return s;
}

// The plain data bytes, as the decode exports give them.
void takePlainData(FoundSymbol& s, const DecodedMessage& message) {
    readerAllocationPoint();
    s.content.data.assign(message.output, message.output + message.outputIdx);
    s.errorsCorrected = message.correctedCount;
    s.hasText = symbolText(s.content, s.text);
}

// The transmitted data and its content flags; the plain bytes should the
// content decoder refuse what the data decoder took.
void takeContent(FoundSymbol& s, const DecodedMessage& message) {
    readerAllocationPoint();
    const int dataWords = symbolAttribute(attrDataWords, s.sizeIdx);
    if (dataWords < 1 || dataWords > message.codeSize ||
        decodeSymbolContent(message.code, dataWords, s.content) != 1) {
        s.content = SymbolContent{};
        takePlainData(s, message);
        return;
    }
    s.hasContent = true;
    s.errorsCorrected = message.correctedCount;
    s.hasText = symbolText(s.content, s.text);
}

// The outlines a search passes over: the symbols found so far.
struct KnownSymbols {
    std::vector<FoundSymbol> found;

    bool covers(const Vec2& p) const {
        for (const FoundSymbol& s : found)
            if (outlineContains(s.outline, p, s.moduleSize)) return true;
        return false;
    }
    bool overlaps(const SymbolOutline& outline) const {
        for (const FoundSymbol& s : found)
            if (outlinesOverlap(s.outline, outline)) return true;
        return false;
    }
};

// The candidates of the exact pass that a strategy without a search of its
// own decodes (ExactPassCandidates): those the exact decoder did not read and
// the near misses, each kept only while a strategy that takes them is
// allowed. Their decoding waits until that pass is over, so that a picture
// the exact pass reads costs nothing more. Filled from the seed search's
// threads.
class ExactPassLeftovers {
public:
    explicit ExactPassLeftovers(const ReadSettings& settings) {
        int count = 0;
        const Strategy* strategies = strategyList(count);
        for (int i = 0; i < count; ++i) {
            const Strategy& s = strategies[i];
            if ((s.id & settings.strategies) == 0) continue;
            if (s.fromExactPass == ExactPassCandidates::undecoded) keepUndecoded_ = true;
            if (s.fromExactPass == ExactPassCandidates::nearMisses) keepNearMiss_ = true;
        }
    }
    ExactPassLeftovers(const ExactPassLeftovers&) = delete;
    ExactPassLeftovers& operator=(const ExactPassLeftovers&) = delete;

    bool keepsAny() const { return keepUndecoded_ || keepNearMiss_; }
    bool keepsNearMisses() const { return keepNearMiss_; }

    // A candidate that cannot be kept (out of memory) is dropped.
    void keep(const SymbolRegion& region, ExactPassCandidates kind) {
        if (kind == ExactPassCandidates::undecoded ? !keepUndecoded_ : !keepNearMiss_) return;
        std::vector<SymbolRegion>& list = kind == ExactPassCandidates::undecoded ? undecoded_ : nearMisses_;
        while (lock_.test_and_set(std::memory_order_acquire)) {
        }
        try {
            list.push_back(region);
        } catch (...) {
        }
        lock_.clear(std::memory_order_release);
    }

    // The undecoded candidates from the top of the picture down, then left to
    // right, so that the order does not depend on the threads' timing; a
    // candidate that a speculative thread and the search both attempted
    // appears once. The near misses as groups of those whose corners round to
    // the same pixels (the many seeds along one symbol's edges locate it again
    // and again), one of each, the groups of most seeds first. Called once the
    // search is over.
    std::vector<SymbolRegion>& sorted(ExactPassCandidates kind) {
        auto key = [](const SymbolRegion& r, bool rounded) {
            auto at = [rounded](double v) { return rounded ? std::round(v) : v; };
            return std::make_tuple(-at(r.bottomLeft.y + r.topRight.y), at(r.bottomLeft.x + r.topRight.x),
                                   at(r.bottomLeft.x), at(r.bottomLeft.y), at(r.bottomRight.x), at(r.bottomRight.y),
                                   at(r.topRight.x), at(r.topRight.y), at(r.topLeft.x), at(r.topLeft.y),
                                   rounded ? 0 : r.sizeIdx);
        };
        auto inOrder = [&](std::vector<SymbolRegion>& list, bool rounded) {
            std::sort(list.begin(), list.end(), [&](const SymbolRegion& a, const SymbolRegion& b) {
                return std::make_pair(key(a, rounded), key(a, false)) < std::make_pair(key(b, rounded), key(b, false));
            });
        };
        if (kind == ExactPassCandidates::undecoded) {
            inOrder(undecoded_, false);
            undecoded_.erase(std::unique(undecoded_.begin(), undecoded_.end(),
                                         [&](const SymbolRegion& a, const SymbolRegion& b) {
                                             return key(a, false) == key(b, false);
                                         }),
                             undecoded_.end());
            return undecoded_;
        }
        inOrder(nearMisses_, true);
        std::vector<SeedGroup> groups;
        for (size_t i = 0; i < nearMisses_.size(); ++i) {
            if (i == 0 || key(nearMisses_[i], true) != key(nearMisses_[i - 1], true))
                groups.push_back(SeedGroup{i, 0});
            ++groups.back().seeds;
        }
        std::sort(groups.begin(), groups.end(), [](const SeedGroup& a, const SeedGroup& b) {
            return a.seeds != b.seeds ? a.seeds > b.seeds : a.first < b.first;
        });
        std::vector<SymbolRegion> ordered;
        ordered.reserve(groups.size());
        for (const SeedGroup& g : groups) ordered.push_back(nearMisses_[g.first]);
        nearMisses_.swap(ordered);
        return nearMisses_;
    }

private:
    // Near misses whose corners round alike: the first of them in the sorted
    // list, and how many seeds gave them. A type of this file, so that the
    // standard containers made for it stay out of the shared library's symbols.
    struct SeedGroup {
        size_t first;
        size_t seeds;
    };

    bool keepUndecoded_ = false;
    bool keepNearMiss_ = false;
    std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
    std::vector<SymbolRegion> undecoded_;
    std::vector<SymbolRegion> nearMisses_;
};

// One search over one picture: the source, or a strategy's derived picture.
struct PictureSearch {
    const KnownSymbols* known;
    const PixelImage* source;
    const DerivedPicture* derived;  // null: the source itself
    const StrategyTuning* tuning;   // null: the exact search's decoder
    ExactPassLeftovers* leftovers;  // the exact pass only: where its leftover candidates go; may be null
    int32_t gridStepLimit;          // the finest step of the search grid
};

bool seedOnKnownSymbol(int32_t x, int32_t y, void* user) {
    const PictureSearch& search = *static_cast<const PictureSearch*>(user);
    Vec2 p{static_cast<double>(x), static_cast<double>(y)};
    if (search.derived != nullptr) p = derivedPointToSource(*search.derived, *search.source, p);
    return search.known->covers(p);
}

DecodedMessage* decodeTuned(const PixelImage& image, const SymbolRegion& region, void* user) {
    const PictureSearch& search = *static_cast<const PictureSearch*>(user);
    return decodeWithTuning(image, region, *search.tuning);
}

// The exact decoder, keeping the candidates it does not read.
DecodedMessage* decodeKeepingFailed(const PixelImage& image, const SymbolRegion& region, void* user) {
    const PictureSearch& search = *static_cast<const PictureSearch*>(user);
    DecodedMessage* message = decodeRegion(image, region, -1);
    if (message == nullptr) search.leftovers->keep(region, ExactPassCandidates::undecoded);
    return message;
}

// A near miss with its corners where its transforms put them (a rejected
// calibration may have left others in the record).
void keepNearMiss(const SymbolRegion& region, void* user) {
    SymbolRegion kept = region;
    if (!mat3ApplyPoint(kept.bottomLeft, Vec2{0, 0}, region.fit2raw) ||
        !mat3ApplyPoint(kept.bottomRight, Vec2{1, 0}, region.fit2raw) ||
        !mat3ApplyPoint(kept.topRight, Vec2{1, 1}, region.fit2raw) ||
        !mat3ApplyPoint(kept.topLeft, Vec2{0, 1}, region.fit2raw))
        return;
    static_cast<const PictureSearch*>(user)->leftovers->keep(kept, ExactPassCandidates::nearMisses);
}

// The exports' loop, exactly: every pass with the whole limit from its own
// start, the overall limit tested between passes, the first message wins.
ReadOutcome exactRead(PixelImage& source, int32_t limitMs) {
    ReadOutcome outcome;
    ScanContext context = scanContextInit(source);
    const uint32_t start = tickCount();
    bool timedOut = elapsedSince(start) > limitMs;
    while (!timedOut) {
        const TimeBudget budget{limitMs, tickCount()};
        const SymbolRegion region = findNextRegion(context, &budget);
        if (region.status != regionFound) {
            timedOut = region.status == regionBudgetSpent;
            break;
        }
        DecodedMessage* message = decodeRegion(source, region, -1);
        if (message != nullptr && messageUsable(*message)) {
            try {
                FoundSymbol s = placedSymbol(region, nullptr, source);
                takePlainData(s, *message);
                readerAllocationPoint();
                outcome.symbols.push_back(std::move(s));
            } catch (...) {
                destroyMessage(message);
                scanContextClear(context);
                throw;
            }
            destroyMessage(message);
            break;
        }
        destroyMessage(message);
        timedOut = elapsedSince(start) > limitMs;
    }
    scanContextClear(context);
    outcome.status = !outcome.symbols.empty() ? ECC200_STATUS_DECODED
                     : timedOut              ? ECC200_STATUS_TIME_LIMIT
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
    const bool keeping = search.tuning == nullptr && search.leftovers != nullptr;
    const SeedSearchHooks hooks{seedOnKnownSymbol,
                                search.tuning != nullptr ? decodeTuned
                                : keeping               ? decodeKeepingFailed
                                                        : nullptr,
                                const_cast<PictureSearch*>(&search),
                                keeping && search.leftovers->keepsNearMisses() ? keepNearMiss : nullptr};
    const int threads = effectiveThreads(settings);
    bool timedOut = false;
    try {
        while (!enough(known, settings)) {
            SeedSearchHit hit = searchNextDecoded(context, &budget, threads, hooks);
            if (hit.status != regionFound) {
                timedOut = hit.status == regionBudgetSpent;
                break;
            }
            FoundSymbol symbol = placedSymbol(hit.region, search.derived, *search.source);
            const bool duplicate = known.overlaps(symbol.outline);
            try {
                if (!duplicate) takeContent(symbol, *hit.message);
            } catch (...) {
                destroyMessage(hit.message);
                throw;
            }
            destroyMessage(hit.message);
            if (duplicate) continue;
            symbol.strategy = strategy;
            readerAllocationPoint();
            known.found.push_back(std::move(symbol));
        }
    } catch (...) {
        scanContextClear(context);
        throw;
    }
    scanContextClear(context);
    return timedOut;
}

// The strategies the settings allow, in list order, each on its picture,
// while time lasts and symbols are missing. True when the time limit ended it.
bool searchWithStrategies(PixelImage& source, const ReadSettings& settings, const TimeBudget& budget,
                          KnownSymbols& known) {
    int count = 0;
    const Strategy* strategies = strategyList(count);
    for (int i = 0; i < count && !enough(known, settings); ++i) {
        const Strategy& strategy = strategies[i];
        if ((strategy.id & settings.strategies) == 0 || strategy.fromExactPass != ExactPassCandidates::none)
            continue;
        if (budgetSpent(budget)) return true;
        DerivedPicture derived{};
        if (strategy.derive != nullptr) {
            readerAllocationPoint();
            if (!strategy.derive(source, derived)) continue;
        }
        PixelImage& picture = strategy.derive != nullptr ? *derived.image : source;
        const PictureSearch search{&known, &source, strategy.derive != nullptr ? &derived : nullptr,
                                   &strategy.tuning, nullptr, strategy.gridStepLimit};
        bool timedOut = false;
        try {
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

// The symbols that the strategies decoding the exact pass's leftover
// candidates add, in list order, while symbols are missing. True when the
// time limit ended it.
bool decodeLeftovers(ExactPassLeftovers& leftovers, const PixelImage& source, const ReadSettings& settings,
                     const TimeBudget& budget, KnownSymbols& known) {
    int count = 0;
    const Strategy* strategies = strategyList(count);
    for (int i = 0; i < count; ++i) {
        const Strategy& strategy = strategies[i];
        if ((strategy.id & settings.strategies) == 0 || strategy.fromExactPass == ExactPassCandidates::none)
            continue;
        int rank = 0;
        for (const SymbolRegion& candidate : leftovers.sorted(strategy.fromExactPass)) {
            if (enough(known, settings)) return false;
            if (budgetSpent(budget)) return true;
            if (known.overlaps(placedSymbol(candidate, nullptr, source).outline)) continue;
            SymbolRegion region = candidate;
            DecodedMessage* message = decodeExactPassCandidate(source, region, strategy, settings.sizes, rank++);
            if (message == nullptr) continue;
            // The outline it was read with may differ from the candidate's.
            FoundSymbol symbol = placedSymbol(region, nullptr, source);
            const bool duplicate = known.overlaps(symbol.outline);
            try {
                if (!duplicate) takeContent(symbol, *message);
            } catch (...) {
                destroyMessage(message);
                throw;
            }
            destroyMessage(message);
            if (duplicate) continue;
            symbol.strategy = strategy.id;
            readerAllocationPoint();
            known.found.push_back(std::move(symbol));
        }
    }
    return false;
}

void putInReadingOrder(std::vector<FoundSymbol>& symbols, int32_t height) {
    std::vector<SymbolOutline> outlines;
    outlines.reserve(symbols.size());
    for (const FoundSymbol& s : symbols) {
        SymbolOutline o = s.outline;
        for (Vec2& c : o.corners) c = topLeftOrigin(c, height);
        outlines.push_back(o);
    }
    std::vector<FoundSymbol> ordered;
    ordered.reserve(symbols.size());
    for (const SymbolOutline* o : readingOrder(outlines))
        ordered.push_back(std::move(symbols[static_cast<size_t>(o - outlines.data())]));
    symbols.swap(ordered);
}

}  // namespace

Vec2 topLeftOrigin(const Vec2& locatorPoint, int32_t pictureHeight) {
    return Vec2{locatorPoint.x + 0.5, static_cast<double>(pictureHeight) - 0.5 - locatorPoint.y};
}

ReadOutcome readSymbols(PixelImage& source, const ReadSettings& settings) {
    if (settings.exact) return exactRead(source, settings.timeLimitMs);
    ReadOutcome outcome;
    if (settings.timeLimitMs < 0) {
        outcome.status = ECC200_STATUS_TIME_LIMIT;
        return outcome;
    }
    const TimeBudget budget{settings.timeLimitMs, tickCount()};
    KnownSymbols known;
    ExactPassLeftovers leftovers(settings);
    const PictureSearch exact{&known, &source, nullptr, nullptr, leftovers.keepsAny() ? &leftovers : nullptr, 1};
    bool timedOut = searchPicture(source, exact, 0, settings, budget, known);
    if (!timedOut && !enough(known, settings) && leftovers.keepsAny())
        timedOut = decodeLeftovers(leftovers, source, settings, budget, known);
    if (!timedOut && !enough(known, settings)) timedOut = searchWithStrategies(source, settings, budget, known);
    outcome.symbols = std::move(known.found);
    putInReadingOrder(outcome.symbols, source.height);
    outcome.status = !outcome.symbols.empty() ? ECC200_STATUS_DECODED
                     : timedOut              ? ECC200_STATUS_TIME_LIMIT
                                             : ECC200_STATUS_NO_SYMBOL;
    return outcome;
}

}  // namespace ecc200
