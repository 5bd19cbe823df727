// The thirty ECC 200 symbol sizes and their attributes.
#pragma once

namespace ecc200 {

constexpr int kSymbolSizeCount = 30;

enum SymbolAttributeId {
    attrSymbolRows = 0,
    attrSymbolCols = 1,
    attrRegionRows = 2,
    attrRegionCols = 3,
    attrHorizRegions = 4,
    attrVertRegions = 5,
    attrMappingRows = 6,
    attrMappingCols = 7,
    attrBlocks = 8,
    attrBlockEccWords = 9,
    attrBlockMaxCorrectable = 10,
    attrDataWords = 11,
    attrEccWords = 12,
    attrMaxCorrectable = 13,
};

// -1 for a size index outside 0..29 or an unknown id.
int symbolAttribute(int id, int sizeIdx);
// Data codewords of one interleaved block, or -1 for an unknown size.
int blockDataLength(int sizeIdx, int block);

}  // namespace ecc200
