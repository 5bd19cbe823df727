#include "search/time_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "search/seed_search.h"
#include "support/owned_image.h"

namespace ecc200 {
namespace {

// A clock that stands at a set tick and counts how often it is read.
struct CountingClock {
    std::atomic<uint32_t> now{0};
    std::atomic<int> reads{0};
};

uint32_t readCountingClock(void* user) {
    auto& clock = *static_cast<CountingClock*>(user);
    ++clock.reads;
    return clock.now.load();
}

SearchClock clockOf(CountingClock& clock) { return SearchClock{readCountingClock, &clock}; }

TEST(TimeBudget, StartingNowReadsTheClockOnceAndSpendsPastTheLimit) {
    CountingClock clock;
    clock.now = 1000;
    const TimeBudget budget = TimeBudget::startingNow(clockOf(clock), 20);
    EXPECT_EQ(clock.reads.load(), 1);
    EXPECT_EQ(budget.startTick, 1000u);
    EXPECT_TRUE(budget.limited);
    clock.now = 1020;
    EXPECT_FALSE(budget.spent());
    clock.now = 1021;
    EXPECT_TRUE(budget.spent());
    EXPECT_EQ(clock.reads.load(), 3);
    // The difference is taken modulo 2^32, and a negative limit never ends.
    EXPECT_FALSE(TimeBudget(clockOf(clock), 20, 0xFFFFFFF0u).spentAt(4));
    EXPECT_TRUE(TimeBudget(clockOf(clock), 20, 0xFFFFFFF0u).spentAt(5));
    EXPECT_FALSE(TimeBudget(clockOf(clock), -1, 0).spentAt(0xFFFFFFFFu));
}

TEST(TimeBudget, WithoutALimitItIsNeverSpentAndTheClockIsNotRead) {
    CountingClock clock;
    clock.now = 0xFFFFFFFFu;
    const TimeBudget budget = TimeBudget::unlimited(clockOf(clock));
    EXPECT_FALSE(budget.limited);
    EXPECT_FALSE(budget.spent());
    EXPECT_EQ(clock.reads.load(), 0);
}

// The seed search keeps its time by the budget's clock alone: on one thread
// without a limit it never reads it; on several, its time alone is measured
// on it, and a clock that has passed that time at once hands the search to
// the threads, which find what one thread finds (nothing, in a blank picture).
TEST(TimeBudget, TheSeedSearchReadsOnlyTheClockItIsGiven) {
    testing::OwnedImage image(createPixelImage(96, 64));
    ASSERT_TRUE(image);
    const SeedSearchHooks hooks{nullptr, nullptr, nullptr};
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        CountingClock clock;
        ScanContext context = scanContextInit(*image);
        const SeedSearchHit hit = searchNextDecoded(context, TimeBudget::unlimited(clockOf(clock)), threads, hooks);
        EXPECT_EQ(hit.status, regionGridExhausted);
        EXPECT_EQ(hit.message, nullptr);
        if (threads == 1)
            EXPECT_EQ(clock.reads.load(), 0);
        else
            EXPECT_GT(clock.reads.load(), 0);
        scanContextClear(context);
    }
    // A limited budget on a clock far past its limit stops the search at its
    // first failed attempt, whatever the platform's time.
    CountingClock late;
    late.now = 5000;
    ScanContext context = scanContextInit(*image);
    const SeedSearchHit hit = searchNextDecoded(context, TimeBudget(clockOf(late), 100, 0), 1, hooks);
    EXPECT_EQ(hit.status, regionBudgetSpent);
    EXPECT_EQ(late.reads.load(), 1);
    scanContextClear(context);
}

}  // namespace
}  // namespace ecc200
