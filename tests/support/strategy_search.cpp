#include "support/strategy_search.h"

#include <cmath>
#include <cstring>

#include "decode/region_decoder.h"
#include "locate/scan_context.h"
#include "locate/search_grid.h"
#include "search/region_search.h"

namespace ecc200::testing {

namespace {

// Takes a picture it may write to. Reaching this point already counts as applied, whether or not a
// symbol is found.
SearchOutcome searchPicture(PixelImage& picture, const StrategyTuning& tuning, int32_t gridStepLimit = 1) {
    SearchOutcome outcome;
    outcome.applied = true;
    ScanContext context = scanContextInit(picture);
    context.squareDevnCos = tuning.squareDevnCos;
    // A limit of 1 keeps the grid that the context was set up with; a larger one replaces it
    // before the first search.
    if (gridStepLimit > 1) context.grid = searchGridInit(picture, gridStepLimit);
    for (;;) {
        const SymbolRegion region = findNextRegion(context, nullptr);
        if (region.status != regionFound) break;
        DecodedMessage* message = decodeWithTuning(picture, region, tuning);
        // A region that does not decode is no end: the context keeps its place and the next call
        // goes on from there.
        if (message == nullptr) continue;
        outcome.decoded = true;
        outcome.bytes.assign(reinterpret_cast<const char*>(message->output),
                             static_cast<size_t>(message->outputIdx));
        outcome.region = region;
        destroyMessage(message);
        break;
    }
    scanContextClear(context);
    return outcome;
}

// Also runs when nothing decoded; the region is then still zeroed, so the corners mean something
// only together with decoded.
void setCorners(SearchOutcome& outcome, const DerivedPicture* derived, const PixelImage& source) {
    const Vec2 corners[4] = {outcome.region.bottomLeft, outcome.region.bottomRight, outcome.region.topRight,
                             outcome.region.topLeft};
    for (int i = 0; i < 4; ++i)
        outcome.sourceCorners[i] = derived != nullptr ? derivedPointToSource(*derived, source, corners[i]) : corners[i];
}

// The search writes the picture's bounds and edge cache, so the source is
// searched as a copy.
PixelImage* copyOf(const PixelImage& source) {
    PixelImage* copy = createPixelImage(source.width, source.height);
    if (copy != nullptr)
        std::memcpy(copy->pixels, source.pixels, 3 * static_cast<size_t>(source.width) * source.height);
    return copy;
}

}  // namespace

SearchOutcome exactSearch(const PixelImage& source) {
    PixelImage* copy = copyOf(source);
    if (copy == nullptr) return {};
    // The angle is 40 degrees in radians, giving a cosine of about 0.766.
    const StrategyTuning exact{std::cos(0.6981317007977318), 0};
    SearchOutcome outcome = searchPicture(*copy, exact);
    setCorners(outcome, nullptr, source);
    destroyPixelImage(copy);
    return outcome;
}

SearchOutcome strategySearch(const PixelImage& source, const Strategy& strategy) {
    // A strategy without a derive step changes the tuning alone, so its corners need no mapping.
    if (strategy.derive == nullptr) {
        PixelImage* copy = copyOf(source);
        if (copy == nullptr) return {};
        SearchOutcome outcome = searchPicture(*copy, strategy.tuning);
        setCorners(outcome, nullptr, source);
        destroyPixelImage(copy);
        return outcome;
    }
    DerivedPicture derived{};
    // The default outcome has applied false, which tells a strategy that did not apply from one
    // that found nothing.
    if (!strategy.derive(source, derived)) return {};
    SearchOutcome outcome = searchPicture(*derived.image, strategy.tuning, strategy.gridStepLimit);
    setCorners(outcome, &derived, source);
    destroyPixelImage(derived.image);
    return outcome;
}

const Strategy* strategyById(uint32_t id) {
    int count = 0;
    const Strategy* list = strategyList(count);
    for (int i = 0; i < count; ++i)
        if (list[i].id == id) return &list[i];
    return nullptr;
}

}  // namespace ecc200::testing
