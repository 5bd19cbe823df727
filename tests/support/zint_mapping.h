// Test helpers: the mapping matrix of a zint symbol as module flags, and the decode of one
// module array through placement, correction and data decoding.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decode/decoded_message.h"
#include "decode/module_placement.h"
#include "decode/reed_solomon.h"
#include "decode/symbol_size.h"
#include "support/zint_symbol.h"

namespace ecc200::testing {

constexpr uint8_t kSampledOn = 0x17;
constexpr uint8_t kSampledOff = 0x10;

// The size index of a symbol of rows x cols modules (DMRE sizes included), or -1.
inline int sizeIndexOf(int rows, int cols) {
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        if (symbolAttribute(attrSymbolRows, s) == rows && symbolAttribute(attrSymbolCols, s) == cols) return s;
    }
    return -1;
}

// Strips the finder, timing and alignment patterns: the data modules of every region, placed
// so that mapping row 0 is the top data row. Checks the patterns on the way (a solid line
// below and left of each region, an alternating line above and right of it).
inline bool mappingMatrixOf(const ModuleMatrix& symbol, int sizeIdx, std::vector<uint8_t>& modules,
                            std::string* problem = nullptr) {
    const int R = symbolAttribute(attrRegionRows, sizeIdx);
    const int K = symbolAttribute(attrRegionCols, sizeIdx);
    const int horiz = symbolAttribute(attrHorizRegions, sizeIdx);
    const int vert = symbolAttribute(attrVertRegions, sizeIdx);
    if (symbol.rows != vert * (R + 2) || symbol.cols != horiz * (K + 2)) {
        if (problem) *problem = "matrix size does not fit the size index";
        return false;
    }
    modules.assign(vert * R * horiz * K, kSampledOff);
    for (int v = 0; v < vert; ++v) {  // region rows from the top
        for (int h = 0; h < horiz; ++h) {
            const int top = v * (R + 2);
            const int left = h * (K + 2);
            for (int i = 0; i < R + 2; ++i) {
                const int row = top + i;
                const bool leftSolid = symbol.at(row, left);
                const bool rightAlternating = symbol.at(row, left + K + 1) == (row % 2 == 1);
                if (!leftSolid || !rightAlternating) {
                    if (problem) *problem = "vertical pattern broken at row " + std::to_string(row);
                    return false;
                }
            }
            for (int j = 0; j < K + 2; ++j) {
                const int col = left + j;
                if (!symbol.at(top + R + 1, col) || symbol.at(top, col) != (col % 2 == 0)) {
                    if (problem) *problem = "horizontal pattern broken at column " + std::to_string(col);
                    return false;
                }
            }
            for (int i = 0; i < R; ++i) {
                for (int j = 0; j < K; ++j) {
                    modules[(v * R + i) * horiz * K + h * K + j] =
                        symbol.at(top + 1 + i, left + 1 + j) ? kSampledOn : kSampledOff;
                }
            }
        }
    }
    return true;
}

struct ModuleDecode {
    int placed = 0;     // codewords read
    int corrected = 0;  // correctSymbolErrors
    int decoded = 0;    // decodeData
    std::vector<uint8_t> codewords;  // as read, before correction
    std::vector<uint8_t> bytes;
    std::string printed;  // standard output of the data decoding
};

// Placement with mask 7, correction without a limit, then data decoding.
inline ModuleDecode decodeModules(const std::vector<uint8_t>& modules, int sizeIdx) {
    ModuleDecode result;
    DecodedMessage* message = createMessage(sizeIdx);
    if (message == nullptr || int(modules.size()) != message->arraySize) {
        destroyMessage(message);
        return result;
    }
    std::copy(modules.begin(), modules.end(), message->array);
    result.placed = readCodewords(message->array, message->code, sizeIdx, 7);
    result.codewords.assign(message->code, message->code + message->codeSize);
    result.corrected = correctSymbolErrors(message->code, sizeIdx, -1);
    if (result.corrected == 1) {
        ::testing::internal::CaptureStdout();
        result.decoded = decodeData(*message, sizeIdx);
        result.printed = ::testing::internal::GetCapturedStdout();
        result.bytes.assign(message->output, message->output + message->outputIdx);
    }
    destroyMessage(message);
    return result;
}

}  // namespace ecc200::testing
