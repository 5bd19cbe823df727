// Check codewords for the fuzz targets, so that mutated data still forms
// whole symbols: GF(256) on 0x12D with tables of its own, generator roots
// 2^1 .. 2^n, interleaved over the blocks of a size as the decoder reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/reed_solomon.h"
#include "decode/symbol_size.h"

namespace ecc200::fuzz {

class CheckEncoder {
public:
    CheckEncoder() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp_[i] = static_cast<uint8_t>(x);
            log_[x] = static_cast<uint8_t>(i);
            x <<= 1;
            if (x & 0x100) x ^= 0x12D;
        }
    }

    uint8_t multiply(uint8_t a, uint8_t b) const {
        if (a == 0 || b == 0) return 0;
        return exp_[(log_[a] + log_[b]) % 255];
    }

    // Fills the check codewords of every block of the size from its data
    // codewords (the first dataWords entries of codewords, interleaved).
    void encode(std::vector<uint8_t>& codewords, int sizeIdx, bool isoLargest) const {
        const int blocks = symbolAttribute(attrBlocks, sizeIdx);
        const int ecc = symbolAttribute(attrBlockEccWords, sizeIdx);
        const std::vector<uint8_t> generator = generatorPolynomial(ecc);
        for (int b = 0; b < blocks; ++b) {
            const int dataLength = blockDataLength(sizeIdx, b);
            std::vector<uint8_t> remainder(static_cast<size_t>(dataLength + ecc), 0);
            for (int k = 0; k < dataLength; ++k)
                remainder[k] = codewords[interleavedPosition(sizeIdx, b, k, false)];
            for (int k = 0; k < dataLength; ++k) {
                const uint8_t factor = remainder[k];
                if (factor == 0) continue;
                for (int j = 0; j <= ecc; ++j)
                    remainder[k + j] ^= multiply(generator[j], factor);
            }
            for (int j = 0; j < ecc; ++j) {
                codewords[interleavedPosition(sizeIdx, b, dataLength + j, isoLargest)] =
                    remainder[dataLength + j];
            }
        }
    }

private:
    // prod (x - 2^i), i = 1..n, highest power first.
    std::vector<uint8_t> generatorPolynomial(int n) const {
        std::vector<uint8_t> poly{1};
        for (int i = 1; i <= n; ++i) {
            std::vector<uint8_t> next(poly.size() + 1, 0);
            for (size_t k = 0; k < poly.size(); ++k) {
                next[k] ^= poly[k];
                next[k + 1] ^= multiply(poly[k], exp_[i]);
            }
            poly = next;
        }
        return poly;
    }

    uint8_t exp_[255];
    uint8_t log_[256] = {};
};

}  // namespace ecc200::fuzz
