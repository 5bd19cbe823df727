// Decoders of the ECC 200 encodation schemes. Each starts at the codeword at pos (after the
// codeword that selected it), stops before end (the end of the data codewords), writes its
// bytes to the message output and answers the position of the next codeword to decode.
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"

namespace ecc200 {

enum EncodationCodeword : uint8_t {
    cwPad = 129,
    cwLatchC40 = 230,
    cwLatchBase256 = 231,
    cwFnc1 = 232,
    cwStructuredAppend = 233,
    cwReaderProgramming = 234,
    cwUpperShift = 235,
    cwMacro05 = 236,
    cwMacro06 = 237,
    cwLatchX12 = 238,
    cwLatchText = 239,
    cwLatchEdifact = 240,
    cwEci = 241,
    cwUnlatch = 254,
};

// Appends one byte unless the output is full.
void appendMessageByte(DecodedMessage& message, int byte);

// One ASCII codeword at pos, with the codewords that a function character carries.
// A pad answers end: the message ends there.
int decodeAsciiCodeword(DecodedMessage& message, int pos, int end);
int decodeUpperShift(DecodedMessage& message, int pos, int end);
// FNC1 (shift 2, value 27) yields fnc1Byte, or no byte when it is negative.
int decodeC40Text(DecodedMessage& message, int pos, int end, bool isText, int fnc1Byte = -1);
int decodeX12(DecodedMessage& message, int pos, int end);
int decodeEdifact(DecodedMessage& message, int pos, int end);
// Answers -1 when the field's length codewords or its bytes run past end.
int decodeBase256(DecodedMessage& message, int pos, int end);

// The 255-state unrandomising of codeword c at position (index in the codeword array + 1).
int unrandomize255(int codeword, int position);

}  // namespace ecc200
