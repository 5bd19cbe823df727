// Codeword arrays -> Reed-Solomon correction and data decoding, for any
// symbol size.
//
// Input: a size byte (index = value % 30), a flags byte, an error count byte, that many errors of three bytes
// (a little-endian position, taken modulo the size's codeword count, and a
// value XORed in), then the codewords. Flags bit 0 set: the codewords are the
// data codewords only and the check codewords are computed, so that the
// errors land on whole symbols (data past the input's end is padding);
// clear: the whole array, as given (zero past the end). Bit 1: the
// alternative 144x144 interleaving for the computed checks. Bits 2-3 pick the
// fix limit (-1, 0, 1 or 8). Data decoding runs whatever the correction
// answers, since any data codewords can come with valid checks; the
// transmitted content and its text are decoded from the same codewords.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "decode/decoded_message.h"
#include "decode/reed_solomon.h"
#include "decode/symbol_content.h"
#include "decode/symbol_size.h"
#include "fuzz_support.h"
#include "reader/symbol_text.h"
#include "rs_encoder.h"

namespace {

constexpr int kFixLimits[] = {-1, 0, 1, 8};
constexpr int kMaxErrors = 64;
constexpr uint8_t kPad = 129;

struct CodewordError {
    uint16_t position;
    uint8_t value;
};

// Whether no block of the size has more codewords that differ between the
// two arrays than it can correct (plain interleaving).
bool withinCapacity(const uint8_t* original, const uint8_t* changed, int sizeIdx) {
    const int blocks = ecc200::symbolAttribute(ecc200::attrBlocks, sizeIdx);
    const int eccWords = ecc200::symbolAttribute(ecc200::attrBlockEccWords, sizeIdx);
    const int capacity = ecc200::symbolAttribute(ecc200::attrBlockMaxCorrectable, sizeIdx);
    for (int b = 0; b < blocks; ++b) {
        const int length = ecc200::blockDataLength(sizeIdx, b) + eccWords;
        int differing = 0;
        for (int k = 0; k < length; ++k) {
            const int position = ecc200::interleavedPosition(sizeIdx, b, k, false);
            differing += original[position] != changed[position];
        }
        if (differing > capacity) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ecc200::fuzz::CheckEncoder encoder;
    ecc200::fuzz::InputReader input(data, size);
    const int sizeIdx = input.byte() % ecc200::kSymbolSizeCount;
    const uint8_t flags = input.byte();
    const bool computeChecks = (flags & 1) != 0;
    const bool isoLargest = (flags & 2) != 0;
    const int fixLimit = kFixLimits[(flags >> 2) & 3];
    std::vector<CodewordError> errors(input.byte() % (kMaxErrors + 1));
    for (auto& error : errors) {
        error.position = input.word();
        error.value = input.byte();
    }
    const uint8_t* codewords = input.rest();
    const size_t available = input.restSize();

    ecc200::DecodedMessage* message = ecc200::createMessage(sizeIdx);
    if (message == nullptr) __builtin_trap();
    const int dataWords = ecc200::symbolAttribute(ecc200::attrDataWords, sizeIdx);
    const size_t codeSize = static_cast<size_t>(message->codeSize);
    std::vector<uint8_t> symbol(codeSize, computeChecks ? kPad : 0);
    if (computeChecks) {
        std::memcpy(symbol.data(), codewords,
                    available < static_cast<size_t>(dataWords) ? available : dataWords);
        encoder.encode(symbol, sizeIdx, isoLargest);
    } else {
        std::memcpy(symbol.data(), codewords, available < codeSize ? available : codeSize);
    }
    std::memcpy(message->code, symbol.data(), codeSize);
    for (const auto& error : errors) message->code[error.position % codeSize] ^= error.value;
    const bool mustCorrect = computeChecks && fixLimit < 0 && !(isoLargest && sizeIdx == 23) &&
                             withinCapacity(symbol.data(), message->code, sizeIdx);

    int32_t correctedCount = -1;
    const int corrected = ecc200::correctSymbolErrors(message->code, sizeIdx, fixLimit, &correctedCount);
    // An accepted symbol reports what it corrected, within the symbol's capacity.
    if (corrected == 1 && (correctedCount < 0 ||
                           correctedCount > ecc200::symbolAttribute(ecc200::attrMaxCorrectable, sizeIdx)))
        __builtin_trap();
    // A whole symbol with no more errors in any block than it can correct comes back intact.
    if (mustCorrect && (corrected != 1 || std::memcmp(message->code, symbol.data(), codeSize) != 0))
        __builtin_trap();
    const int decoded = ecc200::decodeData(*message, sizeIdx);
    // A message holds at most two bytes for each data codeword.
    if (decoded == 1 && (message->outputIdx < 0 || message->outputIdx > 2 * dataWords))
        __builtin_trap();
    // The transmitted content is accepted exactly when the plain bytes are, and holds at
    // least those bytes, at most two per codeword and the Macro header and trailer.
    ecc200::SymbolContent content;
    const int contentDecoded = ecc200::decodeSymbolContent(message->code, dataWords, content);
    const size_t most = 2 * static_cast<size_t>(dataWords) + ecc200::kMacroHeaderLength + ecc200::kMacroTrailerLength;
    if (contentDecoded != decoded) __builtin_trap();
    if (decoded == 1 && (content.data.size() < static_cast<size_t>(message->outputIdx) || content.data.size() > most))
        __builtin_trap();
    std::string text;
    ecc200::TextEncoding encoding;
    ecc200::symbolText(content, text, encoding);
    ecc200::destroyMessage(message);
    return 0;
}
