#include "search/region_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "image/pixel_image.h"
#include "locate/edge_cache.h"
#include "locate/scan_context.h"
#include "locate/search_grid.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using Point = std::pair<int32_t, int32_t>;

struct ImageHolder {
    explicit ImageHolder(int32_t w, int32_t h) : image(createPixelImage(w, h)) {}
    ~ImageHolder() { destroyPixelImage(image); }
    PixelImage* image;
};

// A scripted attempt and clock: attempts succeed at chosen pixels, and the
// clock answers from a list (repeating its last value).
struct Script {
    std::vector<Point> attempts;
    std::set<Point> successes;
    std::vector<uint32_t> ticks;
    size_t tickCalls = 0;
    // Attempt number (1-based) after which the clock moves on to its next value.
    std::vector<size_t> tickAfterAttempt;
    // Status of a failed attempt: no edge at the seed (a quick failure) by
    // default, or a later stage.
    int32_t failStatus = regionNoEdge;
};

SymbolRegion scriptedAttempt(ScanContext&, int32_t x, int32_t y, void* user) {
    auto& script = *static_cast<Script*>(user);
    script.attempts.emplace_back(x, y);
    SymbolRegion region{};
    region.status = script.successes.count({x, y}) ? regionFound : script.failStatus;
    region.sizeIdx = 77;  // marks a record that came from an attempt
    return region;
}

uint32_t scriptedTick(void* user) {
    auto& script = *static_cast<Script*>(user);
    const size_t i = std::min(script.tickCalls, script.ticks.size() - 1);
    ++script.tickCalls;
    return script.ticks[i];
}

RegionSearchHooks hooksFor(Script& script) { return {scriptedAttempt, &script}; }

// A budget on the script's clock.
TimeBudget budgetOn(Script& script, int32_t limitMs, uint32_t startTick) {
    return TimeBudget(SearchClock{scriptedTick, &script}, limitMs, startTick);
}

// All pixels of the grid in order (first position included when inside).
std::vector<Point> gridOrder(const PixelImage& image) {
    SearchGrid grid = searchGridInit(image, 1);
    std::vector<Point> out;
    GridPosition p = searchGridCurrent(grid);
    for (; p.status != 2; p = searchGridAdvance(grid)) out.emplace_back(p.x, p.y);
    return out;
}

TEST(ScanContext, InitResetsBoundsAndSetsConstants) {
    ImageHolder holder(37, 21);
    PixelImage& image = *holder.image;
    image.xMin = image.xMinScaled = 4;
    image.xMax = image.xMaxScaled = 10;
    image.yMin = image.yMinScaled = 2;
    image.yMax = image.yMaxScaled = 5;
    image.scale = 3;

    const ScanContext context = scanContextInit(image);
    EXPECT_EQ(context.image, &image);
    EXPECT_EQ(context.edgeMin, 10);
    EXPECT_NEAR(context.squareDevnCos, 0.766044443118978, 1e-15);
    EXPECT_EQ(context.squareDevnCos, std::cos(40.0 * std::acos(-1.0) / 180.0));
    EXPECT_EQ(image.xMin, 0);
    EXPECT_EQ(image.xMinScaled, 0);
    EXPECT_EQ(image.xMax, 36);
    EXPECT_EQ(image.xMaxScaled, 36);
    EXPECT_EQ(image.yMin, 0);
    EXPECT_EQ(image.yMinScaled, 0);
    EXPECT_EQ(image.yMax, 20);
    EXPECT_EQ(image.yMaxScaled, 20);
    EXPECT_EQ(image.scale, 1);
    // The grid is built over the reset bounds.
    EXPECT_EQ(context.grid.xMax, 36);
    EXPECT_EQ(context.grid.yMax, 20);
    EXPECT_EQ(context.grid.extent, 63);
    EXPECT_EQ(context.grid.minStep, 1);
}

TEST(ScanContext, InitClearsAUsedEdgeCache) {
    ImageHolder holder(9, 7);
    PixelImage& image = *holder.image;
    std::memset(image.pixels, 200, 9 * 7 * 3);
    scanContextInit(image);
    // The context's lookups fill the cache, and a new context starts empty.
    EXPECT_FALSE(image.cacheIsClear);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) edgeCacheLookup(image, x, y, 15);
    ASSERT_EQ(edgeCacheFilledCount(image), 9 * 7);
    std::memset(image.pixels, 0, 9 * 7 * 3);
    image.pixels[3 * pixelIndex(image, 4, 3)] = 255;
    scanContextInit(image);
    EXPECT_EQ(edgeCacheFilledCount(image), 0);
    // Answers come from the picture as it is now.
    EXPECT_GT(edgeCacheLookup(image, 4, 4, 15).magnitude, 0);
}

