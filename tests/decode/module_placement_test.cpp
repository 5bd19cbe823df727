#include "decode/module_placement.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "decode/symbol_size.h"
#include "support/symbol_codewords.h"

namespace ecc200 {
namespace {

int codewordCount(int s) { return symbolAttribute(attrDataWords, s) + symbolAttribute(attrEccWords, s); }

std::vector<uint8_t> offMatrix(int s) {
    return std::vector<uint8_t>(symbolAttribute(attrMappingRows, s) * symbolAttribute(attrMappingCols, s),
                                0x10);
}

TEST(ModulePlacement, TenByTenReadsEightCodewordsFromAllModules) {
    std::vector<uint8_t> modules = offMatrix(0);
    std::vector<uint8_t> codewords(8, 0xAA);
    EXPECT_EQ(readCodewords(modules.data(), codewords.data(), 0, 7), 8);
    for (uint8_t m : modules) EXPECT_EQ(m, 0x30);  // visited, no corner bits added
    for (uint8_t c : codewords) EXPECT_EQ(c, 0);   // every bit written
}

TEST(ModulePlacement, TwelveByTwelveLeavesTheFixedCorner) {
    std::vector<uint8_t> modules = offMatrix(1);
    std::vector<uint8_t> codewords(12);
    EXPECT_EQ(readCodewords(modules.data(), codewords.data(), 1, 7), 12);
    auto at = [&](int r, int c) { return modules[r * 10 + c]; };
    EXPECT_EQ(at(9, 9), 0x17);
    EXPECT_EQ(at(8, 8), 0x17);
    EXPECT_EQ(at(8, 9), 0x10);
    EXPECT_EQ(at(9, 8), 0x10);
    int visited = 0;
    for (uint8_t m : modules) visited += (m & kModuleVisited) ? 1 : 0;
    EXPECT_EQ(visited, 96);
}

TEST(ModulePlacement, EverySizeReadsEachModuleOnceExceptTheFourCornerSizes) {
    const std::set<int> cornerSizes = {1, 3, 5, 7};  // 12x12, 16x16, 20x20, 24x24
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        SCOPED_TRACE(s);
        const int ncol = symbolAttribute(attrMappingCols, s);
        std::vector<uint8_t> modules = offMatrix(s);
        std::vector<uint8_t> codewords(codewordCount(s));
        EXPECT_EQ(readCodewords(modules.data(), codewords.data(), s, 7), codewordCount(s));
        int unvisited = 0;
        for (uint8_t m : modules) unvisited += (m & kModuleVisited) ? 0 : 1;
        EXPECT_EQ(unvisited, cornerSizes.count(s) ? 4 : 0);
        const size_t last = modules.size() - 1;
        EXPECT_EQ(modules[last] & 7, cornerSizes.count(s) ? 7 : 0);
        EXPECT_EQ(modules[last - ncol - 1] & 7, cornerSizes.count(s) ? 7 : 0);
        // Each codeword bit comes from its own module.
        const std::vector<int> map = testing::codewordModuleMap(s);
        EXPECT_EQ(std::set<int>(map.begin(), map.end()).size(), map.size());
    }
}

TEST(ModulePlacement, MaskSelectsTheOnBits) {
    struct Case { uint8_t flags; int mask; uint8_t expected; };
    for (const Case& c : {Case{0x10, 7, 0x00}, Case{0x17, 7, 0xFF}, Case{0x16, 1, 0x00},
                          Case{0x16, 2, 0xFF}, Case{0x11, 7, 0xFF}}) {
        std::vector<uint8_t> modules(64, c.flags);
        std::vector<uint8_t> codewords(8);
        readCodewords(modules.data(), codewords.data(), 0, c.mask);
        for (uint8_t cw : codewords) EXPECT_EQ(cw, c.expected) << int(c.flags) << " " << c.mask;
    }
}

TEST(ModulePlacement, SampledStateDoesNotCountAsPlaced) {
    // Modules already on (0x17) are still read: only 0x20 marks a placed module.
    std::vector<uint8_t> modules(64, 0x17);
    std::vector<uint8_t> codewords(8);
    EXPECT_EQ(readCodewords(modules.data(), codewords.data(), 0, 7), 8);
}

TEST(ModulePlacement, ModuleBitWrapsLikeTheSweep) {
    // nrow = ncol = 8: row -1 goes to row 7 with col + 4 - (12 % 8) = col; col -1 to col 7
    // with row + 0.
    std::vector<uint8_t> modules(64, 0x10);
    modules[7 * 8 + 3] = 0x17;
    uint8_t cw = 0;
    readModuleBit(modules.data(), 8, 8, -1, 3, cw, 0x40, 7);
    EXPECT_EQ(cw, 0x40);
    EXPECT_TRUE(modules[7 * 8 + 3] & kModuleVisited);
    // 6 x 28 (8x32 symbol): row -1 -> row 5, col + 4 - (10 % 8) = col + 2.
    std::vector<uint8_t> rect(6 * 28, 0x10);
    rect[5 * 28 + 4] = 0x17;
    cw = 0xFF;
    readModuleBit(rect.data(), 6, 28, -1, 2, cw, 0x01, 7);
    EXPECT_EQ(cw, 0xFF);
    readModuleBit(rect.data(), 6, 28, -1, 3, cw, 0x01, 7);
    EXPECT_EQ(cw, 0xFE);
    // col -1 -> col 27, row + 4 - (32 % 8) = row + 4.
    rect[4 * 28 + 27] = 0x17;
    cw = 0;
    readModuleBit(rect.data(), 6, 28, 0, -1, cw, 0x80, 7);
    EXPECT_EQ(cw, 0x80);
}

TEST(ModulePlacement, ModuleBitCarriedPastTheBottomContinuesAtTheTop) {
    // 6 x 44 (8x48 DMRE symbol): col -1 -> col 43, row + 4 - (48 % 8) = row + 4, and a row
    // of 6 or more continues at row - 6.
    std::vector<uint8_t> modules(6 * 44, 0x10);
    modules[0 * 44 + 43] = 0x17;
    uint8_t cw = 0;
    readModuleBit(modules.data(), 6, 44, 2, -1, cw, 0x80, 7);
    EXPECT_EQ(cw, 0x80);
    EXPECT_TRUE(modules[0 * 44 + 43] & kModuleVisited);
    modules[5 * 44 + 43] = 0x17;
    readModuleBit(modules.data(), 6, 44, 1, -1, cw, 0x01, 7);
    EXPECT_EQ(cw, 0x81);
    // Row 7 after the shift: row 1.
    modules[1 * 44 + 43] = 0x17;
    cw = 0;
    readModuleBit(modules.data(), 6, 44, 3, -1, cw, 0x02, 7);
    EXPECT_EQ(cw, 0x02);
}

TEST(ModulePlacement, FirstCodewordOfTenByTenUsesTheWrappedShape) {
    // The first character sits at row 4, column 0: its modules at columns -2 and -1 wrap to
    // columns 6 and 7 of the same rows (row + 4 - (12 % 8)).
    std::vector<uint8_t> modules(64, 0x10);
    const int expected[8][2] = {{2, 6}, {2, 7}, {3, 6}, {3, 7}, {3, 0}, {4, 6}, {4, 7}, {4, 0}};
    const std::vector<int> map = testing::codewordModuleMap(0);
    for (int bit = 0; bit < 8; ++bit) {
        EXPECT_EQ(map[bit], expected[bit][0] * 8 + expected[bit][1]) << bit;
    }
}

}  // namespace
}  // namespace ecc200

