// The symbols one read has found, how a located and decoded candidate
// becomes one, and the one way a symbol joins them.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"
#include "reader/found_symbol.h"
#include "reader/strategy.h"

namespace ecc200 {

// The region's outline in source coordinates (through derived, when given)
// with its size; the data are left to the caller.
FoundSymbol placedSymbol(const SymbolRegion& region, const DerivedPicture* derived, const PixelImage& source);

// The shorter side of an outline over its module count, in pixels.
double outlineModuleSize(const SymbolOutline& outline, int32_t rows, int32_t cols);

// The plain data bytes, as the decode exports give them. May throw std::bad_alloc.
void takePlainData(FoundSymbol& symbol, const DecodedMessage& message);

// The transmitted data and its content flags; the plain bytes should the
// content decoder refuse what the data decoder took. May throw std::bad_alloc.
void takeContent(FoundSymbol& symbol, const DecodedMessage& message);

// The symbols found so far, in the order they were found.
struct KnownSymbols {
    std::vector<FoundSymbol> found;

    bool covers(const Vec2& p) const;
    bool overlaps(const SymbolOutline& outline) const;
    // Adds the symbol unless it overlaps one found before; true when added.
    // May throw std::bad_alloc.
    bool add(FoundSymbol&& symbol);
    // Whether maxSymbols (0: every symbol) are found.
    bool enough(int maxSymbols) const {
        return maxSymbols > 0 && static_cast<int>(found.size()) >= maxSymbols;
    }
};

// Adds a placed symbol that decoded, as read by strategy: its content from
// message, which it takes over and destroys, unless it overlaps a symbol of
// known or of also (may be null). True when added. May throw std::bad_alloc.
bool addDecoded(KnownSymbols& known, FoundSymbol&& symbol, DecodedMessage* message, uint32_t strategy,
                const KnownSymbols* also = nullptr);

// Where a strategy that works on rough outlines reports what it reads: into
// known, as read by strategy, while fewer than maxSymbols (0: every symbol)
// are found.
struct KnownSymbolsSink {
    const PixelImage* source;
    uint32_t strategy;
    KnownSymbols* known;
    int maxSymbols;

    // The sink's callbacks, on this object.
    CandidateSink callbacks();
};

// Top to bottom, then left to right, in picture coordinates.
void putInReadingOrder(std::vector<FoundSymbol>& symbols, int32_t pictureHeight);

// The picture point of a locator point: origin at the top-left corner of the
// top-left pixel, y downward, pixel (i, j) covering [i, i + 1] x [j, j + 1].
Vec2 topLeftOrigin(const Vec2& locatorPoint, int32_t pictureHeight);

}  // namespace ecc200
