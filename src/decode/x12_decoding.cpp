// ANSI X12 segments: three characters of a 40-value set per codeword pair.
#include "decode/codeword_triplets.h"
#include "decode/encodation_schemes.h"

namespace ecc200 {

namespace {

// Value 4 gives 48, which is '0', and 14 gives 65, which is 'A', so 39 ends at 'Z'. Values above
// 90 append nothing.
void decodeX12Value(DecodedMessage& message, int value) {
    static constexpr int kSeparators[4] = {'\r', '*', '>', ' '};
    if (value <= 3) {
        appendMessageByte(message, kSeparators[value]);
    } else if (value <= 13) {
        appendMessageByte(message, value + 44);
    } else if (value <= 90) {
        appendMessageByte(message, value + 51);
    }
}

}  // namespace

int decodeX12(DecodedMessage& message, int pos, int end) {
    while (tripletPairFollows(message.code, pos, end)) {
        int values[3];
        if (unpackTriplet(message.code[pos], message.code[pos + 1], values)) {
            for (int value : values) decodeX12Value(message, value);
        }
        // The pair is passed over even when unpackTriplet answers false, so the loop still moves
        // on and that pair adds no bytes.
        pos += 2;
    }
    return pos;
}

}  // namespace ecc200
