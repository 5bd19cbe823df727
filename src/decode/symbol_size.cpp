// The ECC 200 symbol attribute table and its queries.
// Pinned: its results are fixed by bench/golden/exact.txt (src/README.md);
// check any change with ctest --preset default -L golden.
#include "decode/symbol_size.h"

#include <cstdint>

namespace ecc200 {

namespace {

// The stored attributes of one size, from which symbolAttribute derives the totals. Region sizes
// leave out the border of one module on each side, so 32 symbol rows are 2 * (14 + 2).
// blockMaxCorrectable is half of blockEccWords, rounded down: 5 gives 2. Data and check codewords
// together fit the mapping area at 8 modules each: 10x10 has 64 / 8 = 8 = 3 + 5.
struct SymbolSizeRow {
    int32_t symbolRows;
    int32_t symbolCols;
    int32_t regionRows;
    int32_t regionCols;
    int32_t horizRegions;
    int32_t blocks;
    int32_t dataWords;
    int32_t blockEccWords;
    int32_t blockMaxCorrectable;
};

// Sizes below this index have as many regions down as across, which is why a row stores only one
// region count.
constexpr int kSquareSizeCount = 24;

// Rows in size-index order: the 24 squares, then the 6 rectangles, then the 18 DMRE
// rectangles. Every rectangle has one row of data regions.
constexpr SymbolSizeRow SymbolSizeTable[kAllSymbolSizeCount] = {
    {10, 10, 8, 8, 1, 1, 3, 5, 2},
    {12, 12, 10, 10, 1, 1, 5, 7, 3},
    {14, 14, 12, 12, 1, 1, 8, 10, 5},
    {16, 16, 14, 14, 1, 1, 12, 12, 6},
    {18, 18, 16, 16, 1, 1, 18, 14, 7},
    {20, 20, 18, 18, 1, 1, 22, 18, 9},
    {22, 22, 20, 20, 1, 1, 30, 20, 10},
    {24, 24, 22, 22, 1, 1, 36, 24, 12},
    {26, 26, 24, 24, 1, 1, 44, 28, 14},
    {32, 32, 14, 14, 2, 1, 62, 36, 18},
    {36, 36, 16, 16, 2, 1, 86, 42, 21},
    {40, 40, 18, 18, 2, 1, 114, 48, 24},
    {44, 44, 20, 20, 2, 1, 144, 56, 28},
    {48, 48, 22, 22, 2, 1, 174, 68, 34},
    {52, 52, 24, 24, 2, 2, 204, 42, 21},
    {64, 64, 14, 14, 4, 2, 280, 56, 28},
    {72, 72, 16, 16, 4, 4, 368, 36, 18},
    {80, 80, 18, 18, 4, 4, 456, 48, 24},
    {88, 88, 20, 20, 4, 4, 576, 56, 28},
    {96, 96, 22, 22, 4, 4, 696, 68, 34},
    {104, 104, 24, 24, 4, 6, 816, 56, 28},
    {120, 120, 18, 18, 6, 6, 1050, 68, 34},
    {132, 132, 20, 20, 6, 8, 1304, 62, 31},
    {144, 144, 22, 22, 6, 10, 1558, 62, 31},
    {8, 18, 6, 16, 1, 1, 5, 7, 3},
    {8, 32, 6, 14, 2, 1, 10, 11, 5},
    {12, 26, 10, 24, 1, 1, 16, 14, 7},
    {12, 36, 10, 16, 2, 1, 22, 18, 9},
    {16, 36, 14, 16, 2, 1, 32, 24, 12},
    {16, 48, 14, 22, 2, 1, 49, 28, 14},
    {8, 48, 6, 22, 2, 1, 18, 15, 7},
    {8, 64, 6, 14, 4, 1, 24, 18, 9},
    {8, 80, 6, 18, 4, 1, 32, 22, 11},
    {8, 96, 6, 22, 4, 1, 38, 28, 14},
    {8, 120, 6, 18, 6, 1, 49, 32, 16},
    {8, 144, 6, 22, 6, 1, 63, 36, 18},
    {12, 64, 10, 14, 4, 1, 43, 27, 13},
    {12, 88, 10, 20, 4, 1, 64, 36, 18},
    {16, 64, 14, 14, 4, 1, 62, 36, 18},
    {20, 36, 18, 16, 2, 1, 44, 28, 14},
    {20, 44, 18, 20, 2, 1, 56, 34, 17},
    {20, 64, 18, 14, 4, 1, 84, 42, 21},
    {22, 48, 20, 22, 2, 1, 72, 38, 19},
    {24, 48, 22, 22, 2, 1, 80, 41, 20},
    {24, 64, 22, 14, 4, 1, 108, 46, 23},
    {26, 40, 24, 18, 2, 1, 70, 38, 19},
    {26, 48, 24, 22, 2, 1, 90, 42, 21},
    {26, 64, 24, 14, 4, 1, 118, 50, 25},
};

constexpr int kLargestSizeIdx = 23;
constexpr int kLargestSizeLongBlocks = 8;

}  // namespace

// The index is checked before the table is read. No attribute of a known size is below 1, so -1
// cannot be mistaken for a value.
int symbolAttribute(int id, int sizeIdx) {
    if (sizeIdx < 0 || sizeIdx >= kAllSymbolSizeCount) return -1;
    const SymbolSizeRow& row = SymbolSizeTable[sizeIdx];
    const int vertRegions = sizeIdx >= kSquareSizeCount ? 1 : row.horizRegions;
    switch (id) {
        case attrSymbolRows: return row.symbolRows;
        case attrSymbolCols: return row.symbolCols;
        case attrRegionRows: return row.regionRows;
        case attrRegionCols: return row.regionCols;
        case attrHorizRegions: return row.horizRegions;
        case attrVertRegions: return vertRegions;
        // Size 9 gives 2 * 14 = 28 mapping rows for its 32 symbol rows, since the region borders
        // hold no data.
        case attrMappingRows: return vertRegions * row.regionRows;
        case attrMappingCols: return row.horizRegions * row.regionCols;
        case attrBlocks: return row.blocks;
        case attrBlockEccWords: return row.blockEccWords;
        case attrBlockMaxCorrectable: return row.blockMaxCorrectable;
        case attrDataWords: return row.dataWords;
        case attrEccWords: return row.blockEccWords * row.blocks;
        // A sum over the blocks, not a guarantee for the symbol: size 14 totals 42, yet 22 errors
        // in one of its two blocks exceed that block's 21.
        case attrMaxCorrectable: return row.blockMaxCorrectable * row.blocks;
        default: return -1;
    }
}

uint32_t symbolSizeFamily(int sizeIdx) {
    // 0 has no family bit set, so an unknown size matches no mask of families.
    if (sizeIdx < 0 || sizeIdx >= kAllSymbolSizeCount) return 0;
    if (sizeIdx < kSquareSizeCount) return sizeFamilySquare;
    // Indices 24 to 29 are the rectangles, 30 to 47 the DMRE sizes.
    return sizeIdx < kSymbolSizeCount ? sizeFamilyRectangle : sizeFamilyDmre;
}

// The block number is not range checked, so callers keep it within 0 to the block count less one.
int blockDataLength(int sizeIdx, int block) {
    const int dataWords = symbolAttribute(attrDataWords, sizeIdx);
    const int blocks = symbolAttribute(attrBlocks, sizeIdx);
    if (dataWords < 1 || blocks < 1) return -1;
    // 1558 data codewords do not divide into 10 blocks: the first 8 blocks carry one more.
    const bool longBlock = sizeIdx == kLargestSizeIdx && block < kLargestSizeLongBlocks;
    // The largest size gives 156 for blocks 0 to 7 and 155 for blocks 8 and 9: 8 * 156 + 2 * 155 =
    // 1558.
    return dataWords / blocks + (longBlock ? 1 : 0);
}

}  // namespace ecc200
