#include "locate/edge_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace ecc200 {
namespace {

struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};
using ImagePtr = std::unique_ptr<PixelImage, ImageDeleter>;

const double kFullStep = 4 * 255 * std::sqrt(3.0);

void setPixel(PixelImage& image, int x, int y, uint8_t b0, uint8_t b1, uint8_t b2) {
    const int32_t i = pixelIndex(image, x, y);
    ASSERT_GE(i, 0);
    image.pixels[i * 3] = b0;
    image.pixels[i * 3 + 1] = b1;
    image.pixels[i * 3 + 2] = b2;
}

void fill(PixelImage& image, uint8_t v) {
    std::memset(image.pixels, v, static_cast<size_t>(image.width) * image.height * 3);
}

// A 3x3 picture, white except the listed ring positions around the centre (1, 1).
const int kRingDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
const int kRingDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

ImagePtr ringPicture(std::initializer_list<int> blackPositions) {
    ImagePtr image(createPixelImage(3, 3));
    fill(*image, 255);
    for (int j : blackPositions) setPixel(*image, 1 + kRingDx[j], 1 + kRingDy[j], 0, 0, 0);
    return image;
}

bool allCellsZero(const PixelImage& image) { return edgeCacheFilledCount(image) == 0; }

bool entryFilled(const PixelImage& image, int x, int y) {
    return edgeCacheHolds(image, x, y);
}

void expectZeroCell(const EdgeCacheCell& c) {
    EXPECT_EQ(c.testedMask, 0);
    EXPECT_EQ(c.edgeDir, 0);
    EXPECT_EQ(c.scanDir, 0);
    EXPECT_EQ(c.magnitude, 0);
    EXPECT_EQ(c.gradient.x, 0);
    EXPECT_EQ(c.gradient.y, 0);
    EXPECT_EQ(c.gradient.z, 0);
}

void expectSameCell(const EdgeCacheCell& a, const EdgeCacheCell& b) {
    EXPECT_EQ(a.testedMask, b.testedMask);
    EXPECT_EQ(a.edgeDir, b.edgeDir);
    EXPECT_EQ(a.scanDir, b.scanDir);
    EXPECT_EQ(a.magnitude, b.magnitude);
    EXPECT_EQ(a.gradient.x, b.gradient.x);
    EXPECT_EQ(a.gradient.y, b.gradient.y);
    EXPECT_EQ(a.gradient.z, b.gradient.z);
}

TEST(EdgeCache, OutsideTheBoundsAnswersTheZeroCellAndStoresNothing) {
    ImagePtr image(createPixelImage(4, 4));
    const int positions[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {100, 100}, {-5, 2}};
    for (const auto& p : positions) expectZeroCell(edgeCacheLookup(*image, p[0], p[1], 15));
    EXPECT_TRUE(image->cacheIsClear);
    EXPECT_TRUE(allCellsZero(*image));
    // Narrowed scaled bounds count, not the allocation.
    image->xMinScaled = 1;
    expectZeroCell(edgeCacheLookup(*image, 0, 2, 15));
    EXPECT_TRUE(allCellsZero(*image));
}

TEST(EdgeCache, EmptyMaskAnswersTheZeroCell) {
    ImagePtr image = ringPicture({0, 6, 7});
    expectZeroCell(edgeCacheLookup(*image, 1, 1, 0));
    expectZeroCell(edgeCacheLookup(*image, 1, 1, 16));  // no direction code in it
    EXPECT_TRUE(image->cacheIsClear);
    EXPECT_TRUE(allCellsZero(*image));
    // A stored cell is neither answered nor replaced by an empty question.
    const EdgeCacheCell stored = edgeCacheLookup(*image, 1, 1, 15);
    expectZeroCell(edgeCacheLookup(*image, 1, 1, 0));
    expectSameCell(edgeCacheLookup(*image, 1, 1, 15), stored);
}

