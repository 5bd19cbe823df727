// One candidate's module array, codewords and decoded bytes.
#pragma once

#include <cstdint>
#include <memory>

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

// The owner of a message made by createMessage (or a decoder that answers one).
struct MessageDeleter {
    void operator()(DecodedMessage* message) const { destroyMessage(message); }
};
using MessagePtr = std::unique_ptr<DecodedMessage, MessageDeleter>;

// A message counts when its length lies within its own buffer.
inline bool messageUsable(const DecodedMessage& message) {
    return message.outputIdx >= 0 && message.outputIdx <= message.outputSize &&
           (message.outputIdx == 0 || message.output != nullptr);
}

// Decodes the data codewords of code into output. 1 when decoded; 0 when the codewords
// cannot be a message (a Base 256 field that runs past the data codewords).
int decodeData(DecodedMessage& message, int sizeIdx);

}  // namespace ecc200
