#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "decode/reed_solomon.h"
#include "decode/symbol_size.h"
#include "support/symbol_codewords.h"

namespace ecc200 {
namespace {

using testing::encodeSymbolCodewords;
using testing::randomBytes;

std::vector<uint8_t> randomSymbol(int sizeIdx, std::mt19937& rng, bool isoLargest = false) {
    return encodeSymbolCodewords(randomBytes(symbolAttribute(attrDataWords, sizeIdx), rng), sizeIdx,
                                 isoLargest);
}

TEST(SymbolCorrection, ErrorFreeSymbolsAreAcceptedUnchanged) {
    std::mt19937 rng(5);
    for (int s = 0; s < kAllSymbolSizeCount; ++s) {
        const std::vector<uint8_t> clean = randomSymbol(s, rng);
        std::vector<uint8_t> codewords = clean;
        EXPECT_EQ(correctSymbolErrors(codewords.data(), s, -1), 1) << s;
        EXPECT_EQ(codewords, clean);
        EXPECT_EQ(correctSymbolErrors(codewords.data(), s, 0), 1) << s;
    }
}

TEST(SymbolCorrection, LargestSymbolGathersBlocksInSteps) {
    // Plain interleaving: block 8 from positions 8, 18, 28 ...; its 155 data codewords end at
    // 8 + 154 * 10 and its check codewords start at 8 + 155 * 10 = 1558.
    EXPECT_EQ(interleavedPosition(23, 8, 0, false), 8);
    EXPECT_EQ(interleavedPosition(23, 8, 154, false), 1548);
    EXPECT_EQ(interleavedPosition(23, 8, 155, false), 1558);
    EXPECT_EQ(interleavedPosition(23, 9, 155, false), 1559);
    EXPECT_EQ(interleavedPosition(23, 0, 155, false), 1550);  // last data codeword of block 0
    EXPECT_EQ(interleavedPosition(23, 0, 156, false), 1560);
    // Standard layout of the check codewords: check j of block b at 1558 + b + 10 j.
    EXPECT_EQ(interleavedPosition(23, 0, 156, true), 1558);
    EXPECT_EQ(interleavedPosition(23, 8, 155, true), 1566);
    EXPECT_EQ(interleavedPosition(23, 9, 155 + 61, true), 1558 + 9 + 610);
    EXPECT_EQ(interleavedPosition(23, 8, 154, true), 1548);
    // Every position belongs to exactly one block, in both layouts.
    for (bool iso : {false, true}) {
        std::vector<int> owners(2178, 0);
        for (int b = 0; b < 10; ++b) {
            for (int k = 0; k < blockDataLength(23, b) + 62; ++k) ++owners[interleavedPosition(23, b, k, iso)];
        }
        for (int count : owners) EXPECT_EQ(count, 1);
    }
}

TEST(SymbolCorrection, LargestSymbolDecodesInBothLayouts) {
    std::mt19937 rng(9);
    for (bool iso : {false, true}) {
        const std::vector<uint8_t> clean = randomSymbol(23, rng, iso);
        std::vector<uint8_t> codewords = clean;
        // Three errors in every block, the first check codeword of block 8 among them.
        for (int b = 0; b < 10; ++b) {
            for (int k : {0, 77, blockDataLength(23, b)}) codewords[interleavedPosition(23, b, k, iso)] ^= 0x33;
        }
        EXPECT_EQ(correctSymbolErrors(codewords.data(), 23, -1), 1) << iso;
        EXPECT_EQ(codewords, clean);
    }
}

class SymbolErrorInjection : public ::testing::TestWithParam<int> {};

TEST_P(SymbolErrorInjection, CapacityPerBlockIsCorrectedOneMoreIsRejected) {
    const int s = GetParam();
    std::mt19937 rng(100 + s);
    const int blocks = symbolAttribute(attrBlocks, s);
    const int capacity = symbolAttribute(attrBlockMaxCorrectable, s);
    const std::vector<uint8_t> clean = randomSymbol(s, rng);
    std::vector<uint8_t> codewords = clean;
    for (int b = 0; b < blocks; ++b) {
        const int n = blockDataLength(s, b) + symbolAttribute(attrBlockEccWords, s);
        // Distinct positions spread over data and check codewords.
        std::vector<int> order(n);
        for (int k = 0; k < n; ++k) order[k] = k;
        std::shuffle(order.begin(), order.end(), rng);
        for (int e = 0; e < capacity; ++e) {
            codewords[b + order[e] * blocks] ^= static_cast<uint8_t>(0xFF - e);
        }
    }
    std::vector<uint8_t> fixedUp = codewords;
    EXPECT_EQ(correctSymbolErrors(fixedUp.data(), s, -1), 1);
    EXPECT_EQ(fixedUp, clean);
    // The fix limit counts corrections over the whole symbol.
    fixedUp = codewords;
    EXPECT_EQ(correctSymbolErrors(fixedUp.data(), s, blocks * capacity), 1);
    fixedUp = codewords;
    EXPECT_EQ(correctSymbolErrors(fixedUp.data(), s, blocks * capacity - 1), 0);
    fixedUp = codewords;
    EXPECT_EQ(correctSymbolErrors(fixedUp.data(), s, 0), 0);

    // One more wrong codeword in the last block.
    const int b = blocks - 1;
    int k = 0;
    while (codewords[b + k * blocks] != clean[b + k * blocks]) ++k;
    codewords[b + k * blocks] ^= 0x81;
    EXPECT_EQ(correctSymbolErrors(codewords.data(), s, -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SymbolErrorInjection,
                         ::testing::Values(0, 1, 8, 9, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 29));
// The DMRE sizes, whose odd check counts (15, 27, 41) correct as many as the even count below.
INSTANTIATE_TEST_SUITE_P(Dmre, SymbolErrorInjection, ::testing::Range(kSymbolSizeCount, kAllSymbolSizeCount));

TEST(SymbolCorrection, EvenPositionsOfFiftyTwoHitBlockZeroOnly) {
    std::mt19937 rng(52);
    const std::vector<uint8_t> clean = randomSymbol(14, rng);
    std::vector<uint8_t> codewords = clean;
    // 21 errors at even positions fill block 0's capacity and leave block 1 clean.
    for (int e = 0; e < 21; ++e) codewords.at(2 * (e * 6)) ^= 0x42;
    std::vector<uint8_t> fixedUp = codewords;
    EXPECT_EQ(correctSymbolErrors(fixedUp.data(), 14, -1), 1);
    EXPECT_EQ(fixedUp, clean);
    // A 22nd at an even position is one too many for block 0.
    codewords.at(2 * 143) ^= 0x42;
    EXPECT_EQ(correctSymbolErrors(codewords.data(), 14, -1), 0);
    // The same 22 errors, one moved to an odd position, are within both blocks' capacity.
    codewords.at(2 * 143) ^= 0x42;
    codewords.at(2 * 143 + 1) ^= 0x42;
    EXPECT_EQ(correctSymbolErrors(codewords.data(), 14, -1), 1);
    EXPECT_EQ(codewords, clean);
}

TEST(SymbolCorrection, RandomSmallSymbolsAreRejected) {
    int accepted = 0;
    for (int seed = 0; seed < 2000; ++seed) {
        std::mt19937 rng(seed);
        for (int s : {0, 1, 2, 24, 25}) {
            const int count = symbolAttribute(attrDataWords, s) + symbolAttribute(attrEccWords, s);
            std::vector<uint8_t> codewords = randomBytes(count, rng);
            accepted += correctSymbolErrors(codewords.data(), s, -1);
        }
    }
    // About 2e-6 per 10x10 attempt and far less for the others.
    EXPECT_LE(accepted, 1);
}

TEST(SymbolCorrection, ReportsTheNumberOfCorrectedCodewords) {
    struct CountCase {
        int sizeIdx;
        int errorsPerBlock[10];  // by block
        bool isoLargest;
    };
    const CountCase cases[] = {
        {0, {0}, false},   {0, {1}, false},         {0, {2}, false},
        {9, {7, 11}, false},                        // 32x32: two blocks of capacity 18 / 2
        {14, {21, 3}, false},                       // 52x52
        {23, {1, 2, 3, 4, 5, 6, 7, 8, 9, 31}, false},
        {23, {0, 0, 0, 0, 0, 0, 0, 0, 30, 2}, true},
        {29, {3, 14}, false},                       // 16x48
    };
    for (const CountCase& c : cases) {
        std::mt19937 rng(7 * c.sizeIdx + c.errorsPerBlock[0]);
        const std::vector<uint8_t> clean = randomSymbol(c.sizeIdx, rng, c.isoLargest);
        std::vector<uint8_t> codewords = clean;
        const int blocks = symbolAttribute(attrBlocks, c.sizeIdx);
        int expected = 0;
        for (int b = 0; b < blocks; ++b) {
            for (int e = 0; e < c.errorsPerBlock[b]; ++e) {
                // Every third symbol of the block: data and check codewords alike.
                codewords[interleavedPosition(c.sizeIdx, b, 3 * e, c.isoLargest)] ^= uint8_t(0x5A + e);
            }
            expected += c.errorsPerBlock[b];
        }
        int32_t count = -7;
        EXPECT_EQ(correctSymbolErrors(codewords.data(), c.sizeIdx, -1, &count), 1) << c.sizeIdx;
        EXPECT_EQ(count, expected) << c.sizeIdx;
        EXPECT_EQ(codewords, clean) << c.sizeIdx;
        // Within the symbol's capacity.
        EXPECT_LE(count, symbolAttribute(attrMaxCorrectable, c.sizeIdx));
    }
}

TEST(SymbolCorrection, RejectedSymbolsLeaveTheCountAlone) {
    std::mt19937 rng(3);
    std::vector<uint8_t> codewords = randomSymbol(0, rng);
    for (int k : {0, 2, 4}) codewords[k] ^= 0x11;  // three errors, capacity two
    int32_t count = -7;
    EXPECT_EQ(correctSymbolErrors(codewords.data(), 0, -1, &count), 0);
    EXPECT_EQ(count, -7);
    // Over the fix limit: corrected, but not accepted.
    codewords = randomSymbol(0, rng);
    codewords[1] ^= 0x11;
    codewords[5] ^= 0x22;
    EXPECT_EQ(correctSymbolErrors(codewords.data(), 0, 1, &count), 0);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(correctSymbolErrors(codewords.data(), 0, -1, nullptr), 1);
}

TEST(SymbolCorrection, UnknownSizeIsRejected) {
    std::vector<uint8_t> codewords(16, 0);
    EXPECT_EQ(correctSymbolErrors(codewords.data(), 48, -1), 0);
    EXPECT_EQ(correctSymbolErrors(codewords.data(), -1, -1), 0);
}

}  // namespace
}  // namespace ecc200
