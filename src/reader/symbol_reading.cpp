#include "reader/symbol_reading.h"

#include <algorithm>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "ecc200.h"
#include "locate/region_search.h"
#include "locate/scan_context.h"
#include "platform/platform.h"
#include "reader/reader_memory.h"
#include "reader/seed_search.h"

namespace ecc200 {
namespace {

// Milliseconds since start, the tick difference read as a signed number so
// that the counter may wrap during a call.
int64_t elapsedSince(uint32_t start) {
    const uint32_t diff = tickCount() - start;
    return diff <= static_cast<uint32_t>(INT32_MAX) ? static_cast<int64_t>(diff)
                                                    : static_cast<int64_t>(diff) - (int64_t{1} << 32);
}

bool messageUsable(const DecodedMessage& message) {
    return message.outputIdx >= 0 && message.outputIdx <= message.outputSize &&
           (message.outputIdx == 0 || message.output != nullptr);
}

// The size family (ECC200_SIZES_*) of a size index.
uint32_t sizeFamilyOf(int32_t sizeIdx) {
    if (sizeIdx < 24) return ECC200_SIZES_SQUARE;
    if (sizeIdx < kSymbolSizeCount) return ECC200_SIZES_RECTANGLE;
    return ECC200_SIZES_DMRE;
}

FoundSymbol foundFrom(const SymbolRegion& region, const DecodedMessage& message) {
    FoundSymbol s;
    s.outline = SymbolOutline{{region.bottomLeft, region.bottomRight, region.topRight, region.topLeft}};
    s.sizeIdx = region.sizeIdx;
    s.rows = region.symbolRows;
    s.cols = region.symbolCols;
    double side = vec2Length(Vec2{region.bottomRight.x - region.bottomLeft.x,
                                  region.bottomRight.y - region.bottomLeft.y}) / std::max(1, s.cols);
    side = std::min(side, vec2Length(Vec2{region.topLeft.x - region.bottomLeft.x,
                                          region.topLeft.y - region.bottomLeft.y}) /
                              std::max(1, s.rows));
    s.moduleSize = side;
    readerAllocationPoint();
    s.data.assign(message.output, message.output + message.outputIdx);
    return s;
}

// The outlines a search passes over: symbols found and symbols set aside
// (of a size family the caller did not ask for).
struct KnownOutlines {
    std::vector<FoundSymbol> found;
    std::vector<FoundSymbol> setAside;

    bool covers(const Vec2& p) const {
        for (const auto* list : {&found, &setAside})
            for (const FoundSymbol& s : *list)
                if (outlineContains(s.outline, p, s.moduleSize)) return true;
        return false;
    }
    bool overlaps(const SymbolOutline& outline) const {
        for (const auto* list : {&found, &setAside})
            for (const FoundSymbol& s : *list)
                if (outlinesOverlap(s.outline, outline)) return true;
        return false;
    }
};

bool seedOnKnownSymbol(int32_t x, int32_t y, void* user) {
    const KnownOutlines& known = *static_cast<const KnownOutlines*>(user);
    return known.covers(Vec2{static_cast<double>(x), static_cast<double>(y)});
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
                readerAllocationPoint();
                outcome.symbols.push_back(foundFrom(region, *message));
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

bool enough(const std::vector<FoundSymbol>& found, const ReadSettings& settings) {
    return settings.maxSymbols > 0 && static_cast<int>(found.size()) >= settings.maxSymbols;
}

// The exact search continued past every symbol: seeds on a known symbol are
// passed over, a symbol overlapping a known one is dropped. True when the
// time limit ended it.
bool searchEverySymbol(PixelImage& source, const ReadSettings& settings, const TimeBudget& budget,
                       KnownOutlines& known) {
    ScanContext context = scanContextInit(source);
    const SeedSearchHooks hooks{seedOnKnownSymbol, nullptr, &known};
    const int threads = effectiveThreads(settings);
    bool timedOut = false;
    try {
        while (!enough(known.found, settings)) {
            SeedSearchHit hit = searchNextDecoded(context, &budget, threads, hooks);
            if (hit.status != regionFound) {
                timedOut = hit.status == regionBudgetSpent;
                break;
            }
            FoundSymbol symbol;
            try {
                symbol = foundFrom(hit.region, *hit.message);
            } catch (...) {
                destroyMessage(hit.message);
                throw;
            }
            destroyMessage(hit.message);
            if (known.overlaps(symbol.outline)) continue;
            readerAllocationPoint();
            if ((sizeFamilyOf(symbol.sizeIdx) & settings.sizes) != 0)
                known.found.push_back(std::move(symbol));
            else
                known.setAside.push_back(std::move(symbol));
        }
    } catch (...) {
        scanContextClear(context);
        throw;
    }
    scanContextClear(context);
    return timedOut;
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
    for (size_t i : readingOrder(outlines)) ordered.push_back(std::move(symbols[i]));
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
    KnownOutlines known;
    const bool timedOut = searchEverySymbol(source, settings, budget, known);
    outcome.symbols = std::move(known.found);
    putInReadingOrder(outcome.symbols, source.height);
    outcome.status = !outcome.symbols.empty() ? ECC200_STATUS_DECODED
                     : timedOut              ? ECC200_STATUS_TIME_LIMIT
                                             : ECC200_STATUS_NO_SYMBOL;
    return outcome;
}

}  // namespace ecc200
