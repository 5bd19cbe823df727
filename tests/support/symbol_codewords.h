// Test helpers: whole codeword arrays of a symbol size built from data codewords, and the
// module positions that placement reads each codeword bit from.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "decode/module_placement.h"
#include "decode/reed_solomon.h"
#include "decode/symbol_size.h"
#include "support/reference_rs_encoder.h"
#include "support/symbol_renderer.h"

namespace ecc200::testing {

// Data codewords followed by check codewords, interleaved over the blocks of the size.
inline std::vector<uint8_t> encodeSymbolCodewords(const std::vector<uint8_t>& data, int sizeIdx,
                                                  bool isoLargest = false) {
    const int blocks = symbolAttribute(attrBlocks, sizeIdx);
    const int ecc = symbolAttribute(attrBlockEccWords, sizeIdx);
    std::vector<uint8_t> codewords(data.size() + blocks * ecc, 0);
    for (int b = 0; b < blocks; ++b) {
        const int dataLength = blockDataLength(sizeIdx, b);
        std::vector<uint8_t> blockData;
        for (int k = 0; k < dataLength; ++k) blockData.push_back(data[b + k * blocks]);
        const std::vector<uint8_t> check = rsCheckSymbols(blockData, ecc);
        for (int k = 0; k < dataLength; ++k) {
            codewords[interleavedPosition(sizeIdx, b, k, isoLargest)] = blockData[k];
        }
        for (int j = 0; j < ecc; ++j) {
            codewords[interleavedPosition(sizeIdx, b, dataLength + j, isoLargest)] = check[j];
        }
    }
    return codewords;
}

inline std::vector<uint8_t> randomBytes(size_t count, std::mt19937& rng) {
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng() & 0xFF);
    return bytes;
}

// For every codeword bit (codeword * 8 + bit from 128 down), the index of the module that
// placement reads it from: the module index is recovered one binary digit per read.
inline std::vector<int> codewordModuleMap(int sizeIdx) {
    const int nrow = symbolAttribute(attrMappingRows, sizeIdx);
    const int ncol = symbolAttribute(attrMappingCols, sizeIdx);
    const int codewordCount =
        symbolAttribute(attrDataWords, sizeIdx) + symbolAttribute(attrEccWords, sizeIdx);
    std::vector<int> map(codewordCount * 8, 0);
    for (int digit = 0; (1 << digit) < nrow * ncol; ++digit) {
        std::vector<uint8_t> modules(nrow * ncol);
        for (int m = 0; m < nrow * ncol; ++m) modules[m] = (m >> digit) & 1 ? 0x17 : 0x10;
        std::vector<uint8_t> codewords(codewordCount);
        readCodewords(modules.data(), codewords.data(), sizeIdx, 7);
        for (int k = 0; k < codewordCount; ++k) {
            for (int bit = 0; bit < 8; ++bit) {
                if (codewords[k] & (0x80 >> bit)) map[k * 8 + bit] |= 1 << digit;
            }
        }
    }
    return map;
}

// The matrix module (row 0 = top) that holds mapping-matrix module m of the
// size: the data regions without their patterns, mapping row 0 at the top.
inline ModuleCell symbolModuleOfMapping(int sizeIdx, int m) {
    const int R = symbolAttribute(attrRegionRows, sizeIdx);
    const int K = symbolAttribute(attrRegionCols, sizeIdx);
    const int mappingCols = symbolAttribute(attrMappingCols, sizeIdx);
    const int mr = m / mappingCols;
    const int mc = m % mappingCols;
    return {(mr / R) * (R + 2) + 1 + mr % R, (mc / K) * (K + 2) + 1 + mc % K};
}

// All eight modules of each listed codeword (index in the symbol's codeword
// array).
inline std::vector<ModuleCell> codewordModules(int sizeIdx, const std::vector<int>& codewords) {
    const std::vector<int> map = codewordModuleMap(sizeIdx);
    std::vector<ModuleCell> cells;
    for (int k : codewords) {
        for (int bit = 0; bit < 8; ++bit) cells.push_back(symbolModuleOfMapping(sizeIdx, map[k * 8 + bit]));
    }
    return cells;
}

}  // namespace ecc200::testing
