// Creation and release of the message record and its three buffers.
#include "decode/decoded_message.h"

#include <cstdio>
#include <cstdlib>

#include "decode/symbol_size.h"

namespace ecc200 {

namespace {

// free accepts null, so this also serves a message of which only some buffers were allocated. The
// record itself is left for the caller to free.
void freeBuffers(DecodedMessage& message) {
    std::free(message.array);
    std::free(message.code);
    std::free(message.output);
    message.array = nullptr;
    message.code = nullptr;
    message.output = nullptr;
}

}  // namespace

DecodedMessage* createMessage(int sizeIdx, MessageAllocationReport report) {
    const int rows = symbolAttribute(attrMappingRows, sizeIdx);
    const int cols = symbolAttribute(attrMappingCols, sizeIdx);
    const int dataWords = symbolAttribute(attrDataWords, sizeIdx);
    const int eccWords = symbolAttribute(attrEccWords, sizeIdx);
    if (rows < 1 || cols < 1 || dataWords < 1 || eccWords < 1) return nullptr;

    auto* message = static_cast<DecodedMessage*>(std::calloc(1, sizeof(DecodedMessage)));
    if (message == nullptr) return nullptr;
    // A 10x10 symbol has an 8x8 mapping matrix and 3 + 5 codewords, so array gets 64 bytes, code 8
    // and output 80. The zeroed record leaves correctedCount at 0.
    message->arraySize = rows * cols;
    message->codeSize = dataWords + eccWords;
    message->outputSize = 10 * message->codeSize;
    message->outputIdx = 0;
    message->array = static_cast<uint8_t*>(std::calloc(message->arraySize, 1));
    message->code = static_cast<uint8_t*>(std::calloc(message->codeSize, 1));
    message->output = static_cast<uint8_t*>(std::calloc(message->outputSize, 1));
    if (message->array == nullptr || message->code == nullptr || message->output == nullptr) {
        // perror reads errno, so it runs before the free calls, which may change it.
        if (report == MessageAllocationReport::onStandardError) std::perror("Calloc failed");
        freeBuffers(*message);
        std::free(message);
        return nullptr;
    }
    return message;
}

// Nulls the caller's own pointer, so a second call does nothing, and a cleanup path may pass a
// message that was never created.
void destroyMessage(DecodedMessage*& message) {
    if (message == nullptr) return;
    freeBuffers(*message);
    std::free(message);
    message = nullptr;
}

}  // namespace ecc200