TEST(ScanContext, ClearZeroesEveryField) {
    ImageHolder holder(8, 8);
    ScanContext context = scanContextInit(*holder.image);
    scanContextClear(context);
    EXPECT_EQ(context.image, nullptr);
    EXPECT_EQ(context.edgeMin, 0);
    EXPECT_EQ(context.squareDevnCos, 0.0);
    EXPECT_EQ(context.grid.extent, 0);
    EXPECT_EQ(context.grid.step, 0);
    EXPECT_EQ(context.grid.xMax, 0);
    // The picture is the driver's: still intact.
    EXPECT_EQ(holder.image->width, 8);
}

TEST(RegionSearch, ExhaustedGridAnswersAtOnce) {
    ImageHolder holder(6, 4);
    ScanContext context = scanContextInit(*holder.image);
    while (searchGridAdvance(context.grid).status != 2) {
    }
    Script script;
    script.ticks = {1000};
    const TimeBudget budget = budgetOn(script, 0, 0);
    const SymbolRegion region = findNextRegionWith(context, &budget, hooksFor(script));
    EXPECT_EQ(region.status, regionGridExhausted);
    EXPECT_EQ(region.sizeIdx, 0);
    EXPECT_TRUE(script.attempts.empty());
    EXPECT_EQ(script.tickCalls, 0u);
}

TEST(RegionSearch, WithoutBudgetWalksTheWholeGridOnce) {
    ImageHolder holder(20, 11);
    ScanContext context = scanContextInit(*holder.image);
    Script script;
    script.ticks = {0};
    const SymbolRegion region = findNextRegionWith(context, nullptr, hooksFor(script));
    EXPECT_EQ(region.status, regionGridExhausted);
    EXPECT_EQ(region.sizeIdx, 77);  // the last failed attempt's record
    EXPECT_EQ(script.attempts, gridOrder(*holder.image));
    // Every pixel once, after the grid's first position, which lies outside.
    ASSERT_EQ(script.attempts.size(), 20u * 11u + 1);
    EXPECT_EQ(script.attempts[0], Point(-6, 5));
    const std::set<Point> inside(script.attempts.begin() + 1, script.attempts.end());
    EXPECT_EQ(inside.size(), 20u * 11u);
    EXPECT_EQ(script.tickCalls, 0u);
    // The grid is spent: a further search makes no attempt.
    const SymbolRegion again = findNextRegionWith(context, nullptr, hooksFor(script));
    EXPECT_EQ(again.status, regionGridExhausted);
    EXPECT_EQ(script.attempts.size(), 20u * 11u + 1);
}

TEST(RegionSearch, ResumesAfterEachSuccessWithoutRepeats) {
    // Failures past the seed read the clock after every attempt, quick ones
    // (no edge at the seed) at the first and then every 64th of a search.
    for (int32_t failStatus : {regionNoSecondEdge, regionNoEdge}) {
        SCOPED_TRACE(failStatus);
        ImageHolder holder(12, 9);
        const std::vector<Point> order = gridOrder(*holder.image);
        ScanContext context = scanContextInit(*holder.image);
        Script script;
        script.ticks = {0};
        script.failStatus = failStatus;
        script.successes = {order[0], order[5], order[6]};

        const TimeBudget budget = budgetOn(script, 1000, 0);
        std::vector<Point> found;
        for (;;) {
            const SymbolRegion region = findNextRegionWith(context, &budget, hooksFor(script));
            if (region.status != regionFound) {
                EXPECT_EQ(region.status, regionGridExhausted);
                break;
            }
            found.push_back(script.attempts.back());
        }
        EXPECT_EQ(found, (std::vector<Point>{order[0], order[5], order[6]}));
        EXPECT_EQ(script.attempts, order);
        // Never after a success. Failures: 4 between the first two successes,
        // order.size() - 7 after the last.
        const size_t last = order.size() - 7;
        if (failStatus == regionNoEdge)
            EXPECT_EQ(script.tickCalls, 1 + (last + 63) / 64);
        else
            EXPECT_EQ(script.tickCalls, order.size() - 3);
    }
}

