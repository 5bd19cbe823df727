/*
 * Checks the symbol size lookups against two written-out tables: thirty sizes first, then eighteen
 * DMRE sizes, all addressed by one running index from 0 to 47. The rows are also tested against
 * the geometry of a symbol, so a mistyped expectation tends to fail as well. Further tests cover
 * the size families, the split of data codewords over blocks and the answers for unknown sizes or
 * ids. The tests share only the constant tables and can run in any order.
 */
#include "decode/symbol_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ecc200.h"

namespace ecc200 {
namespace {

// Rows are filled by position, so the field order must match the tables. dataWords counts the
// whole symbol but blockEcc one block: 52x52 has 204 data codewords and 2 * 42 = 84 check
// codewords. Values that follow from these fields are computed in the tests.
struct SizeRow {
    int rows, cols, regionRows, regionCols, horizRegions, blocks, dataWords, blockEcc;
};

// The ECC 200 symbol attribute table, row by row in size-index order.
const SizeRow kExpected[kSymbolSizeCount] = {
    {10, 10, 8, 8, 1, 1, 3, 5},          {12, 12, 10, 10, 1, 1, 5, 7},
    {14, 14, 12, 12, 1, 1, 8, 10},       {16, 16, 14, 14, 1, 1, 12, 12},
    {18, 18, 16, 16, 1, 1, 18, 14},      {20, 20, 18, 18, 1, 1, 22, 18},
    {22, 22, 20, 20, 1, 1, 30, 20},      {24, 24, 22, 22, 1, 1, 36, 24},
    {26, 26, 24, 24, 1, 1, 44, 28},      {32, 32, 14, 14, 2, 1, 62, 36},
    {36, 36, 16, 16, 2, 1, 86, 42},      {40, 40, 18, 18, 2, 1, 114, 48},
    {44, 44, 20, 20, 2, 1, 144, 56},     {48, 48, 22, 22, 2, 1, 174, 68},
    {52, 52, 24, 24, 2, 2, 204, 42},     {64, 64, 14, 14, 4, 2, 280, 56},
    {72, 72, 16, 16, 4, 4, 368, 36},     {80, 80, 18, 18, 4, 4, 456, 48},
    {88, 88, 20, 20, 4, 4, 576, 56},     {96, 96, 22, 22, 4, 4, 696, 68},
    {104, 104, 24, 24, 4, 6, 816, 56},   {120, 120, 18, 18, 6, 6, 1050, 68},
    {132, 132, 20, 20, 6, 8, 1304, 62},  {144, 144, 22, 22, 6, 10, 1558, 62},
    {8, 18, 6, 16, 1, 1, 5, 7},          {8, 32, 6, 14, 2, 1, 10, 11},
    {12, 26, 10, 24, 1, 1, 16, 14},      {12, 36, 10, 16, 2, 1, 22, 18},
    {16, 36, 14, 16, 2, 1, 32, 24},      {16, 48, 14, 22, 2, 1, 49, 28},
};

TEST(SymbolSizeTable, EveryRowHasTheStandardValues) {
    for (int s = 0; s < kSymbolSizeCount; ++s) {
        // Adds the size index to every failure message inside the loop body, as the checks
        // themselves don't name it.
        SCOPED_TRACE(s);
        const SizeRow& e = kExpected[s];
        EXPECT_EQ(symbolAttribute(attrSymbolRows, s), e.rows);
        EXPECT_EQ(symbolAttribute(attrSymbolCols, s), e.cols);
        EXPECT_EQ(symbolAttribute(attrRegionRows, s), e.regionRows);
        EXPECT_EQ(symbolAttribute(attrRegionCols, s), e.regionCols);
        EXPECT_EQ(symbolAttribute(attrHorizRegions, s), e.horizRegions);
        EXPECT_EQ(symbolAttribute(attrBlocks, s), e.blocks);
        EXPECT_EQ(symbolAttribute(attrDataWords, s), e.dataWords);
        EXPECT_EQ(symbolAttribute(attrBlockEccWords, s), e.blockEcc);
        // Correcting one wrong codeword costs two check codewords, so the division drops an odd
        // one: 5 / 2 = 2 for 10x10.
        EXPECT_EQ(symbolAttribute(attrBlockMaxCorrectable, s), e.blockEcc / 2);
        // Squares, below index 24, have as many regions down as across; the rectangles have a
        // single row of regions.
        const int vert = s >= 24 ? 1 : e.horizRegions;
        EXPECT_EQ(symbolAttribute(attrVertRegions, s), vert);
        EXPECT_EQ(symbolAttribute(attrEccWords, s), e.blockEcc * e.blocks);
        // Halved per block first and multiplied after, since a block can't borrow capacity from
        // another: 62 / 2 * 10 = 310 for 144x144.
        EXPECT_EQ(symbolAttribute(attrMaxCorrectable, s), e.blockEcc / 2 * e.blocks);
        // The symbol is its regions plus one line of pattern on each side of each region.
        EXPECT_EQ(e.rows, vert * (e.regionRows + 2));
        // For 8x32 this is 2 * (14 + 2) = 32.
        EXPECT_EQ(e.cols, e.horizRegions * (e.regionCols + 2));
        // The mapping matrix holds exactly the codewords, with at most a 2x2 corner left over.
        const int modules = symbolAttribute(attrMappingRows, s) * symbolAttribute(attrMappingCols, s);
        // The division drops the leftover corner: 12x12 maps 10 * 10 = 100 modules, which is 12
        // codewords (5 + 7) and 4 modules over.
        EXPECT_EQ(modules / 8, e.dataWords + e.blockEcc * e.blocks);
        EXPECT_TRUE(modules % 8 == 0 || modules % 8 == 4);
    }
}

// The DMRE sizes of ISO/IEC 21471 follow the thirty, in the standard's order.
const SizeRow kExpectedDmre[kAllSymbolSizeCount - kSymbolSizeCount] = {
    {8, 48, 6, 22, 2, 1, 18, 15},    {8, 64, 6, 14, 4, 1, 24, 18},    {8, 80, 6, 18, 4, 1, 32, 22},
    {8, 96, 6, 22, 4, 1, 38, 28},    {8, 120, 6, 18, 6, 1, 49, 32},   {8, 144, 6, 22, 6, 1, 63, 36},
    {12, 64, 10, 14, 4, 1, 43, 27},  {12, 88, 10, 20, 4, 1, 64, 36},  {16, 64, 14, 14, 4, 1, 62, 36},
    {20, 36, 18, 16, 2, 1, 44, 28},  {20, 44, 18, 20, 2, 1, 56, 34},  {20, 64, 18, 14, 4, 1, 84, 42},
    {22, 48, 20, 22, 2, 1, 72, 38},  {24, 48, 22, 22, 2, 1, 80, 41},  {24, 64, 22, 14, 4, 1, 108, 46},
    {26, 40, 24, 18, 2, 1, 70, 38},  {26, 48, 24, 22, 2, 1, 90, 42},  {26, 64, 24, 14, 4, 1, 118, 50},
};

TEST(SymbolSizeTable, DmreRowsHaveTheStandardValues) {
    for (int s = kSymbolSizeCount; s < kAllSymbolSizeCount; ++s) {
        SCOPED_TRACE(s);
        // The DMRE table starts at 0 while the size index continues from the first table, hence
        // the offset.
        const SizeRow& e = kExpectedDmre[s - kSymbolSizeCount];
        EXPECT_EQ(symbolAttribute(attrSymbolRows, s), e.rows);
        EXPECT_EQ(symbolAttribute(attrSymbolCols, s), e.cols);
        EXPECT_EQ(symbolAttribute(attrRegionRows, s), e.regionRows);
        EXPECT_EQ(symbolAttribute(attrRegionCols, s), e.regionCols);
        EXPECT_EQ(symbolAttribute(attrHorizRegions, s), e.horizRegions);
        EXPECT_EQ(symbolAttribute(attrVertRegions, s), 1);
        EXPECT_EQ(symbolAttribute(attrBlocks, s), e.blocks);
        EXPECT_EQ(symbolAttribute(attrDataWords, s), e.dataWords);
        EXPECT_EQ(symbolAttribute(attrBlockEccWords, s), e.blockEcc);
        // An odd check count corrects as many codewords as the even count below it.
        EXPECT_EQ(symbolAttribute(attrBlockMaxCorrectable, s), e.blockEcc / 2);
        EXPECT_EQ(symbolAttribute(attrEccWords, s), e.blockEcc * e.blocks);
        EXPECT_EQ(symbolAttribute(attrMaxCorrectable, s), e.blockEcc / 2 * e.blocks);
        // With one region vertically, the mapping matrix is as high as a region; across, the
        // regions join without their borders.
        EXPECT_EQ(symbolAttribute(attrMappingRows, s), e.regionRows);
        EXPECT_EQ(symbolAttribute(attrMappingCols, s), e.horizRegions * e.regionCols);
        EXPECT_EQ(e.rows, e.regionRows + 2);
        EXPECT_EQ(e.cols, e.horizRegions * (e.regionCols + 2));
        // No DMRE matrix leaves modules over: the codewords fill it exactly.
        const int modules = e.regionRows * e.horizRegions * e.regionCols;
        // Multiplied out rather than divided, so that leftover modules would fail. For 8x48, 6 * 2
        // * 22 = 264 = 8 * (18 + 15).
        EXPECT_EQ(modules, 8 * (e.dataWords + e.blockEcc * e.blocks));
        // Every region side is even, so alternating borders are on at even symbol indices.
        EXPECT_EQ(e.regionRows % 2, 0);
        EXPECT_EQ(e.regionCols % 2, 0);
    }
}

TEST(SymbolSizeTable, FamiliesOfTheSizes) {
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        // The family follows from the index alone: 0 to 23 square, 24 to 29 rectangle, 30 to 47
        // DMRE. Inserting a size anywhere but at the end would shift these limits.
        const uint32_t expected = s < 24 ? sizeFamilySquare : s < 30 ? sizeFamilyRectangle : sizeFamilyDmre;
        EXPECT_EQ(symbolSizeFamily(s), expected) << s;
        const int rows = symbolAttribute(attrSymbolRows, s);
        const int cols = symbolAttribute(attrSymbolCols, s);
        if (expected == sizeFamilySquare) {
            EXPECT_EQ(rows, cols) << s;
        } else {
            // Outside the squares, symbols are strictly wider than high.
            EXPECT_LT(rows, cols) << s;
        }
    }
    // An unknown size answers 0, not -1: with no family bit set, it matches no mask of wanted
    // families.
    EXPECT_EQ(symbolSizeFamily(-1), 0u);
    EXPECT_EQ(symbolSizeFamily(48), 0u);
    // The bits are those of the public header's size families.
    EXPECT_EQ(uint32_t{sizeFamilySquare}, ECC200_SIZES_SQUARE);
    EXPECT_EQ(uint32_t{sizeFamilyRectangle}, ECC200_SIZES_RECTANGLE);
    EXPECT_EQ(uint32_t{sizeFamilyDmre}, ECC200_SIZES_DMRE);
    EXPECT_EQ(kAllSizeFamilies, ECC200_SIZES_ALL);
    // Unlike kAllSizeFamilies, this mask leaves out the DMRE bit.
    EXPECT_EQ(kExactSizeFamilies, ECC200_SIZES_SQUARE | ECC200_SIZES_RECTANGLE);
}

TEST(SymbolSizeTable, RegionCountsAndMappingMatrix) {
    EXPECT_EQ(symbolAttribute(attrHorizRegions, 25), 2);
    EXPECT_EQ(symbolAttribute(attrVertRegions, 25), 1);
    EXPECT_EQ(symbolAttribute(attrHorizRegions, 23), 6);
    EXPECT_EQ(symbolAttribute(attrVertRegions, 23), 6);
    struct Mapping { int size, rows, cols; };
    // Borders don't count towards the mapping matrix: size 9, 32x32, has 2 * 14 = 28 on each side,
    // and size 29, 16x48, has 14 by 2 * 22 = 44.
    for (const Mapping& m : {Mapping{0, 8, 8}, Mapping{9, 28, 28}, Mapping{23, 132, 132},
                             Mapping{25, 6, 28}, Mapping{29, 14, 44}}) {
        EXPECT_EQ(symbolAttribute(attrMappingRows, m.size), m.rows) << m.size;
        EXPECT_EQ(symbolAttribute(attrMappingCols, m.size), m.cols) << m.size;
    }
    EXPECT_EQ(symbolAttribute(attrEccWords, 23), 620);
    EXPECT_EQ(symbolAttribute(attrMaxCorrectable, 23), 310);
    EXPECT_EQ(symbolAttribute(attrEccWords, 14), 84);
    EXPECT_EQ(symbolAttribute(attrBlockMaxCorrectable, 0), 2);
    // The 8x32 symbol has 11 check codewords, and 11 / 2 rounds down to 5.
    EXPECT_EQ(symbolAttribute(attrBlockMaxCorrectable, 25), 5);
    EXPECT_EQ(symbolAttribute(attrBlockMaxCorrectable, 23), 31);
}

TEST(SymbolSizeTable, BlockDataLengths) {
    // Ten blocks can't share 1558 data codewords evenly, so the first eight hold one more: 8 * 156
    // + 2 * 155 = 1558. Size 22 divides exactly, 1304 / 8 = 163.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(blockDataLength(23, b), 156) << b;
    EXPECT_EQ(blockDataLength(23, 8), 155);
    EXPECT_EQ(blockDataLength(23, 9), 155);
    for (int b = 0; b < 8; ++b) EXPECT_EQ(blockDataLength(22, b), 163) << b;
    EXPECT_EQ(blockDataLength(48, 0), -1);
    EXPECT_EQ(blockDataLength(-1, 0), -1);
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        int sum = 0;
        // The block lengths must add up to the symbol's data codewords, so that none is left out
        // or counted twice.
        for (int b = 0; b < symbolAttribute(attrBlocks, s); ++b) sum += blockDataLength(s, b);
        EXPECT_EQ(sum, symbolAttribute(attrDataWords, s)) << s;
    }
}

// Both arguments are range-checked, below and above. The last three calls use valid sizes, so
// their -1 can come only from the id.
TEST(SymbolSizeTable, UnknownSizeOrIdAnswersMinusOne) {
    EXPECT_EQ(symbolAttribute(99, -1), -1);
    EXPECT_EQ(symbolAttribute(0, 48), -1);
    EXPECT_EQ(symbolAttribute(attrBlocks, 48), -1);
    EXPECT_EQ(symbolAttribute(attrDataWords, -1), -1);
    // An unknown id is answered, not fatal.
    EXPECT_EQ(symbolAttribute(14, 0), -1);
    EXPECT_EQ(symbolAttribute(-1, 5), -1);
    EXPECT_EQ(symbolAttribute(1000, 23), -1);
}

}  // namespace
}  // namespace ecc200
