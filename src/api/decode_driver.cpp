#include "api/decode_driver.h"

#include <cstring>

#include "decode/region_decoder.h"
#include "platform/platform.h"
#include "search/region_search.h"

namespace ecc200 {

namespace {

uint32_t systemTick(void*) { return tickCount(); }

SymbolRegion searchPass(ScanContext& context, const TimeBudget& budget, void*) {
    return findNextRegion(context, &budget);
}

DecodedMessage* decodeCandidate(const PixelImage& image, const SymbolRegion& region, int fixLimit,
                                void*) {
    // The exports' documented diagnostic when a message cannot be allocated.
    return decodeRegion(image, region, fixLimit, MessageAllocationReport::onStandardError);
}

void freeMessage(DecodedMessage*& message, void*) { destroyMessage(message); }

// Milliseconds since start, the tick difference taken modulo 2^32 and read
// as a signed number, so that the counter may wrap during a call.
int32_t elapsedSince(uint32_t start, uint32_t now) {
    const uint32_t diff = now - start;
    return diff <= static_cast<uint32_t>(INT32_MAX)
               ? static_cast<int32_t>(diff)
               : static_cast<int32_t>(static_cast<int64_t>(diff) - (int64_t{1} << 32));
}

// A usable message: a length within its own buffer.
bool messageUsable(const DecodedMessage& message) {
    return message.outputIdx >= 0 && message.outputIdx <= message.outputSize &&
           (message.outputIdx == 0 || message.output != nullptr);
}

}  // namespace

int runDecodeLoopWith(PixelImage* image, unsigned char* output, int32_t* outputLength,
                      int32_t timeLimitMs, const DecodeLoopHooks& hooks) {
    if (image == nullptr) return 0;
    if (output == nullptr || outputLength == nullptr) {
        destroyPixelImage(image);
        return 0;
    }

    ScanContext context = scanContextInit(*image);
    const uint32_t start = hooks.tick(hooks.user);
    int result = 0;
    bool withinLimit = elapsedSince(start, hooks.tick(hooks.user)) <= timeLimitMs;
    while (withinLimit) {
        // Every pass gets the whole limit from its own start.
        const TimeBudget budget(SearchClock{hooks.tick, hooks.user}, timeLimitMs, hooks.tick(hooks.user));
        const SymbolRegion region = hooks.search(context, budget, hooks.user);
        if (region.status != regionFound) break;

        DecodedMessage* message = hooks.decode(*image, region, -1, hooks.user);
        if (message != nullptr) {
            const bool usable = messageUsable(*message);
            if (usable) {
                *outputLength = message->outputIdx;
                if (message->outputIdx > 0)
                    std::memcpy(output, message->output, static_cast<size_t>(message->outputIdx));
            }
            hooks.destroy(message, hooks.user);
            if (usable) {
                result = 1;
                break;
            }
        }
        withinLimit = elapsedSince(start, hooks.tick(hooks.user)) <= timeLimitMs;
    }

    scanContextClear(context);
    destroyPixelImage(image);
    return result;
}

int runDecodeLoop(PixelImage* image, unsigned char* output, int32_t* outputLength,
                  int32_t timeLimitMs) {
    const DecodeLoopHooks hooks{systemTick, searchPass, decodeCandidate, freeMessage, nullptr};
    return runDecodeLoopWith(image, output, outputLength, timeLimitMs, hooks);
}

}  // namespace ecc200