TEST(EdgeCache, UniformNeighbourhoodIsDegenerate) {
    ImagePtr image(createPixelImage(3, 3));
    fill(*image, 77);
    const EdgeCacheCell c = edgeCacheLookup(*image, 1, 1, 15);
    EXPECT_EQ(c.testedMask, 15);
    EXPECT_EQ(c.edgeDir, 1);
    EXPECT_EQ(c.scanDir, 2);
    EXPECT_EQ(c.magnitude, -1);
    EXPECT_EQ(c.gradient.x, 0);
    EXPECT_EQ(c.gradient.y, 0);
    EXPECT_EQ(c.gradient.z, 0);
    EXPECT_EQ(edgeCacheFilledCount(*image), 1);
    expectSameCell(edgeCacheLookup(*image, 1, 1, 15), c);
}

TEST(EdgeCache, KernelOnBlackWhiteNeighbourhoods) {
    // Channel sums per code follow from the weight tables: a white ring with
    // black positions B sums to -255 * (sum of the weights at B).
    struct Case {
        const char* name;
        std::initializer_list<int> black;
        int mask;
        int edgeDir, scanDir;
        double sign;   // of the gradient's channels
        double steps;  // channel sum in units of 255
    };
    const Case cases[] = {
        {"black left column", {0, 6, 7}, 15, 2, 2, +1, 4},
        {"black right column", {2, 3, 4}, 15, 2, 2, -1, 4},
        {"black bottom row", {0, 1, 2}, 15, 8, 8, +1, 4},
        {"black top row", {4, 5, 6}, 15, 8, 8, -1, 4},
        // Codes 2 and 8 tie at 3 x 255: the axis tie goes to 2.
        {"black lower right corner", {1, 2, 3}, 15, 1, 2, -1, 4},
        {"black upper left corner", {5, 6, 7}, 15, 1, 2, +1, 4},
        {"black upper right corner", {3, 4, 5}, 15, 4, 2, -1, 4},
        {"black lower left corner", {7, 0, 1}, 15, 4, 2, +1, 4},
        // Asked for the axis pair only, the corner's tie gives 2.
        {"corner asked 10", {3, 4, 5}, 10, 2, 2, -1, 3},
        {"bottom row asked 10", {0, 1, 2}, 10, 8, 8, +1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = ringPicture(c.black);
        const EdgeCacheCell cell = edgeCacheLookup(*image, 1, 1, c.mask);
        EXPECT_EQ(cell.testedMask, c.mask);
        EXPECT_EQ(cell.edgeDir, c.edgeDir);
        EXPECT_EQ(cell.scanDir, c.scanDir);
        EXPECT_NEAR(cell.magnitude, c.steps * 255 * std::sqrt(3.0), 1e-9);
        const double unit = c.sign / std::sqrt(3.0);
        EXPECT_NEAR(cell.gradient.x, unit, 1e-12);
        EXPECT_NEAR(cell.gradient.y, unit, 1e-12);
        EXPECT_NEAR(cell.gradient.z, unit, 1e-12);
    }
}

TEST(EdgeCache, GradientKeepsTheStoredByteOrder) {
    // Only byte 0 changes across the edge: the gradient points along x only.
    ImagePtr image(createPixelImage(3, 3));
    fill(*image, 100);
    for (int y = 0; y < 3; ++y) setPixel(*image, 0, y, 40, 100, 100);
    const EdgeCacheCell c = edgeCacheLookup(*image, 1, 1, 15);
    EXPECT_EQ(c.edgeDir, 2);
    EXPECT_NEAR(c.magnitude, 4 * 60, 1e-9);
    EXPECT_EQ(c.gradient.x, 1);
    EXPECT_EQ(c.gradient.y, 0);
    EXPECT_EQ(c.gradient.z, 0);
}

// The four kernels written out, one row of weights per code, for comparison.
const int kKernel[4][8] = {
    {0, 1, 2, 1, 0, -1, -2, -1},
    {-1, 0, 1, 2, 1, 0, -1, -2},
    {-2, -1, 0, 1, 2, 1, 0, -1},
    {-1, -2, -1, 0, 1, 2, 1, 0},
};

EdgeCacheCell referenceCell(const PixelImage& image, int x, int y, int mask) {
    EdgeCacheCell cell{};
    cell.testedMask = static_cast<uint8_t>(mask);
    long best = -1, bestAxis = -1;
    double sums[3] = {0, 0, 0};
    for (int d = 0; d < 4; ++d) {
        const int code = 1 << d;
        if (!(mask & code)) continue;
        long s[3] = {0, 0, 0};
        for (int j = 0; j < 8; ++j) {
            const int nx = std::min(std::max(x + kRingDx[j], 0), image.width - 1);
            const int ny = std::min(std::max(y + kRingDy[j], 0), image.height - 1);
            uint8_t b[3] = {0, 0, 0};
            readPixel(image, nx, ny, b);
            for (int k = 0; k < 3; ++k) s[k] += kKernel[d][j] * b[k];
        }
        const long sq = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
        if ((code == 2 || code == 8) && sq > bestAxis) {
            bestAxis = sq;
            cell.scanDir = static_cast<uint8_t>(code);
        }
        if (sq > best) {
            best = sq;
            cell.edgeDir = static_cast<uint8_t>(code);
            for (int k = 0; k < 3; ++k) sums[k] = static_cast<double>(s[k]);
        }
    }
    const double len = std::sqrt(sums[0] * sums[0] + sums[1] * sums[1] + sums[2] * sums[2]);
    cell.magnitude = len < 1e-6 ? -1 : len;
    const double f = len < 1e-6 ? 1 : 1 / len;
    cell.gradient = ColorVec{sums[0] * f, sums[1] * f, sums[2] * f};
    return cell;
}

TEST(EdgeCache, MatchesTheWrittenKernelsForEveryMaskOnNoise) {
    std::mt19937 rng(12345);
    ImagePtr image(createPixelImage(9, 7));
    for (int i = 0; i < 9 * 7 * 3; ++i) image->pixels[i] = static_cast<uint8_t>(rng() & 0xff);
    // Posterised noise makes ties between codes common.
    ImagePtr coarse(createPixelImage(9, 7));
    for (int i = 0; i < 9 * 7 * 3; ++i) coarse->pixels[i] = (rng() & 1) ? 255 : 0;
    for (PixelImage* picture : {image.get(), coarse.get()}) {
        // Each mask once as the question that fills the entries (after a
        // wipe), and each once answered from entries that another mask filled.
        for (bool fresh : {true, false}) {
            for (int mask = 1; mask <= 15; ++mask) {
                if (fresh) clearEdgeCacheStorage(*picture);
                for (int y = 0; y < picture->height; ++y)
                    for (int x = 0; x < picture->width; ++x) {
                        SCOPED_TRACE(testing::Message() << "mask " << mask << " at " << x << ","
                                                        << y << (fresh ? " fresh" : " stored"));
                        const EdgeCacheCell got = edgeCacheLookup(*picture, x, y, mask);
                        const EdgeCacheCell want = referenceCell(*picture, x, y, mask);
                        // The written arithmetic, bit for bit.
                        expectSameCell(got, want);
                        const EdgeStrength strength = edgeCacheStrength(*picture, x, y, mask);
                        EXPECT_EQ(strength.edgeDir, want.edgeDir);
                        EXPECT_EQ(strength.scanDir, want.scanDir);
                        EXPECT_EQ(strength.magnitude, want.magnitude);
                        EXPECT_EQ(edgeCacheMagnitude(*picture, x, y, mask), want.magnitude);
                    }
            }
        }
    }
}

TEST(EdgeCache, BorderPixelsRepeatTheNearestRowOrColumn) {
    // The same picture with one replicated pixel around it gives the same cells.
    std::mt19937 rng(777);
    const int w = 6, h = 5;
    ImagePtr image(createPixelImage(w, h));
    for (int i = 0; i < w * h * 3; ++i) image->pixels[i] = static_cast<uint8_t>(rng() & 0xff);
    ImagePtr padded(createPixelImage(w + 2, h + 2));
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            uint8_t b[3] = {0, 0, 0};
            readPixel(*image, std::min(std::max(x, 0), w - 1), std::min(std::max(y, 0), h - 1), b);
            setPixel(*padded, x + 1, y + 1, b[0], b[1], b[2]);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            expectSameCell(edgeCacheLookup(*image, x, y, 15), edgeCacheLookup(*padded, x + 1, y + 1, 15));
        }
}

