// Base 256 segments: a length field, then one unrandomised byte per codeword.
#include "decode/encodation_schemes.h"

namespace ecc200 {

int unrandomize255(int codeword, int position) {
    // The offset lies in 1 to 255. At position 2 it is 298 % 255 + 1 = 44, so codeword 50 gives 6,
    // and codeword 10 gives -34, wrapped to 222.
    const int pseudoRandom = ((149 * position) % 255) + 1;
    const int value = codeword - pseudoRandom;
    return value < 0 ? value + 256 : value;
}

int decodeBase256(DecodedMessage& message, int pos, int end) {
    // Positions count the codewords from 1.
    auto nextValue = [&message, &pos]() {
        const int value = unrandomize255(message.code[pos], pos + 1);
        ++pos;
        return value;
    };
    if (pos >= end) return -1;
    const int d1 = nextValue();
    int length;
    if (d1 == 0) {
        length = end - pos;
    } else if (d1 <= 249) {
        length = d1;
    } else {
        if (pos >= end) return -1;
        // Two-codeword length: d1 = 250 followed by 10 gives 250 * 1 + 10 = 260.
        length = 250 * (d1 - 249) + nextValue();
    }
    // Tested before the first append, so nextValue cannot run past end and a bad length adds no
    // bytes.
    if (length > end - pos) return -1;
    for (int i = 0; i < length; ++i) appendMessageByte(message, nextValue());
    return pos;
}

}  // namespace ecc200