namespace ecc200 {
namespace {

// The map of every size places codewords so that the reading sweep gets
// them back, and marks exactly the modules of the fixed corner.
TEST(ModulePlacement, CodewordMapPlacesWhatTheSweepReadsBack) {
    std::mt19937 rng(7);
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        SCOPED_TRACE(s);
        const int count = codewordCount(s);
        const int ncol = symbolAttribute(attrMappingCols, s);
        std::vector<int32_t> map(symbolAttribute(attrMappingRows, s) * ncol, 99);
        ASSERT_EQ(mapCodewordModules(s, map.data()), count);
        const std::vector<uint8_t> codewords = testing::randomBytes(count, rng);
        std::vector<uint8_t> modules = offMatrix(s);
        int fixedOn = 0;
        for (size_t m = 0; m < map.size(); ++m) {
            if (map[m] == kFixedModuleOn) ++fixedOn;
            const bool on = map[m] >= 0 ? (codewords[map[m] / 8] & (0x80 >> (map[m] % 8))) != 0
                                        : map[m] == kFixedModuleOn;
            if (on) modules[m] = 0x17;
        }
        std::vector<uint8_t> read(count);
        ASSERT_EQ(readCodewords(modules.data(), read.data(), s, 7), count);
        EXPECT_EQ(read, codewords);
        const bool cornerSize = s == 1 || s == 3 || s == 5 || s == 7;
        EXPECT_EQ(fixedOn, cornerSize ? 2 : 0);
        if (cornerSize) {
            EXPECT_EQ(map.back(), kFixedModuleOn);
            EXPECT_EQ(map[map.size() - 2], kFixedModuleOff);
        }
    }
    EXPECT_EQ(mapCodewordModules(kAllSymbolSizeCount, nullptr), -1);
}

}  // namespace
}  // namespace ecc200