TEST(EdgeCache, BorderPixelOfAnEdgeAlongTheBorder) {
    // Column 0 black, the rest white: at (0, y) the missing column -1 repeats
    // column 0, so the pixel sees a full step to the right.
    ImagePtr image(createPixelImage(4, 4));
    fill(*image, 255);
    for (int y = 0; y < 4; ++y) setPixel(*image, 0, y, 0, 0, 0);
    for (int y = 0; y < 4; ++y) {
        const EdgeCacheCell c = edgeCacheLookup(*image, 0, y, 15);
        EXPECT_EQ(c.edgeDir, 2);
        EXPECT_NEAR(c.magnitude, kFullStep, 1e-9);
    }
}

// The reuse rules: after a lookup the picture changes, so a stored answer
// shows as the old result and a recomputation as the new one.
TEST(EdgeCache, NeighboursClampToThePictureAndReadThroughTheBounds) {
    // Neighbours are clamped to the picture's columns and rows, not to the
    // scaled bounds; one beyond the bounds is read like any pixel outside
    // them, which answers no colour and leaves its bytes at zero.
    ImagePtr image(createPixelImage(5, 3));
    fill(*image, 255);
    image->xMaxScaled = 2;
    const EdgeCacheCell c = edgeCacheLookup(*image, 2, 1, 15);
    // Column 3 reads as black: a full step down toward the right.
    EXPECT_EQ(c.edgeDir, 2);
    EXPECT_EQ(c.scanDir, 2);
    EXPECT_NEAR(c.magnitude, kFullStep, 1e-9);
    EXPECT_NEAR(c.gradient.x, -1 / std::sqrt(3.0), 1e-12);
    // One column further in, the ring spans columns 0 to 2, all white.
    EXPECT_EQ(edgeCacheLookup(*image, 1, 1, 15).magnitude, -1);
}

