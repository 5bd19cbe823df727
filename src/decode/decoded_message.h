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
};

DecodedMessage* createMessage(int sizeIdx);
void destroyMessage(DecodedMessage*& message);
void decodeData(DecodedMessage& message, int sizeIdx);

}  // namespace ecc200
