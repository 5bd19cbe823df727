// ASCII codewords, the function characters met in ASCII, and Upper Shift.
#include "decode/eci_designator.h"
#include "decode/encodation_schemes.h"

namespace ecc200 {

namespace {

constexpr int kStructuredAppendLength = 3;

int skipCodewords(int pos, int count, int end) { return pos + count < end ? pos + count : end; }

}  // namespace

int decodeAsciiCodeword(DecodedMessage& message, int pos, int end) {
    const int c = message.code[pos];
    const int next = pos + 1;
    if (c <= 128) {
        appendMessageByte(message, c - 1);  // 0 is no codeword; it gives 255
        return next;
    }
    if (c == cwPad) return end;
    if (c <= 229) {
        const int pair = c - 130;
        appendMessageByte(message, '0' + pair / 10);
        appendMessageByte(message, '0' + pair % 10);
        return next;
    }
    // The message is the plain data: function characters leave no bytes, and the codewords
    // that an ECI or a Structured Append carries are not data.
    if (c == cwEci) {
        if (next >= end) return end;
        return skipCodewords(next, eciDesignatorLength(message.code[next]), end);
    }
    if (c == cwStructuredAppend) return skipCodewords(next, kStructuredAppendLength, end);
    return next;
}

int decodeUpperShift(DecodedMessage& message, int pos, int end) {
    if (pos >= end) return pos;
    appendMessageByte(message, (message.code[pos] - 1 + 128) & 0xFF);
    return pos + 1;
}

}  // namespace ecc200