TEST(EdgeCache, EveryLaterQuestionIsAnsweredFromTheFirstFilling) {
    // The first question fills the entry; after that the picture changes,
    // so an answer computed again would differ. Every later question, with
    // any mask, gets the answer of the picture as it was at the filling.
    for (std::initializer_list<int> black :
         {std::initializer_list<int>{0, 6, 7}, {0, 1, 2}, {1, 2, 3}, {3, 4, 5}}) {
        const ImagePtr original = ringPicture(black);
        for (int firstMask : {15, 10, 2, 1}) {
            SCOPED_TRACE(testing::Message() << "first mask " << firstMask);
            ImagePtr image = ringPicture(black);
            edgeCacheLookup(*image, 1, 1, firstMask);
            fill(*image, 255);
            for (int mask = 1; mask <= 15; ++mask) {
                SCOPED_TRACE(testing::Message() << "mask " << mask);
                expectSameCell(edgeCacheLookup(*image, 1, 1, mask), referenceCell(*original, 1, 1, mask));
            }
        }
    }
}

TEST(EdgeCache, AnswerNamesTheQuestionAskedAndItsWinners) {
    struct Case {
        const char* name;
        std::initializer_list<int> black;
        int firstMask, secondMask;
        int edgeDir, scanDir;  // of the second answer
    };
    const Case cases[] = {
        // A single code that lost the four-way question answers for itself.
        {"code 1 of an axis winner", {0, 6, 7}, 15, 1, 1, 0},
        {"code 4 of an axis winner", {0, 6, 7}, 15, 4, 4, 0},
        {"code 8 of an axis winner", {0, 6, 7}, 15, 8, 8, 8},
        {"code 2 of a diagonal winner", {1, 2, 3}, 15, 2, 2, 2},
        // The winner alone: its own code, scanDir only when it is an axis code.
        {"code 2 of an axis winner", {0, 6, 7}, 15, 2, 2, 2},
        {"code 1 of a diagonal winner", {1, 2, 3}, 15, 1, 1, 0},
        // The axis pair of a diagonal winner, and of an axis winner.
        {"10 of a diagonal winner", {1, 2, 3}, 15, 10, 2, 2},
        {"10 of an axis winner", {0, 1, 2}, 15, 10, 8, 8},
        // A larger question than the first one.
        {"15 after 10", {0, 6, 7}, 10, 15, 2, 2},
        {"15 after 2", {1, 2, 3}, 2, 15, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = ringPicture(c.black);
        edgeCacheLookup(*image, 1, 1, c.firstMask);
        const EdgeCacheCell cell = edgeCacheLookup(*image, 1, 1, c.secondMask);
        EXPECT_EQ(cell.testedMask, c.secondMask);
        EXPECT_EQ(cell.edgeDir, c.edgeDir);
        EXPECT_EQ(cell.scanDir, c.scanDir);
        expectSameCell(cell, referenceCell(*image, 1, 1, c.secondMask));
    }
}

TEST(EdgeCache, DiagonalWinnerIsRecomputedForTheAxisPairAndAgainForAllFour) {
    ImagePtr image = ringPicture({1, 2, 3});
    const EdgeCacheCell four = edgeCacheLookup(*image, 1, 1, 15);
    ASSERT_EQ(four.edgeDir, 1);
    const EdgeCacheCell pair = edgeCacheLookup(*image, 1, 1, 10);
    EXPECT_EQ(pair.testedMask, 10);
    EXPECT_EQ(pair.edgeDir, 2);
    EXPECT_NEAR(pair.magnitude, 3 * 255 * std::sqrt(3.0), 1e-9);
    const EdgeCacheCell again = edgeCacheLookup(*image, 1, 1, 15);
    expectSameCell(again, four);
}

// The cache once kept one answer per pixel and served a later question from
// it by three rules, so that an answer could carry the testedMask and scanDir
// of an earlier, larger question. This model of it shows that every field a
// caller reads is the same as the fresh answer that the cache now gives:
// a seed (15) reads all fields, the probe's question (10) edgeDir, scanDir
// and magnitude, and a single code (trail steps: magnitude and gradient;
// neighbours across an edge: magnitude) never its testedMask or scanDir.
struct HistoryCache {
    std::vector<EdgeCacheCell> cells;
    EdgeCacheCell lookup(const PixelImage& image, int x, int y, int mask) {
        EdgeCacheCell& c = cells[static_cast<size_t>(pixelIndex(image, x, y))];
        const bool reuse = mask == c.testedMask || mask == c.edgeDir ||
                           (mask == 10 && c.testedMask == 15 && (c.edgeDir == 2 || c.edgeDir == 8));
        if (!reuse) c = referenceCell(image, x, y, mask);
        return c;
    }
};

TEST(EdgeCache, FieldsThatCallersReadNeverDependedOnEarlierQuestions) {
    std::mt19937 rng(4242);
    const int w = 7, h = 6;
    ImagePtr image(createPixelImage(w, h));
    for (int i = 0; i < w * h * 3; ++i) image->pixels[i] = (rng() & 1) ? 255 : (rng() & 1) ? 0 : 128;
    HistoryCache history{std::vector<EdgeCacheCell>(static_cast<size_t>(w * h), EdgeCacheCell{})};
    const int masks[] = {15, 10, 1, 2, 4, 8};
    int historyShown = 0;
    for (int q = 0; q < 20000; ++q) {
        const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
        const int mask = masks[rng() % 6];
        const EdgeCacheCell old = history.lookup(*image, x, y, mask);
        const EdgeCacheCell now = edgeCacheLookup(*image, x, y, mask);
        SCOPED_TRACE(testing::Message() << "mask " << mask << " at " << x << "," << y);
        ASSERT_EQ(now.edgeDir, old.edgeDir);
        ASSERT_EQ(now.magnitude, old.magnitude);
        ASSERT_EQ(now.gradient.x, old.gradient.x);
        ASSERT_EQ(now.gradient.y, old.gradient.y);
        ASSERT_EQ(now.gradient.z, old.gradient.z);
        if (mask == 15 || mask == 10) {
            ASSERT_EQ(now.scanDir, old.scanDir);
        }
        if (mask == 15) {
            ASSERT_EQ(old.testedMask, 15);
        }
        // What the old cache carried over, and no caller reads.
        if (old.testedMask != now.testedMask || old.scanDir != now.scanDir) ++historyShown;
        expectSameCell(now, referenceCell(*image, x, y, mask));
    }
    EXPECT_GT(historyShown, 100);
}

TEST(EdgeCache, ALookupFillsOnlyItsPixelAndLeavesTheClearFlag) {
    // The flag belongs to the scan context; lookups never write it, so that
    // threads sharing the picture write nothing but entries.
    ImagePtr image = ringPicture({0, 6, 7});
    EXPECT_TRUE(image->cacheIsClear);
    edgeCacheLookup(*image, 1, 1, 15);
    EXPECT_TRUE(image->cacheIsClear);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(entryFilled(*image, x, y), x == 1 && y == 1);
    // Other masks and the lighter answers read the same entry.
    edgeCacheStrength(*image, 1, 1, 10);
    edgeCacheMagnitude(*image, 1, 1, 4);
    EXPECT_EQ(edgeCacheFilledCount(*image), 1);
}

TEST(EdgeCache, ExtremeChannelSumsSurviveTheStorage) {
    // Sums of +-4 x 255 in every channel and direction, and mixed signs.
    ImagePtr image(createPixelImage(3, 3));
    const int32_t extremes[][4][3] = {
        {{1020, 1020, 1020}, {-1020, -1020, -1020}, {1020, -1020, 0}, {0, 1, -1}},
        {{-1020, 0, 1020}, {1, -1, 1020}, {-1020, 1020, -1020}, {1020, 1020, -1020}},
    };
    for (const auto& sums : extremes) {
        edgeCacheStoreSums(*image, pixelIndex(*image, 1, 1), sums);
        for (int d = 0; d < 4; ++d) {
            const EdgeCacheCell c = edgeCacheLookup(*image, 1, 1, 1 << d);
            const double len = std::sqrt(static_cast<double>(sums[d][0]) * sums[d][0] +
                                         static_cast<double>(sums[d][1]) * sums[d][1] +
                                         static_cast<double>(sums[d][2]) * sums[d][2]);
            EXPECT_EQ(c.magnitude, len) << d;
            EXPECT_EQ(c.gradient.x, sums[d][0] * (1.0 / len)) << d;
            EXPECT_EQ(c.gradient.y, sums[d][1] * (1.0 / len)) << d;
            EXPECT_EQ(c.gradient.z, sums[d][2] * (1.0 / len)) << d;
        }
    }
}

TEST(EdgeCache, ThreadsSharingAPictureGetTheAnswersOfOne) {
    // Four threads ask every pixel of one picture in different orders and
    // with different masks, filling entries concurrently; every answer is
    // the one a single thread gets.
    std::mt19937 rng(99);
    const int w = 64, h = 48;
    ImagePtr shared(createPixelImage(w, h));
    ImagePtr alone(createPixelImage(w, h));
    for (int i = 0; i < w * h * 3; ++i) shared->pixels[i] = alone->pixels[i] = static_cast<uint8_t>(rng());
    const int masks[] = {15, 10, 2, 8, 1, 4};
    std::vector<std::vector<EdgeCacheCell>> answers(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < w * h; ++n) {
                // Thread t walks the pixels from its own start, backwards for odd t.
                const int k = (t % 2 ? w * h - 1 - n : n);
                const int i = (k + t * 997) % (w * h);
                answers[t].push_back(edgeCacheLookup(*shared, i % w, i / w, masks[(i + t) % 6]));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        for (int n = 0; n < w * h; ++n) {
            const int k = (t % 2 ? w * h - 1 - n : n);
            const int i = (k + t * 997) % (w * h);
            SCOPED_TRACE(testing::Message() << "thread " << t << " pixel " << i);
            expectSameCell(answers[t][n], edgeCacheLookup(*alone, i % w, i / w, masks[(i + t) % 6]));
        }
    }
    EXPECT_EQ(edgeCacheFilledCount(*shared), w * h);
}

}  // namespace
}  // namespace ecc200

