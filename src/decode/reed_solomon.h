// Errors-only Reed–Solomon decoding of the ECC 200 blocks over GF(256).
#pragma once

#include <cstdint>

namespace ecc200 {

// The largest check-codeword count of one block in the size table.
constexpr int kRsMaxRoots = 68;

// Parameters of one block decode: nroots check symbols, shortened by pad leading zeros.
// An invalid codec has nroots = -1.
struct RsCodec {
    int nroots;
    int pad;
};

// A codec for 0 <= nroots <= 68 and 0 <= pad < 255 - nroots, else an invalid one.
RsCodec createRsCodec(int nroots, int pad);
bool rsCodecValid(const RsCodec& codec);

// Decodes one block of 255 - pad symbols in place (first symbol = highest power).
// Answers the number of corrected symbols (0 when error-free) or -1 when the block cannot be
// decoded, or has errors and correction is not allowed. A failed block is left unchanged.
int rsDecodeBlock(const RsCodec& codec, uint8_t* block, bool correctionAllowed);

// Position in the codeword array of symbol k of block b, for the interleaving that the
// correction of the size uses; isoLargest selects the layout of the 144x144 check codewords
// in which check codeword j of block b sits at 1558 + b + 10j.
int interleavedPosition(int sizeIdx, int block, int k, bool isoLargest);

// Corrects the codeword array (data, then check codewords) of the size in place. 1 when
// every block decodes within its capacity and, for fixLimit >= 0, no more than fixLimit
// codewords were corrected in all (0 switches correction off); otherwise 0. When accepted,
// *correctedCount (if given) is set to the number of codewords corrected.
int correctSymbolErrors(uint8_t* codewords, int sizeIdx, int fixLimit,
                        int32_t* correctedCount = nullptr);

}  // namespace ecc200
