#include "search/exact_decode_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "decode/decoded_message.h"
#include "support/owned_image.h"

namespace ecc200 {
namespace {

// Passes that end with the given statuses (the candidate of a found one
// decodes when its entry says so), on a clock that moves one tick a reading.
struct Scripted {
    std::vector<int32_t> statuses;  // beyond the end: grid exhausted
    std::vector<bool> decodes;
    size_t passes = 0;
    uint32_t now = 0;
};

uint32_t movingTick(void* user) { return static_cast<Scripted*>(user)->now++; }

SymbolRegion scriptedPass(ScanContext&, const TimeBudget&, void* user) {
    auto& s = *static_cast<Scripted*>(user);
    SymbolRegion region{};
    region.status = s.passes < s.statuses.size() ? s.statuses[s.passes] : regionGridExhausted;
    region.sizeIdx = static_cast<int32_t>(s.passes);
    ++s.passes;
    return region;
}

DecodedMessage* scriptedDecode(const PixelImage&, const SymbolRegion& region, int, void* user) {
    auto& s = *static_cast<Scripted*>(user);
    if (!s.decodes[static_cast<size_t>(region.sizeIdx)]) return nullptr;
    DecodedMessage* message = createMessage(0);
    if (message != nullptr) message->outputIdx = 1 + region.sizeIdx;
    return message;
}

ExactLoopResult run(Scripted& s, int32_t limitMs) {
    testing::OwnedImage image(createPixelImage(20, 20));
    return runExactDecodeLoopWith(*image, limitMs, SearchClock{movingTick, &s},
                                  ExactLoopHooks{scriptedPass, scriptedDecode, &s});
}

TEST(ExactDecodeLoop, TheFirstDecodedCandidateEndsItWithItsRegion) {
    Scripted s;
    s.statuses = {regionFound, regionFound, regionFound};
    s.decodes = {false, true, true};
    const ExactLoopResult hit = run(s, 1000);
    ASSERT_NE(hit.message, nullptr);
    EXPECT_EQ(hit.message->outputIdx, 2);
    EXPECT_EQ(hit.region.sizeIdx, 1);
    EXPECT_FALSE(hit.timedOut);
    EXPECT_EQ(s.passes, 2u);
}

TEST(ExactDecodeLoop, SaysWhetherTheLimitEndedIt) {
    {
        // A pass that spent its budget.
        Scripted s;
        s.statuses = {regionFound, regionBudgetSpent};
        s.decodes = {false};
        const ExactLoopResult r = run(s, 1000);
        EXPECT_EQ(r.message, nullptr);
        EXPECT_TRUE(r.timedOut);
    }
    {
        // The grid ran out within the limit.
        Scripted s;
        s.statuses = {regionFound};
        s.decodes = {false};
        const ExactLoopResult r = run(s, 1000);
        EXPECT_EQ(r.message, nullptr);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(s.passes, 2u);
    }
    {
        // The overall limit passed between passes: the clock reads 0 (start),
        // 1 (test), 2 (pass), 3 (test, 3 ms > 2 ms).
        Scripted s;
        s.statuses = {regionFound, regionFound};
        s.decodes = {false, true};
        const ExactLoopResult r = run(s, 2);
        EXPECT_EQ(r.message, nullptr);
        EXPECT_TRUE(r.timedOut);
        EXPECT_EQ(s.passes, 1u);
    }
    {
        // A negative limit makes no pass.
        Scripted s;
        const ExactLoopResult r = run(s, -1);
        EXPECT_TRUE(r.timedOut);
        EXPECT_EQ(s.passes, 0u);
    }
}

}  // namespace
}  // namespace ecc200