TEST(RegionSearch, SuccessCountsEvenWhenTheBudgetIsSpent) {
    ImageHolder holder(10, 10);
    const std::vector<Point> order = gridOrder(*holder.image);
    ScanContext context = scanContextInit(*holder.image);
    Script script;
    script.ticks = {999999};
    script.successes = {order[0]};
    const TimeBudget budget = budgetOn(script, 0, 0);
    const SymbolRegion region = findNextRegionWith(context, &budget, hooksFor(script));
    EXPECT_EQ(region.status, regionFound);
    EXPECT_EQ(script.attempts.size(), 1u);
    EXPECT_EQ(script.tickCalls, 0u);
}

// Budget expiry: the unsigned tick difference exceeds the limit taken unsigned.
TEST(RegionSearch, BudgetStopsAfterTheFirstFailedAttemptPastTheLimit) {
    struct Case {
        int32_t limitMs;
        uint32_t startTick;
        std::vector<uint32_t> ticks;  // one per reading
        size_t attemptsExpected;
        int32_t failStatus = regionNoTopEdge;  // the clock is read after every attempt
        size_t tickCallsExpected = 0;          // 0: one per attempt
    };
    const std::vector<Case> cases = {
        // Limit 0: goes on while the counter still reads the start.
        {0, 500, {500, 500, 500, 501}, 4},
        {0, 500, {501}, 1},
        {20, 100, {110, 120, 121}, 3},
        // The counter wraps during the search.
        {20, 0xFFFFFFF0u, {0xFFFFFFFFu, 4, 5}, 3},
        {30, 0xFFFFFFF0u, {4, 14, 15}, 3},
        // Quick failures (no edge at the seed) read the clock at attempts 1,
        // 65, 129, ...: the limit is noticed at the next of these.
        {0, 500, {501}, 1, regionNoEdge, 1},
        {0, 500, {500, 501}, 65, regionNoEdge, 2},
        {20, 100, {110, 120, 121}, 129, regionNoEdge, 3},
        {20, 0xFFFFFFF0u, {0xFFFFFFFFu, 4, 5}, 129, regionNoEdge, 3},
        {0, 500, {500, 500, 500, 501}, 193, regionOutside, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "limit " << c.limitMs << " start " << c.startTick);
        ImageHolder holder(30, 30);
        ScanContext context = scanContextInit(*holder.image);
        Script script;
        script.ticks = c.ticks;
        script.failStatus = c.failStatus;
        const TimeBudget budget = budgetOn(script, c.limitMs, c.startTick);
        const SymbolRegion region = findNextRegionWith(context, &budget, hooksFor(script));
        EXPECT_EQ(region.status, regionBudgetSpent);
        EXPECT_EQ(region.sizeIdx, 77);  // the last failed attempt's record
        EXPECT_EQ(script.attempts.size(), c.attemptsExpected);
        EXPECT_EQ(script.tickCalls, c.tickCallsExpected ? c.tickCallsExpected : c.attemptsExpected);
    }
}

TEST(RegionSearch, NegativeLimitReadAsUnsignedNeverExpires) {
    ImageHolder holder(7, 5);
    ScanContext context = scanContextInit(*holder.image);
    Script script;
    script.ticks = {0x7FFFFFFFu};
    const TimeBudget budget = budgetOn(script, -1, 0);
    const SymbolRegion region = findNextRegionWith(context, &budget, hooksFor(script));
    EXPECT_EQ(region.status, regionGridExhausted);
    EXPECT_EQ(script.attempts.size(), 35u);
}

TEST(RegionSearch, FirstPositionOutsideIsAttemptedAndRejected) {
    ImageHolder holder(640, 480);
    ScanContext context = scanContextInit(*holder.image);
    Script script;
    script.ticks = {0};
    script.successes = {{0, 239}};
    const SymbolRegion region = findNextRegionWith(context, nullptr, hooksFor(script));
    EXPECT_EQ(region.status, regionFound);
    EXPECT_EQ(script.attempts, (std::vector<Point>{{-192, 239}, {0, 239}}));
    EXPECT_EQ(tryRegionAt(context, -192, 239).status, regionOutside);
}

TEST(RegionAttempt, SeedOutsideThePictureTriesNothing) {
    ImageHolder holder(16, 12);
    ScanContext context = scanContextInit(*holder.image);
    for (const Point& p : {Point{-1, 0}, Point{16, 0}, Point{0, -1}, Point{0, 12}, Point{-5, 40}}) {
        const SymbolRegion region = tryRegionAt(context, p.first, p.second);
        EXPECT_EQ(region.status, regionOutside);
        EXPECT_EQ(region.cornerMask, 0u);
    }
    EXPECT_EQ(edgeCacheFilledCount(*holder.image), 0);
}

