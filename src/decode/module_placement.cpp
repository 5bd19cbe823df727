// The diagonal sweep of symbol characters over the mapping matrix, with its corner shapes.
#include "decode/module_placement.h"

#include "decode/symbol_size.h"

#include <cstddef>
#include <vector>

namespace ecc200 {

namespace {

// May lie above or left of the matrix until readModuleBit brings it inside.
struct ModulePos {
    int row;
    int col;
};

// The order of shape is the bit order: shape[0] gives the most significant bit, 0x80, and shape[7]
// the least.
uint8_t readShape(uint8_t* modules, int nrow, int ncol, const ModulePos (&shape)[8], int mask) {
    uint8_t codeword = 0;
    for (int bit = 0; bit < 8; ++bit) {
        readModuleBit(modules, nrow, ncol, shape[bit].row, shape[bit].col, codeword, 0x80 >> bit,
                      mask);
    }
    return codeword;
}

bool isVisited(const uint8_t* modules, int ncol, int row, int col) {
    return (modules[row * ncol + col] & kModuleVisited) != 0;
}

}  // namespace

void readModuleBit(uint8_t* modules, int nrow, int ncol, int row, int col, uint8_t& codeword,
                   int bitValue, int mask) {
    // Positions off the top or the left continue on the opposite side, shifted so that the
    // shapes of the wrapped diagonals still interlock.
    if (row < 0) {
        // Rows wrap first because the column shift can make col negative, which the next test then
        // handles. With nrow 10 the shift is 4 - 14 % 8 = -2; with nrow 8 it is 0.
        row += nrow;
        col += 4 - ((nrow + 4) % 8);
    }
    if (col < 0) {
        col += ncol;
        row += 4 - ((ncol + 4) % 8);
    }
    // The shift can carry a row past the bottom in the six-row matrices of the 8-row DMRE
    // sizes (ISO/IEC 21471); it continues at the top. The ISO/IEC 16022 sizes never get here.
    if (row >= nrow) row -= nrow;
    uint8_t& module = modules[row * ncol + col];
    if ((module & mask) != 0) {
        codeword = static_cast<uint8_t>(codeword | bitValue);
    } else {
        codeword = static_cast<uint8_t>(codeword & ~bitValue);
    }
    // The mark shares the byte with the module state. The sweep relies on it to skip modules that
    // a corner shape or a wrapped character has already taken.
    module = static_cast<uint8_t>(module | kModuleVisited);
}

// (row, col) is the lower right module and the least significant bit. The shape is a 3x3 square
// without its upper right module.
uint8_t readSymbolCharacter(uint8_t* modules, int nrow, int ncol, int row, int col, int mask) {
    const ModulePos shape[8] = {{row - 2, col - 2}, {row - 2, col - 1}, {row - 1, col - 2},
                                {row - 1, col - 1}, {row - 1, col},     {row, col - 2},
                                {row, col - 1},     {row, col}};
    return readShape(modules, nrow, ncol, shape, mask);
}

// The corner shapes split one codeword between separate corners of the matrix: here three modules
// at the lower left and five at the upper right.
uint8_t readCorner1(uint8_t* modules, int nrow, int ncol, int mask) {
    const ModulePos shape[8] = {{nrow - 1, 0}, {nrow - 1, 1}, {nrow - 1, 2}, {0, ncol - 2},
                                {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
    return readShape(modules, nrow, ncol, shape, mask);
}

uint8_t readCorner2(uint8_t* modules, int nrow, int ncol, int mask) {
    const ModulePos shape[8] = {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 4},
                                {0, ncol - 3}, {0, ncol - 2}, {0, ncol - 1}, {1, ncol - 1}};
    return readShape(modules, nrow, ncol, shape, mask);
}

uint8_t readCorner3(uint8_t* modules, int nrow, int ncol, int mask) {
    const ModulePos shape[8] = {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 2},
                                {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
    return readShape(modules, nrow, ncol, shape, mask);
}

uint8_t readCorner4(uint8_t* modules, int nrow, int ncol, int mask) {
    const ModulePos shape[8] = {{nrow - 1, 0},     {nrow - 1, ncol - 1}, {0, ncol - 3},
                                {0, ncol - 2},     {0, ncol - 1},        {1, ncol - 3},
                                {1, ncol - 2},     {1, ncol - 1}};
    return readShape(modules, nrow, ncol, shape, mask);
}

// Answers the number of codewords read, or -1 for an unknown size. modules must come without
// visited marks, or characters at those positions are skipped, and codewords needs room for every
// codeword of the size.
int readCodewords(uint8_t* modules, uint8_t* codewords, int sizeIdx, int mask) {
    const int nrow = symbolAttribute(attrMappingRows, sizeIdx);
    const int ncol = symbolAttribute(attrMappingCols, sizeIdx);
    if (nrow < 1 || ncol < 1) return -1;

    int chr = 0;
    int row = 4;
    int col = 0;
    do {
        // At most one corner shape is read before each upward diagonal. At row nrow - 2, ncol 10
        // takes corner 2 (10 % 4 = 2) and ncol 12 takes corner 3 (12 % 8 = 4).
        if (row == nrow && col == 0) {
            codewords[chr++] = readCorner1(modules, nrow, ncol, mask);
        } else if (row == nrow - 2 && col == 0 && ncol % 4 != 0) {
            codewords[chr++] = readCorner2(modules, nrow, ncol, mask);
        } else if (row == nrow - 2 && col == 0 && ncol % 8 == 4) {
            codewords[chr++] = readCorner3(modules, nrow, ncol, mask);
        } else if (row == nrow + 4 && col == 2 && ncol % 8 == 0) {
            codewords[chr++] = readCorner4(modules, nrow, ncol, mask);
        }

        // Upward diagonal.
        do {
            // An 8x8 matrix reads (4, 0), (2, 2), (0, 4) going up, turns at (-1, 9), reads (1, 7),
            // (3, 5), (5, 3), (7, 1) going down and (6, 6) last: 8 codewords for 64 modules. The
            // range tests pass over steps outside the matrix.
            if (row < nrow && col >= 0 && !isVisited(modules, ncol, row, col)) {
                codewords[chr++] = readSymbolCharacter(modules, nrow, ncol, row, col, mask);
            }
            row -= 2;
            col += 2;
        } while (row >= 0 && col < ncol);
        row += 1;
        col += 3;

        // Downward diagonal.
        do {
            if (row >= 0 && col < ncol && !isVisited(modules, ncol, row, col)) {
                codewords[chr++] = readSymbolCharacter(modules, nrow, ncol, row, col, mask);
            }
            row += 2;
            col -= 2;
        } while (row < nrow && col >= 0);
        row += 3;
        col += 1;
    } while (row < nrow || col < ncol);

    // Sizes whose matrix leaves a 2x2 corner unread carry a fixed pattern there: two on
    // modules on its diagonal.
    const int last = nrow * ncol - 1;
    // A 10x10 matrix has 100 modules but 12 codewords, which leaves 4. Both modules are set
    // whatever was sampled there: last is 99, and last - ncol - 1 is 88, module (8, 8).
    if ((modules[last] & kModuleVisited) == 0) {
        modules[last] = static_cast<uint8_t>(modules[last] | mask);
        modules[last - ncol - 1] = static_cast<uint8_t>(modules[last - ncol - 1] | mask);
    }
    return chr;
}

int mapCodewordModules(int sizeIdx, int32_t* bitOfModule) {
    const int nrow = symbolAttribute(attrMappingRows, sizeIdx);
    const int ncol = symbolAttribute(attrMappingCols, sizeIdx);
    if (nrow < 1 || ncol < 1 || bitOfModule == nullptr) return -1;
    const int moduleCount = nrow * ncol;
    const int codewordCount =
        symbolAttribute(attrDataWords, sizeIdx) + symbolAttribute(attrEccWords, sizeIdx);
    // Each sweep reads a matrix whose modules are on where the chosen digit of their index
    // is 1, so every codeword bit learns that digit of the module it comes from.
    std::vector<int32_t> moduleOfBit(static_cast<size_t>(codewordCount) * 8, 0);
    std::vector<uint8_t> modules(static_cast<size_t>(moduleCount));
    std::vector<uint8_t> codewords(static_cast<size_t>(codewordCount));
    int placed = 0;
    for (int digit = 0; (1 << digit) < moduleCount; ++digit) {
        for (int m = 0; m < moduleCount; ++m) {
            modules[m] = ((m >> digit) & 1) != 0 ? 0x17 : 0x10;
        }
        placed = readCodewords(modules.data(), codewords.data(), sizeIdx, kModuleOnBits);
        for (int k = 0; k < placed && k < codewordCount; ++k) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((codewords[k] & (0x80 >> bit)) != 0) moduleOfBit[k * 8 + bit] |= 1 << digit;
            }
        }
    }
    for (int m = 0; m < moduleCount; ++m) bitOfModule[m] = kFixedModuleOff;
    for (int b = 0; b < placed * 8; ++b) bitOfModule[moduleOfBit[b]] = b;
    // The unread 2x2 corner: its two diagonal modules on, the other two off.
    const int last = moduleCount - 1;
    if (bitOfModule[last] == kFixedModuleOff) {
        bitOfModule[last] = kFixedModuleOn;
        bitOfModule[last - ncol - 1] = kFixedModuleOn;
    }
    return placed;
}

}  // namespace ecc200
