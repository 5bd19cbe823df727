// The ECC 200 symbol sizes and their attributes: the thirty of ISO/IEC 16022 and the
// eighteen rectangular extensions (DMRE) of ISO/IEC 21471.
#pragma once

#include <cstdint>

#include "locate/size_families.h"

namespace ecc200 {

// Size indices 0..29: the ISO/IEC 16022 sizes (24 squares, then 6 rectangles), the
// exact sizes.
constexpr int kSymbolSizeCount = 30;
// Size indices 30..47: the DMRE sizes 8x48 ... 26x64, in the order of ISO/IEC 21471.
constexpr int kAllSymbolSizeCount = 48;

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

// -1 for a size index outside 0..47 or an unknown id.
int symbolAttribute(int id, int sizeIdx);
// The SizeFamily bit of the size, or 0 for a size index outside 0..47.
uint32_t symbolSizeFamily(int sizeIdx);
// Data codewords of one interleaved block, or -1 for an unknown size.
int blockDataLength(int sizeIdx, int block);

}  // namespace ecc200
