// Turns a located, sized candidate into message bytes.
#pragma once

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// The decoded message, or null. fixLimit < 0: no limit on corrected codewords.
// report: whether a message that cannot be allocated is reported on standard
// error (see createMessage).
DecodedMessage* decodeRegion(const PixelImage& image, const SymbolRegion& region, int fixLimit,
                             MessageAllocationReport report = MessageAllocationReport::silent);

// What decodeRegion does once the modules are sampled into message->array:
// codewords, correction and data. Answers the message, or destroys it and
// answers null when it does not decode.
DecodedMessage* decodeSampledMessage(DecodedMessage* message, int sizeIdx, int fixLimit);

}  // namespace ecc200
