#include "api/decode_driver.h"

#include <cstring>

#include "decode/decoded_message.h"
#include "platform/platform.h"

namespace ecc200 {

namespace {

// The exports' clock: the platform's millisecond tick.
uint32_t platformTick(void*) { return tickCount(); }
const SearchClock kExportsClock{platformTick, nullptr};

// 1 with the message's bytes in the caller's buffer, or 0 when none decoded.
int copyOut(const ExactLoopResult& hit, unsigned char* output, int32_t* outputLength) {
    if (hit.message == nullptr) return 0;
    *outputLength = hit.message->outputIdx;
    if (hit.message->outputIdx > 0)
        std::memcpy(output, hit.message->output, static_cast<size_t>(hit.message->outputIdx));
    return 1;
}

}  // namespace

int runDecodeLoopWith(ImagePtr image, unsigned char* output, int32_t* outputLength, int32_t timeLimitMs,
                      const SearchClock& clock, const ExactLoopHooks& hooks) {
    if (image == nullptr || output == nullptr || outputLength == nullptr) return 0;
    return copyOut(runExactDecodeLoopWith(*image, timeLimitMs, clock, hooks), output, outputLength);
}

int runDecodeLoop(ImagePtr image, unsigned char* output, int32_t* outputLength, int32_t timeLimitMs) {
    if (image == nullptr || output == nullptr || outputLength == nullptr) return 0;
    // The exports' documented diagnostic when a message cannot be allocated.
    return copyOut(runExactDecodeLoop(*image, timeLimitMs, kExportsClock, MessageAllocationReport::onStandardError),
                   output, outputLength);
}

}  // namespace ecc200
