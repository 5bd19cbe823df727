#include "reader/seed_search.h"

#include "decode/region_decoder.h"
#include "locate/region_search.h"
#include "platform/platform.h"

namespace ecc200 {

namespace {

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

}  // namespace

SeedSearchHit searchNextDecoded(ScanContext& context, const TimeBudget* budget, int /*threads*/,
                                const SeedSearchHooks& hooks) {
    AttemptFilter filter{&hooks};
    const RegionSearchHooks searchHooks{filteredAttempt, systemTick, &filter};
    for (;;) {
        SeedSearchHit hit{};
        hit.region = findNextRegionWith(context, budget, searchHooks);
        hit.status = hit.region.status;
        if (hit.status != regionFound) return hit;
        DecodedMessage* message = hooks.decode != nullptr
                                      ? hooks.decode(*context.image, hit.region, hooks.user)
                                      : decodeRegion(*context.image, hit.region, -1);
        if (message != nullptr && messageUsable(*message)) {
            hit.message = message;
            return hit;
        }
        destroyMessage(message);
    }
}

}  // namespace ecc200
