#include "reader/found_symbols.h"

#include <algorithm>
#include <utility>

#include "decode/symbol_size.h"
#include "reader/reader_memory.h"
#include "reader/symbol_text.h"

namespace ecc200 {
namespace {

double distance(const Vec2& a, const Vec2& b) { return vec2Length(Vec2{b.x - a.x, b.y - a.y}); }

}  // namespace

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
    s.moduleSize = outlineModuleSize(s.outline, s.rows, s.cols);
    return s;
}

double outlineModuleSize(const SymbolOutline& outline, int32_t rows, int32_t cols) {
    const Vec2* c = outline.corners;
    return std::min(distance(c[0], c[1]) / std::max(1, cols), distance(c[0], c[3]) / std::max(1, rows));
}

namespace {

void takeCodewords(FoundSymbol& s, const DecodedMessage& message) {
    if (message.code != nullptr && message.codeSize > 0)
        s.codewords.assign(message.code, message.code + message.codeSize);
}

}  // namespace

void takePlainData(FoundSymbol& s, const DecodedMessage& message) {
    readerAllocationPoint();
    takeCodewords(s, message);
    s.content.data.assign(message.output, message.output + message.outputIdx);
    s.errorsCorrected = message.correctedCount;
    s.hasText = symbolText(s.content, s.text, s.textEncoding);
}

void takeContent(FoundSymbol& s, const DecodedMessage& message) {
    readerAllocationPoint();
    const int dataWords = symbolAttribute(attrDataWords, s.sizeIdx);
    if (dataWords < 1 || dataWords > message.codeSize ||
        decodeSymbolContent(message.code, dataWords, s.content) != 1) {
        s.content = SymbolContent{};
        takePlainData(s, message);
        return;
    }
    takeCodewords(s, message);
    s.hasContent = true;
    s.errorsCorrected = message.correctedCount;
    s.hasText = symbolText(s.content, s.text, s.textEncoding);
}

bool KnownSymbols::covers(const Vec2& p) const {
    for (const FoundSymbol& s : found)
        if (outlineContains(s.outline, p, s.moduleSize)) return true;
    return false;
}

bool KnownSymbols::overlaps(const SymbolOutline& outline) const {
    for (const FoundSymbol& s : found)
        if (outlinesOverlap(s.outline, outline)) return true;
    return false;
}

bool KnownSymbols::add(FoundSymbol&& symbol) {
    if (overlaps(symbol.outline)) return false;
    readerAllocationPoint();
    found.push_back(std::move(symbol));
    return true;
}

bool addDecoded(KnownSymbols& known, FoundSymbol&& symbol, DecodedMessage* message, uint32_t strategy,
                const KnownSymbols* also) {
    const MessagePtr owned(message);
    if (known.overlaps(symbol.outline) || (also != nullptr && also->overlaps(symbol.outline))) return false;
    takeContent(symbol, *owned);
    symbol.strategy = strategy;
    return known.add(std::move(symbol));
}

namespace {

bool overlapsKnown(const SymbolRegion& region, void* user) {
    const SymbolOutline outline{{region.bottomLeft, region.bottomRight, region.topRight, region.topLeft}};
    return static_cast<KnownSymbolsSink*>(user)->known->overlaps(outline);
}

bool takeDecoded(const SymbolRegion& region, DecodedMessage* message, void* user) {
    KnownSymbolsSink& sink = *static_cast<KnownSymbolsSink*>(user);
    addDecoded(*sink.known, placedSymbol(region, nullptr, *sink.source), message, sink.strategy);
    return !sink.known->enough(sink.maxSymbols);
}

}  // namespace

CandidateSink KnownSymbolsSink::callbacks() { return CandidateSink{overlapsKnown, takeDecoded, this}; }

Vec2 topLeftOrigin(const Vec2& locatorPoint, int32_t pictureHeight) {
    return Vec2{locatorPoint.x + 0.5, static_cast<double>(pictureHeight) - 0.5 - locatorPoint.y};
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

}  // namespace ecc200