namespace ecc200 {
namespace {

// A noisy picture with more pixels than the cache has slots: pixel numbers
// n and n + slots share a slot.
constexpr int kWideWidth = 1024;
constexpr int kWideHeight = (1 << kEdgeCacheMaxSlotBits) / kWideWidth + 8;

ImagePtr noisyWidePicture(uint32_t seed) {
    std::mt19937 rng(seed);
    ImagePtr image(createPixelImage(kWideWidth, kWideHeight));
    const size_t bytes = static_cast<size_t>(kWideWidth) * kWideHeight * 3;
    for (size_t i = 0; i < bytes; ++i) image->pixels[i] = static_cast<uint8_t>(rng());
    return image;
}

TEST(EdgeCacheTable, APictureLargerThanTheTableSharesSlotsAndKeepsTheAnswers) {
    ImagePtr image = noisyWidePicture(5);
    const int rowsApart = (1 << kEdgeCacheMaxSlotBits) / kWideWidth;  // one table apart
    const int masks[] = {15, 10, 2, 8, 1, 4};
    for (int x : {0, 1, 500, kWideWidth - 1}) {
        for (int y : {0, 3, 7}) {
            // The lower pixel and the one a table's worth of rows above it
            // take turns in their slot; each answer stays its own.
            const int upper = y + rowsApart;
            for (int round = 0; round < 2; ++round) {
                for (int mask : masks) {
                    SCOPED_TRACE(testing::Message() << x << "," << y << " mask " << mask);
                    expectSameCell(edgeCacheLookup(*image, x, y, mask), referenceCell(*image, x, y, mask));
                    EXPECT_TRUE(edgeCacheHolds(*image, x, y));
                    EXPECT_FALSE(edgeCacheHolds(*image, x, upper));
                    expectSameCell(edgeCacheLookup(*image, x, upper, mask), referenceCell(*image, x, upper, mask));
                    EXPECT_TRUE(edgeCacheHolds(*image, x, upper));
                    EXPECT_FALSE(edgeCacheHolds(*image, x, y));
                }
            }
        }
    }
    // The lighter answers read the slot's words the same way.
    for (int y : {2, 2 + rowsApart}) {
        edgeCacheLookup(*image, 9, y == 2 ? 2 + rowsApart : 2, 15);  // the other pixel holds the slot
        const EdgeCacheCell want = referenceCell(*image, 9, y, 15);
        const EdgeStrength s = edgeCacheStrength(*image, 9, y, 15);
        EXPECT_EQ(s.edgeDir, want.edgeDir);
        EXPECT_EQ(s.scanDir, want.scanDir);
        EXPECT_EQ(s.magnitude, want.magnitude);
        for (int code : {1, 2, 4, 8, 10}) {
            edgeCacheLookup(*image, 9, y == 2 ? 2 + rowsApart : 2, 15);
            EXPECT_EQ(edgeCacheMagnitude(*image, 9, y, code), referenceCell(*image, 9, y, code).magnitude) << code;
        }
    }
    EXPECT_LE(edgeCacheFilledCount(*image), int64_t{1} << kEdgeCacheMaxSlotBits);
}

TEST(EdgeCacheTable, ClearingOrGivingBackATableLeavesItEmptyAndUsable) {
    ImagePtr image = noisyWidePicture(6);
    for (void (*empty)(PixelImage&) : {clearEdgeCacheStorage, releaseEdgeCacheStorage}) {
        for (int x = 0; x < 64; ++x) edgeCacheLookup(*image, x, 10, 15);
        EXPECT_EQ(edgeCacheFilledCount(*image), 64);
        empty(*image);
        EXPECT_EQ(edgeCacheFilledCount(*image), 0);
        EXPECT_FALSE(edgeCacheHolds(*image, 3, 10));
        expectSameCell(edgeCacheLookup(*image, 3, 10, 15), referenceCell(*image, 3, 10, 15));
        EXPECT_EQ(edgeCacheFilledCount(*image), 1);
        empty(*image);
    }
}

TEST(EdgeCacheTable, EveryClearingEmptiesEvenWhenTheEpochsComeRound) {
    // Clearing starts a new epoch; once they come round, the words of the
    // epoch that starts again must not count.
    ImagePtr image = ringPicture({0, 6, 7});
    const EdgeCacheCell want = referenceCell(*image, 1, 1, 15);
    for (uint32_t n = 0; n < 2 * kEdgeCacheEpochs + 3; ++n) {
        SCOPED_TRACE(testing::Message() << "clearing " << n);
        if (n % 3 == 0) edgeCacheLookup(*image, 0, 2, 15);  // left over from some epochs
        edgeCacheLookup(*image, 1, 1, 15);
        ASSERT_TRUE(edgeCacheHolds(*image, 1, 1));
        clearEdgeCacheStorage(*image);
        ASSERT_EQ(edgeCacheFilledCount(*image), 0);
        ASSERT_FALSE(edgeCacheHolds(*image, 1, 1));
        ASSERT_FALSE(edgeCacheHolds(*image, 0, 2));
        expectSameCell(edgeCacheLookup(*image, 1, 1, 15), want);
        clearEdgeCacheStorage(*image);
    }
}

TEST(EdgeCacheTable, ThreadsFightingOverSharedSlotsGetTheAnswersOfOne) {
    // Four threads ask pixels whose slots they share with the other threads'
    // pixels (a table's worth of rows apart), so that fills of different
    // pixels meet in one slot; every answer is the written kernels' one.
    ImagePtr image = noisyWidePicture(7);
    const int rowsApart = (1 << kEdgeCacheMaxSlotBits) / kWideWidth;
    const int masks[] = {15, 10, 2, 8, 1, 4};
    constexpr int kThreads = 4;
    constexpr int kColumns = 96;
    std::vector<std::vector<EdgeCacheCell>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (int x = 0; x < kColumns; ++x)
                    for (int row = 0; row < 4; ++row) {
                        // Even threads take the lower rows first, odd ones the upper.
                        const int y = (t + row) % 2 == 0 ? row : row + rowsApart;
                        answers[t].push_back(edgeCacheLookup(*image, x, y, masks[(x + row + t + round) % 6]));
                    }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        size_t n = 0;
        for (int round = 0; round < 3; ++round)
            for (int x = 0; x < kColumns; ++x)
                for (int row = 0; row < 4; ++row, ++n) {
                    const int y = (t + row) % 2 == 0 ? row : row + rowsApart;
                    SCOPED_TRACE(testing::Message() << "thread " << t << " pixel " << x << "," << y);
                    expectSameCell(answers[t][n], referenceCell(*image, x, y, masks[(x + row + t + round) % 6]));
                }
    }
}

}  // namespace
}  // namespace ecc200
