// Walks the data codewords, switching between ASCII and the latched encodation schemes.
#include "decode/decoded_message.h"
#include "decode/encodation_schemes.h"
#include "decode/symbol_size.h"

namespace ecc200 {

void appendMessageByte(DecodedMessage& message, int byte) {
    // Bytes beyond the buffer are dropped without an error, which keeps outputIdx from exceeding
    // outputSize.
    if (message.outputIdx >= message.outputSize) return;
    message.output[message.outputIdx++] = static_cast<uint8_t>(byte);
}

int decodeData(DecodedMessage& message, int sizeIdx) {
    message.outputIdx = 0;
    int end = symbolAttribute(attrDataWords, sizeIdx);
    if (end < 0) return 0;
    // The size's data word count is cut to the code buffer, so no decoder is given an end beyond
    // it.
    if (end > message.codeSize) end = message.codeSize;

    int pos = 0;
    while (pos < end) {
        const uint8_t codeword = message.code[pos];
        switch (codeword) {
            // Latched decoders start after the latch codeword and return where ASCII resumes; the
            // default case passes pos itself, because that codeword is still to be interpreted.
            case cwLatchC40: pos = decodeC40Text(message, pos + 1, end, false); break;
            case cwLatchText: pos = decodeC40Text(message, pos + 1, end, true); break;
            case cwLatchX12: pos = decodeX12(message, pos + 1, end); break;
            case cwLatchEdifact: pos = decodeEdifact(message, pos + 1, end); break;
            case cwLatchBase256: pos = decodeBase256(message, pos + 1, end); break;
            case cwUpperShift: pos = decodeUpperShift(message, pos + 1, end); break;
            default: pos = decodeAsciiCodeword(message, pos, end); break;
        }
        // A negative position marks a malformed segment, such as a Base 256 length beyond end.
        // Bytes from earlier segments stay in the message, so callers must heed the 0.
        if (pos < 0) return 0;
    }
    return 1;
}

}  // namespace ecc200
