// One candidate's module array, codewords and decoded bytes.
#pragma once

#include <cstdint>

namespace ecc200 {

struct DecodedMessage {
    int32_t arraySize;   // mapping rows * mapping columns
    int32_t codeSize;    // data + error correction codewords
    int32_t outputSize;  // 10 * codeSize
    int32_t outputIdx;   // message length once decoded
    uint8_t* array;
    uint8_t* code;
    uint8_t* output;
    int32_t correctedCount;  // codewords the error correction changed
};

// What createMessage does when one of the three buffers cannot be allocated:
// the decode exports print "Calloc failed" with perror, their documented
// diagnostic; the full reader writes nothing.
enum class MessageAllocationReport { silent, onStandardError };

// A zero-filled message for the size, or null (an unknown size, or no memory).
DecodedMessage* createMessage(int sizeIdx, MessageAllocationReport report = MessageAllocationReport::silent);
void destroyMessage(DecodedMessage*& message);
// Decodes the data codewords of code into output. 1 when decoded; 0 when the codewords
// cannot be a message (a Base 256 field that runs past the data codewords).
int decodeData(DecodedMessage& message, int sizeIdx);

}  // namespace ecc200
