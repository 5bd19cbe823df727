/*
 * Checks the field tables and the block decoder against slow arithmetic and a reference encoder.
 * Blocks are built as data followed by check symbols, damaged on purpose, and handed to
 * rsDecodeBlock, which corrects in place and returns the number of changed symbols or -1. A codec
 * is made from the number of check symbols and 255 minus the block length. The correction tests
 * also compare the block after a rejection, because it must then be exactly as received.
 */
#include "decode/reed_solomon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "decode/galois_field.h"
#include "support/reference_rs_encoder.h"

namespace ecc200 {
namespace {

using testing::rootsPolynomial;
using testing::rsCheckSymbols;
using testing::slowGfMul;
using testing::slowSyndrome;

TEST(GaloisField, TablesFollowTheFieldPolynomial) {
    EXPECT_EQ(gfExp[0], 1);
    // 2^8 is 0x100, one bit too wide for a symbol; taking off the field polynomial 0x12D leaves
    // 0x2D.
    EXPECT_EQ(gfExp[8], 0x2D);
    EXPECT_EQ(gfLog[0x2D], 8);
    // Zero is no power of 2, so it has no logarithm: 255 marks it, and entry 255 of the power
    // table leads back to 0. Real exponents end at 254.
    EXPECT_EQ(gfExp[255], 0);
    EXPECT_EQ(gfLog[0], 255);
    for (int x = 1; x < 256; ++x) EXPECT_EQ(gfExp[gfLog[x]], x);
    for (int a = 0; a < 256; a += 7) {
        for (int b = 0; b < 256; b += 5) {
            EXPECT_EQ(gfMul(a, b), slowGfMul(a, b));
            if (b != 0) {
                EXPECT_EQ(gfMul(gfDiv(a, b), b), a);
            }
        }
    }
    EXPECT_EQ(gfReduce(-1), 254);
    // A multiple of 255 has to reduce to 0 and not to 255, which is the mark for zero.
    EXPECT_EQ(gfReduce(-255 * 68), 0);
    EXPECT_EQ(gfPow2(-1), gfExp[254]);
}

TEST(ReedSolomon, CodecLimits) {
    EXPECT_TRUE(rsCodecValid(createRsCodec(68, 255 - 243)));
    EXPECT_TRUE(rsCodecValid(createRsCodec(0, 0)));
    EXPECT_TRUE(rsCodecValid(createRsCodec(5, 249)));  // one data symbol left
    // 5 + 250 uses up all 255 symbols and leaves none for data.
    EXPECT_FALSE(rsCodecValid(createRsCodec(5, 250)));
    EXPECT_FALSE(rsCodecValid(createRsCodec(69, 0)));
    EXPECT_FALSE(rsCodecValid(createRsCodec(-1, 0)));
    EXPECT_FALSE(rsCodecValid(createRsCodec(5, -1)));
    std::vector<uint8_t> block(10, 1);
    EXPECT_EQ(rsDecodeBlock(createRsCodec(69, 0), block.data(), true), -1);
}

struct BlockShape { int data; int nroots; };

// Takes the generator by reference, so successive calls give different blocks from one seed.
std::vector<uint8_t> encodedBlock(const BlockShape& shape, std::mt19937& rng) {
    std::vector<uint8_t> block(shape.data);
    for (auto& b : block) b = static_cast<uint8_t>(rng());
    const std::vector<uint8_t> check = rsCheckSymbols(block, shape.nroots);
    block.insert(block.end(), check.begin(), check.end());
    return block;
}

// Odd and even root counts are mixed, since capacity rounds down: 5 roots correct 2 symbols, 36
// correct 18. The longest block is 175 + 68 = 243 symbols.
const BlockShape kShapes[] = {{3, 5}, {5, 7}, {10, 11}, {62, 36}, {102, 42}, {156, 62}, {175, 68}};

TEST(ReedSolomon, ReferenceEncoderBlocksHaveZeroSyndromes) {
    std::mt19937 rng(1);
    for (const BlockShape& shape : kShapes) {
        const std::vector<uint8_t> block = encodedBlock(shape, rng);
        for (int i = 1; i <= shape.nroots; ++i) EXPECT_EQ(slowSyndrome(block, i), 0);
        std::vector<uint8_t> copy = block;
        const RsCodec codec = createRsCodec(shape.nroots, 255 - int(block.size()));
        EXPECT_EQ(rsDecodeBlock(codec, copy.data(), true), 0);
        EXPECT_EQ(copy, block);
    }
}

TEST(ReedSolomon, CorrectsUpToCapacityAndRejectsOneMore) {
    std::mt19937 rng(7);
    for (const BlockShape& shape : kShapes) {
        const int n = shape.data + shape.nroots;
        const RsCodec codec = createRsCodec(shape.nroots, 255 - n);
        for (int trial = 0; trial < 20; ++trial) {
            const std::vector<uint8_t> clean = encodedBlock(shape, rng);
            const int capacity = shape.nroots / 2;
            // The first trial sits exactly at capacity; the others draw from 1 to capacity.
            const int errors = trial == 0 ? capacity : 1 + int(rng() % capacity);
            std::vector<int> order(n);
            for (int k = 0; k < n; ++k) order[k] = k;
            // A shuffled list of positions gives distinct ones, so the number of damaged symbols
            // is exactly the count expected back.
            std::shuffle(order.begin(), order.end(), rng);
            std::vector<uint8_t> damaged = clean;
            // The mask is 1 to 255, never 0, so each chosen symbol really changes.
            for (int e = 0; e < errors; ++e) damaged[order[e]] ^= static_cast<uint8_t>(1 + rng() % 255);
            std::vector<uint8_t> block = damaged;
            // With correction switched off, a damaged block is refused and not repaired.
            EXPECT_EQ(rsDecodeBlock(codec, block.data(), false), -1);
            EXPECT_EQ(block, damaged);
            EXPECT_EQ(rsDecodeBlock(codec, block.data(), true), errors) << shape.nroots;
            EXPECT_EQ(block, clean);
            // One error beyond capacity: rejected and left as it was.
            std::vector<uint8_t> over = clean;
            // With an odd root count no other codeword can be in reach: 5 roots put codewords at
            // least 6 apart, so 3 errors leave 3 to the next. With an even count one can: 36 roots
            // give distance 37, and 19 errors may leave 18. There the rejection rests on the fixed
            // seed.
            for (int e = 0; e <= capacity; ++e) over[order[e]] ^= static_cast<uint8_t>(1 + rng() % 255);
            block = over;
            EXPECT_EQ(rsDecodeBlock(codec, block.data(), true), -1) << shape.nroots;
            EXPECT_EQ(block, over);
        }
    }
}

TEST(ReedSolomon, FirstAndLastSymbolsAreCorrected) {
    std::mt19937 rng(3);
    const BlockShape shape{10, 11};
    const RsCodec codec = createRsCodec(11, 255 - 21);
    const std::vector<uint8_t> clean = encodedBlock(shape, rng);
    for (int position : {0, 9, 10, 20}) {  // first data, last data, first and last check
        std::vector<uint8_t> block = clean;
        block[position] ^= 0x5A;
        EXPECT_EQ(rsDecodeBlock(codec, block.data(), true), 1) << position;
        EXPECT_EQ(block, clean);
    }
}

// Received words with chosen syndromes: a product of (x - 2^i) vanishes exactly at its roots.
std::vector<uint8_t> blockWithRoots(int first, int last, int n) {
    std::vector<uint8_t> poly = rootsPolynomial(first, last);
    // Zeros in front are the highest powers and leave the polynomial's value unchanged. n must be
    // at least the polynomial's size, or the unsigned subtraction wraps.
    std::vector<uint8_t> block(n - poly.size(), 0);
    block.insert(block.end(), poly.begin(), poly.end());
    return block;
}

TEST(ReedSolomon, LocatorOfDegreeZeroIsRejected) {
    // Only S1 is non-zero: the locator update cancels back to 1, which has no roots.
    for (int nroots : {5, 11, 42}) {
        const int n = 3 * nroots;
        std::vector<uint8_t> block = blockWithRoots(2, nroots, n);
        // Confirms the premise first, so that a rejection below is due to the intended syndromes.
        ASSERT_NE(slowSyndrome(block, 1), 0);
        for (int i = 2; i <= nroots; ++i) ASSERT_EQ(slowSyndrome(block, i), 0);
        const std::vector<uint8_t> before = block;
        EXPECT_EQ(rsDecodeBlock(createRsCodec(nroots, 255 - n), block.data(), true), -1);
        EXPECT_EQ(block, before);
    }
}

TEST(ReedSolomon, LocatorOfFullDegreeStaysInItsArrays) {
    // Only S68 is non-zero: the locator reaches degree 68, beyond what can be corrected.
    const int nroots = 68;
    const int n = 243;
    std::vector<uint8_t> block = blockWithRoots(1, 67, n);
    ASSERT_NE(slowSyndrome(block, 68), 0);
    const std::vector<uint8_t> before = block;
    EXPECT_EQ(rsDecodeBlock(createRsCodec(nroots, 255 - n), block.data(), true), -1);
    EXPECT_EQ(block, before);
}

TEST(ReedSolomon, ErrorInTheShortenedPartIsRejected) {
    // Adding e * (x^E mod g) to the check symbols gives the syndromes of a single error at
    // x^E; with E beyond the block's highest power that error lies in the shortened part,
    // which is known to be zero, so the block is not a correctable one.
    std::mt19937 rng(21);
    const BlockShape shape{10, 11};
    const int n = shape.data + shape.nroots;
    const RsCodec codec = createRsCodec(shape.nroots, 255 - n);
    const std::vector<uint8_t> clean = encodedBlock(shape, rng);
    // The block's highest power is n - 1 = 20, so 21 is the first one outside it and 254 the last
    // before exponents wrap.
    for (int power : {n, n + 1, 200, 254}) {
        // The encoder shifts its data up by the check symbols: for power 21 there are 11 data
        // symbols, the first worth x^10, and 11 more places make it x^21.
        std::vector<uint8_t> xPower(power - shape.nroots + 1, 0);
        xPower[0] = 1;
        const std::vector<uint8_t> remainder = rsCheckSymbols(xPower, shape.nroots);
        std::vector<uint8_t> block = clean;
        for (int j = 0; j < shape.nroots; ++j) block[shape.data + j] ^= slowGfMul(remainder[j], 0x3C);
        const std::vector<uint8_t> before = block;
        EXPECT_EQ(rsDecodeBlock(codec, block.data(), true), -1) << power;
        EXPECT_EQ(block, before);
    }
    // The same construction inside the block is an ordinary single error.
    std::vector<uint8_t> xPower(n - 1 - shape.nroots + 1, 0);
    xPower[0] = 1;
    const std::vector<uint8_t> remainder = rsCheckSymbols(xPower, shape.nroots);
    std::vector<uint8_t> block = clean;
    for (int j = 0; j < shape.nroots; ++j) block[shape.data + j] ^= slowGfMul(remainder[j], 0x3C);
    EXPECT_EQ(rsDecodeBlock(codec, block.data(), true), 1);
    std::vector<uint8_t> expected = clean;
    // The altered check symbols stay as received: together with the change to the first symbol
    // they form a valid codeword, though a different one from the clean block.
    for (int j = 0; j < shape.nroots; ++j) expected[shape.data + j] ^= slowGfMul(remainder[j], 0x3C);
    expected[0] ^= 0x3C;  // x^(n-1) is the first symbol
    EXPECT_EQ(block, expected);
}

TEST(ReedSolomon, RandomBlocksAreRarelyAccepted) {
    // A random word lies within distance t of a codeword with probability about
    // C(n, t) * 255^t / 256^(2t) (for 10x10: about 2e-6); allow a generous margin.
    struct Case { int data, nroots, trials, allowed; };
    // At about 2e-6 a word, 20000 trials of the first case give some 0.04 acceptances on average.
    for (const Case& c : {Case{3, 5, 20000, 2}, Case{5, 7, 20000, 2}, Case{8, 10, 20000, 2},
                          Case{10, 11, 20000, 2}}) {
        std::mt19937 rng(11 + c.nroots);
        const int n = c.data + c.nroots;
        const RsCodec codec = createRsCodec(c.nroots, 255 - n);
        int accepted = 0;
        for (int trial = 0; trial < c.trials; ++trial) {
            std::vector<uint8_t> block(n);
            for (auto& b : block) b = static_cast<uint8_t>(rng());
            const int result = rsDecodeBlock(codec, block.data(), true);
            if (result >= 0) {
                ++accepted;
                // An accepted random word is no error in itself, but what comes back must be a
                // true codeword.
                for (int i = 1; i <= c.nroots; ++i) EXPECT_EQ(slowSyndrome(block, i), 0);
            }
        }
        EXPECT_LE(accepted, c.allowed) << c.nroots;
    }
}

}  // namespace
}  // namespace ecc200
