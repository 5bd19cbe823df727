// One candidate from sampled modules to message bytes: the exports' decoder.
// Pinned: its results are fixed by bench/golden/exact.txt (src/README.md);
// check any change with ctest --preset default -L golden.
#include "decode/region_decoder.h"

#include "decode/module_placement.h"
#include "decode/module_sampling.h"
#include "decode/reed_solomon.h"

namespace ecc200 {

namespace {

// Same bits as kModuleOnBits: a sampled 0x17 masks to 7 and counts as on, 0x10 masks to 0.
constexpr int kAnyOnBit = 7;

}  // namespace

DecodedMessage* decodeRegion(const PixelImage& image, const SymbolRegion& region, int fixLimit,
                             MessageAllocationReport report) {
    DecodedMessage* message = createMessage(region.sizeIdx, report);
    if (message == nullptr) return nullptr;
    sampleModules(*message, image, region);
    return decodeSampledMessage(message, region.sizeIdx, fixLimit);
}

// Takes over the message: after a null answer the caller must not touch it again.
DecodedMessage* decodeSampledMessage(DecodedMessage* message, int sizeIdx, int fixLimit) {
    if (message == nullptr) return nullptr;
    readCodewords(message->array, message->code, sizeIdx, kAnyOnBit);
    // The order matters: correction repairs message->code in place, and decodeData runs only once
    // that has succeeded.
    if (correctSymbolErrors(message->code, sizeIdx, fixLimit, &message->correctedCount) != 1 ||
        decodeData(*message, sizeIdx) != 1) {
        destroyMessage(message);
        return nullptr;
    }
    return message;
}

}  // namespace ecc200
