// One candidate from sampled modules to message bytes.
#include "decode/region_decoder.h"

#include "decode/module_placement.h"
#include "decode/module_sampling.h"
#include "decode/reed_solomon.h"

namespace ecc200 {

namespace {

constexpr int kAnyOnBit = 7;

}  // namespace

DecodedMessage* decodeRegion(const PixelImage& image, const SymbolRegion& region, int fixLimit) {
    DecodedMessage* message = createMessage(region.sizeIdx);
    if (message == nullptr) return nullptr;
    sampleModules(*message, image, region);
    readCodewords(message->array, message->code, region.sizeIdx, kAnyOnBit);
    if (correctSymbolErrors(message->code, region.sizeIdx, fixLimit, &message->correctedCount) != 1 ||
        decodeData(*message, region.sizeIdx) != 1) {
        destroyMessage(message);
        return nullptr;
    }
    return message;
}

}  // namespace ecc200
