// The full reader gives at every thread count what it gives on one thread:
// the same symbols (bytes, corners to the last bit, strategy) and the same
// strategy runs with the same seeds tried, on pictures where the strategies
// run after the exact pass and its near misses, failed candidates and place
// map decide what they do. Run under ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ecc200.h"
#include "reader/symbol_reading.h"
#include "reader_test_support.h"
#include "support/clutter_picture.h"

namespace ecc200::readertest {
namespace {

constexpr int kThreadCounts[] = {2, 8};

ReadSettings settingsFor(int threads, int maxSymbols, uint32_t strategies) {
    ReadSettings settings;
    settings.effort = ECC200_EFFORT_THOROUGH;  // the exhaustive search and its strategies' statistics
    settings.timeLimitMs = 120000;  // never reached: the time limit would make the threads' timing matter
    settings.threads = threads;
    settings.maxSymbols = maxSymbols;
    settings.strategies = strategies;
    return settings;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSameOutcome(const ReadOutcome& one, const ReadOutcome& many) {
    EXPECT_EQ(many.status, one.status);
    ASSERT_EQ(many.symbols.size(), one.symbols.size());
    for (size_t i = 0; i < one.symbols.size(); ++i) {
        SCOPED_TRACE("symbol " + std::to_string(i));
        const FoundSymbol& a = one.symbols[i];
        const FoundSymbol& b = many.symbols[i];
        EXPECT_EQ(b.content.data, a.content.data);
        EXPECT_EQ(b.strategy, a.strategy);
        EXPECT_EQ(b.sizeIdx, a.sizeIdx);
        EXPECT_EQ(b.mirrored, a.mirrored);
        EXPECT_EQ(b.errorsCorrected, a.errorsCorrected);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(sameBits(b.outline.corners[k].x, a.outline.corners[k].x) &&
                        sameBits(b.outline.corners[k].y, a.outline.corners[k].y))
                << "corner " << k << ": (" << b.outline.corners[k].x << ", " << b.outline.corners[k].y
                << ") against (" << a.outline.corners[k].x << ", " << a.outline.corners[k].y << ")";
        }
    }
    ASSERT_EQ(many.strategyRuns.size(), one.strategyRuns.size());
    for (size_t i = 0; i < one.strategyRuns.size(); ++i) {
        EXPECT_EQ(many.strategyRuns[i].strategy, one.strategyRuns[i].strategy) << "run " << i;
        EXPECT_EQ(many.strategyRuns[i].seedsTried, one.strategyRuns[i].seedsTried)
            << "run " << i << ", strategy " << one.strategyRuns[i].strategy;
    }
}

// Reads the picture on one thread, then on each other count, and compares.
// Answers the one-thread outcome for the caller's own checks.
ReadOutcome expectSameAtEveryThreadCount(PixelImage& picture, int maxSymbols,
                                         uint32_t strategies = ECC200_STRATEGY_ALL) {
    const ReadOutcome one = readSymbols(picture, settingsFor(1, maxSymbols, strategies));
    for (int threads : kThreadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        expectSameOutcome(one, readSymbols(picture, settingsFor(threads, maxSymbols, strategies)));
    }
    return one;
}

bool hasStrategy(const ReadOutcome& outcome, uint32_t strategy) {
    for (const FoundSymbol& s : outcome.symbols)
        if (s.strategy == strategy) return true;
    return false;
}

// Symbols spread over a picture, with every symbol wanted: a plain one, one
// that only the damaged reading of the near misses reads, a mirrored one,
// and a plain one turned, so that the exact pass finds symbols while its
// threads have seeds beyond them, and every strategy runs afterwards.
TEST(ThreadCountDeterminism, SeveralSymbolsWithDamageAndEveryStrategy) {
    READER_REQUIRE_ZINT();
    const ModuleMatrix plain = encoded("Plain one", {"--square"});
    const ModuleMatrix damaged = encoded("Damaged 42", {"--vers=8"});
    const ModuleMatrix mirrored = encoded("Back", {"--square"});
    const ModuleMatrix turned = encoded("Turned plain", {"--square"});
    std::vector<testing::SymbolInPicture> symbols(4);
    symbols[0].matrix = &plain;
    symbols[0].options.moduleSize = 5;
    symbols[0].options.hasCenter = true;
    symbols[0].options.center = {130, 350};
    symbols[1].matrix = &damaged;
    symbols[1].options.moduleSize = 5;
    symbols[1].options.hasCenter = true;
    symbols[1].options.center = {420, 340};
    symbols[1].options.rotationDegrees = 30;
    symbols[1].options.flippedModules = {{5, 0}, {14, 0}};
    symbols[2].matrix = &mirrored;
    symbols[2].options.moduleSize = 5;
    symbols[2].options.hasCenter = true;
    symbols[2].options.center = {140, 110};
    symbols[2].options.mirrored = true;
    symbols[3].matrix = &turned;
    symbols[3].options.moduleSize = 4;
    symbols[3].options.hasCenter = true;
    symbols[3].options.center = {430, 120};
    symbols[3].options.rotationDegrees = -20;
    RenderOptions picture;
    picture.pictureWidth = 560;
    picture.pictureHeight = 460;
    OwnedImage image(testing::renderSymbols(symbols, picture).image);
    ASSERT_TRUE(image);

    const ReadOutcome one = expectSameAtEveryThreadCount(*image, 0);
    EXPECT_EQ(one.symbols.size(), 4u);
    EXPECT_TRUE(hasStrategy(one, ECC200_STRATEGY_DAMAGED));
    EXPECT_TRUE(hasStrategy(one, ECC200_STRATEGY_MIRROR));
    EXPECT_FALSE(one.strategyRuns.empty());
}

// One damaged symbol that the near misses' damaged reading reads, wanted
// alone and with every symbol wanted (then the strategies search on).
TEST(ThreadCountDeterminism, ADamagedSymbolReadFromTheNearMisses) {
    READER_REQUIRE_ZINT();
    const ModuleMatrix matrix = encoded("Damaged 42", {"--vers=8"});
    RenderOptions render;
    render.moduleSize = 5;
    render.rotationDegrees = 30;
    render.flippedModules = {{5, 0}, {14, 0}};
    render.pictureWidth = 320;
    render.pictureHeight = 260;
    OwnedImage image(testing::renderSymbol(matrix, render).image);
    ASSERT_TRUE(image);
    for (int maxSymbols : {1, 0}) {
        SCOPED_TRACE("max symbols " + std::to_string(maxSymbols));
        const ReadOutcome one = expectSameAtEveryThreadCount(*image, maxSymbols);
        ASSERT_EQ(one.symbols.size(), 1u);
        EXPECT_EQ(one.symbols[0].strategy, ECC200_STRATEGY_DAMAGED);
    }
}

// Every strategy but the two that cost the most on a picture of this size
// and read nothing here (upscaling and the pattern fit search four times the
// pixels or fit every rough outline).
constexpr uint32_t kAffordableStrategies = ECC200_STRATEGY_ALL & ~ECC200_STRATEGY_UPSCALE & ~ECC200_STRATEGY_PATTERN_FIT;

// A dozen small symbols in rows, turned, every third with two flipped modules
// in its solid column, with clutter over every other square of 40 pixels of
// the white ground: few symbols survive whole, and a strategy finds one
// while its threads have seeds beyond it.
OwnedImage symbolsAmidClutter(std::vector<ModuleMatrix>& matrices) {
    const char* texts[] = {"A1",       "Bee two", "C3 three", "Dee 4", "E five 5", "F6",
                           "G seven",  "H8 eight", "I nine",  "J10",   "K eleven", "L12 twelve"};
    for (const char* t : texts) matrices.push_back(encoded(t, {"--square"}));
    std::vector<testing::SymbolInPicture> symbols(matrices.size());
    for (size_t i = 0; i < matrices.size(); ++i) {
        symbols[i].matrix = &matrices[i];
        symbols[i].options.moduleSize = 3;
        symbols[i].options.hasCenter = true;
        symbols[i].options.center = {60.0 + 110 * (i % 4), 60.0 + 110 * (i / 4)};
        symbols[i].options.rotationDegrees = 7.0 * i;
        if (i % 3 == 1) symbols[i].options.flippedModules = {{3, 0}, {6, 0}};
    }
    RenderOptions picture;
    picture.pictureWidth = 460;
    picture.pictureHeight = 340;
    OwnedImage image(testing::renderSymbols(symbols, picture).image);
    OwnedImage clutter(testing::renderClutter(picture.pictureWidth, picture.pictureHeight, 1));
    if (!image || !clutter) return nullptr;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const size_t at = (static_cast<size_t>(y) * image->width + x) * 3;
            uint8_t* p = image->pixels + at;
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            if (white && (x / 40 + y / 40) % 2 == 0) std::memcpy(p, clutter->pixels + at, 3);
        }
    }
    return image;
}

TEST(ThreadCountDeterminism, SymbolsAmidClutter) {
    READER_REQUIRE_ZINT();
    std::vector<ModuleMatrix> matrices;
    OwnedImage image = symbolsAmidClutter(matrices);
    ASSERT_TRUE(image);
    const ReadOutcome one = expectSameAtEveryThreadCount(*image, 0, kAffordableStrategies);
    EXPECT_FALSE(one.symbols.empty());
    bool byStrategy = false;
    for (const FoundSymbol& s : one.symbols) byStrategy |= s.strategy != 0;
    EXPECT_TRUE(byStrategy) << "no strategy read a symbol";
    EXPECT_GE(one.strategyRuns.size(), 3u);
}

// Clutter without a symbol: many near misses and failed candidates, every
// strategy gated by what the exact pass's attempts reached.
TEST(ThreadCountDeterminism, Clutter) {
    OwnedImage clutter(testing::renderClutter(240, 180, 2));
    ASSERT_TRUE(clutter);
    const ReadOutcome one = expectSameAtEveryThreadCount(*clutter, 0, kAffordableStrategies);
    EXPECT_TRUE(one.symbols.empty());
    EXPECT_FALSE(one.strategyRuns.empty());
}

}  // namespace
}  // namespace ecc200::readertest
