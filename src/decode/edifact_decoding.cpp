// EDIFACT segments: four 6-bit values in every three codewords.
#include "decode/encodation_schemes.h"

namespace ecc200 {

namespace {

constexpr int kEdifactUnlatch = 31;

}  // namespace

int decodeEdifact(DecodedMessage& message, int pos, int end) {
    while (end - pos >= 3) {
        const int c1 = message.code[pos];
        const int c2 = message.code[pos + 1];
        const int c3 = message.code[pos + 2];
        const int values[4] = {c1 >> 2, ((c1 & 3) << 4) | (c2 >> 4), ((c2 & 15) << 2) | (c3 >> 6),
                               c3 & 63};
        // Codeword after the one that holds each value's last bit.
        const int resumeAfter[4] = {pos + 1, pos + 2, pos + 3, pos + 3};
        for (int v = 0; v < 4; ++v) {
            if (values[v] == kEdifactUnlatch) return resumeAfter[v];
            appendMessageByte(message, values[v] < 32 ? values[v] + 64 : values[v]);
        }
        pos += 3;
    }
    return pos;
}

}  // namespace ecc200