TEST(RegionAttempt, BlankPictureHasNoEdge) {
    ImageHolder holder(40, 30);
    ScanContext context = scanContextInit(*holder.image);
    for (const Point& p : {Point{0, 0}, Point{20, 15}, Point{39, 29}})
        EXPECT_EQ(tryRegionAt(context, p.first, p.second).status, regionNoEdge);
}

// Every field of a record that an attempt gave up on at its seed is zero,
// the status aside, as in a value-initialised record.
void expectZeroBesidesStatus(const SymbolRegion& r) {
    const double values[] = {r.offColor, r.onColor, r.colorAxis.origin.x, r.colorAxis.origin.y,
                             r.colorAxis.origin.z, r.colorAxis.direction.x, r.colorAxis.direction.y,
                             r.colorAxis.direction.z, r.bottomLeft.x, r.bottomLeft.y,
                             r.bottomRight.x, r.bottomRight.y, r.topRight.x, r.topRight.y,
                             r.topLeft.x, r.topLeft.y};
    for (double v : values) EXPECT_EQ(v, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(r.raw2fit.m[i][j], 0.0);
            EXPECT_EQ(r.fit2raw.m[i][j], 0.0);
        }
    EXPECT_EQ(r.cornerMask, 0u);
    EXPECT_EQ(r.sizeIdx, 0);
    EXPECT_EQ(r.symbolRows, 0);
    EXPECT_EQ(r.symbolCols, 0);
}

TEST(RegionAttempt, SeedFailuresAnswerAnEmptyRecord) {
    // A faint step (below the edge threshold) in an otherwise blank picture.
    ImageHolder holder(40, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 20; x < 40; ++x) {
            uint8_t* p = holder.image->pixels + static_cast<size_t>(pixelIndex(*holder.image, x, y)) * 3;
            p[0] = p[1] = p[2] = 8;
        }
    ScanContext context = scanContextInit(*holder.image);
    const struct {
        Point seed;
        int32_t status;
    } cases[] = {
        {{-1, 3}, regionOutside}, {{40, 3}, regionOutside}, {{5, 5}, regionNoEdge},
        {{20, 15}, regionNoEdge}, {{19, 15}, regionNoEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seed.first << "," << c.seed.second);
        const SymbolRegion region = tryRegionAt(context, c.seed.first, c.seed.second);
        EXPECT_EQ(region.status, c.status);
        expectZeroBesidesStatus(region);
    }
    // The faint step is there: its gradient is not zero, only too weak.
    EXPECT_GT(edgeCacheMagnitude(*holder.image, 20, 15, 15), 0.0);
}

// On a clean rotated symbol, the stages run in order: most seeds find no
// edge, and some pass every location stage up to size detection.
TEST(RegionAttempt, SeedsOnASymbolReachTheLastStage) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    std::string error;
    ASSERT_TRUE(testing::zintEncode("Hello, world", {}, matrix, &error)) << error;
    testing::RenderOptions options;
    options.moduleSize = 8;
    options.rotationDegrees = 12;
    options.pictureWidth = 300;
    options.pictureHeight = 240;
    testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    ASSERT_NE(symbol.image, nullptr);
    const testing::OwnedImage image(symbol.image);

    ScanContext context = scanContextInit(*image);
    std::vector<int> counts(10, 0);
    for (GridPosition p = searchGridCurrent(context.grid); p.status != 2;
         p = searchGridAdvance(context.grid)) {
        const SymbolRegion region = tryRegionAt(context, p.x, p.y);
        ASSERT_GE(region.status, 0);
        ASSERT_LE(region.status, 9);
        ASSERT_NE(region.status, regionBudgetSpent);
        ASSERT_NE(region.status, regionGridExhausted);
        if (region.status == regionFound || region.status == regionNoSize) {
            EXPECT_NE(region.cornerMask, 0u);
        }
        ++counts[static_cast<size_t>(region.status)];
    }
    EXPECT_GT(counts[regionNoEdge], counts[regionNoSize] + counts[regionFound]);
    EXPECT_GT(counts[regionNoSize] + counts[regionFound], 0);
    EXPECT_GT(edgeCacheFilledCount(*image), 0);
}

// A 100000 x 1 picture: the real search ends after its 100000 pixels.
TEST(RegionSearch, LongThinPictureSearchEnds) {
    ImageHolder holder(100000, 1);
    ASSERT_NE(holder.image, nullptr);
    ScanContext context = scanContextInit(*holder.image);
    const SymbolRegion region = findNextRegion(context, nullptr);
    EXPECT_EQ(region.status, regionGridExhausted);
}

}  // namespace
}  // namespace ecc200
