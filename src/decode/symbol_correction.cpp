// Corrects a symbol's codeword array block by block over its interleaving.
#include "decode/reed_solomon.h"

#include <cstring>

#include "decode/symbol_size.h"

namespace ecc200 {

namespace {

constexpr int kLargestSizeIdx = 23;
constexpr int kMaxBlockLength = 255;
// The data codewords plus 10 blocks of 62 check codewords, 2178 in all.
constexpr int kLargestCodewordCount = 1558 + 620;

// The two failures are kept apart because only blockFailed lets the largest size try its second
// layout.
enum class CorrectionResult { accepted, blockFailed, overLimit };

// Writes each block back as soon as it decodes, so a failure in a later block leaves the earlier
// ones changed. total restarts at 0 on each call.
CorrectionResult correctBlocks(uint8_t* codewords, int sizeIdx, int fixLimit, bool isoLargest,
                               int32_t& total) {
    const int blocks = symbolAttribute(attrBlocks, sizeIdx);
    const int eccWords = symbolAttribute(attrBlockEccWords, sizeIdx);
    const int maxCorrectable = symbolAttribute(attrBlockMaxCorrectable, sizeIdx);
    if (blocks < 1) return CorrectionResult::blockFailed;

    total = 0;
    uint8_t block[kMaxBlockLength];
    int positions[kMaxBlockLength];
    for (int b = 0; b < blocks; ++b) {
        const int n = blockDataLength(sizeIdx, b) + eccWords;
        // A block is a shortened 255-codeword code: size 0 has n = 3 + 5 = 8, so the shortfall
        // passed on is 247.
        const RsCodec codec = createRsCodec(eccWords, kMaxBlockLength - n);
        if (!rsCodecValid(codec)) return CorrectionResult::blockFailed;

        for (int k = 0; k < n; ++k) positions[k] = interleavedPosition(sizeIdx, b, k, isoLargest);
        for (int k = 0; k < n; ++k) block[k] = codewords[positions[k]];
        const int corrected = rsDecodeBlock(codec, block, fixLimit != 0);
        if (corrected < 0 || corrected > maxCorrectable) return CorrectionResult::blockFailed;
        total += corrected;
        if (corrected > 0) {
            for (int k = 0; k < n; ++k) codewords[positions[k]] = block[k];
        }
    }
    // The limit applies to the sum over all blocks. A negative fixLimit sets none, and 0 accepts
    // only a symbol that needed no correction.
    if (fixLimit >= 0 && total > fixLimit) return CorrectionResult::overLimit;
    return CorrectionResult::accepted;
}

}  // namespace

// In the largest size, block 8 has 155 data codewords, so its first check codeword (k = 155) is at
// 8 + 1550 = 1558 in the plain layout and at 1558 + 8 = 1566 in the other.
int interleavedPosition(int sizeIdx, int block, int k, bool isoLargest) {
    const int blocks = symbolAttribute(attrBlocks, sizeIdx);
    if (isoLargest && sizeIdx == kLargestSizeIdx) {
        const int dataLength = blockDataLength(sizeIdx, block);
        if (k >= dataLength) {
            return symbolAttribute(attrDataWords, sizeIdx) + block + blocks * (k - dataLength);
        }
    }
    return block + k * blocks;
}

int correctSymbolErrors(uint8_t* codewords, int sizeIdx, int fixLimit, int32_t* correctedCount) {
    int32_t total = 0;
    const auto accept = [correctedCount, &total]() {
        if (correctedCount != nullptr) *correctedCount = total;
        return 1;
    };
    if (sizeIdx != kLargestSizeIdx) {
        if (correctBlocks(codewords, sizeIdx, fixLimit, false, total) != CorrectionResult::accepted) return 0;
        return accept();
    }
    // The largest size is read in two layouts of its check codewords: the plain interleaving
    // first, then, from the original codewords, the one where each block's checks follow the
    // data codewords in block order.
    uint8_t original[kLargestCodewordCount];
    // Copies the full 2178 bytes, so for this size the caller's array must hold at least that
    // many.
    std::memcpy(original, codewords, sizeof original);
    const CorrectionResult plain = correctBlocks(codewords, sizeIdx, fixLimit, false, total);
    if (plain == CorrectionResult::accepted) return accept();
    // Every block decoded in the plain layout here, so the other one is not tried.
    if (plain == CorrectionResult::overLimit) return 0;
    std::memcpy(codewords, original, sizeof original);
    if (correctBlocks(codewords, sizeIdx, fixLimit, true, total) != CorrectionResult::accepted) return 0;
    return accept();
}

}  // namespace ecc200
