#include "api/decode_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "decode/decoded_message.h"
#include "ecc200.h"
#include "image/pixel_image.h"

namespace ecc200 {
namespace {

// What the fake search hands out, pass by pass.
struct Pass {
    int32_t status;      // region status returned by the search
    int32_t messageLen;  // -1: the candidate does not decode
};

// A scripted loop: clock values, search results and decoder answers, with a
// record of every call.
struct LoopScript {
    std::vector<uint32_t> ticks;  // consumed in order; the last one repeats
    size_t tickCalls = 0;
    std::vector<Pass> passes;     // beyond the end: grid exhausted
    std::vector<TimeBudget> budgets;
    std::vector<int> fixLimits;
    int32_t widthSeen = 0;
    int created = 0;
};

uint32_t scriptTick(void* user) {
    auto& s = *static_cast<LoopScript*>(user);
    const size_t i = std::min(s.tickCalls, s.ticks.size() - 1);
    ++s.tickCalls;
    return s.ticks[i];
}

SymbolRegion scriptSearch(ScanContext& context, const TimeBudget& budget, void* user) {
    auto& s = *static_cast<LoopScript*>(user);
    s.budgets.push_back(budget);
    s.widthSeen = context.grid.xMax + 1;
    SymbolRegion region{};
    const size_t i = s.budgets.size() - 1;
    region.status = i < s.passes.size() ? s.passes[i].status : 3;
    region.sizeIdx = static_cast<int32_t>(i);
    return region;
}

DecodedMessage* scriptDecode(const PixelImage&, const SymbolRegion& region, int fixLimit,
                             void* user) {
    auto& s = *static_cast<LoopScript*>(user);
    s.fixLimits.push_back(fixLimit);
    const int32_t len = s.passes[static_cast<size_t>(region.sizeIdx)].messageLen;
    if (len < 0) return nullptr;
    // The smallest size's message: 8 codewords, room for 80 bytes. The loop
    // owns it from here (a leak fails the sanitizer build's run).
    DecodedMessage* message = createMessage(0);
    if (message == nullptr) return nullptr;
    message->outputIdx = len;
    for (int i = 0; i < 64; ++i) message->output[i] = static_cast<uint8_t>(region.sizeIdx * 16 + i);
    ++s.created;
    return message;
}

SearchClock clockOf(LoopScript& script) { return {scriptTick, &script}; }

ExactLoopHooks hooksFor(LoopScript& script) { return {scriptSearch, scriptDecode, &script}; }

struct Output {
    unsigned char bytes[ECC200_MAX_MESSAGE + 16];
    int32_t length = -12345;
    Output() { std::memset(bytes, 0xAA, sizeof bytes); }
    bool untouchedFrom(size_t from) const {
        for (size_t i = from; i < sizeof bytes; ++i)
            if (bytes[i] != 0xAA) return false;
        return true;
    }
};

int runScripted(LoopScript& script, Output& out, int32_t limit, int32_t width = 50) {
    return runDecodeLoopWith(ImagePtr(createPixelImage(width, 40)), out.bytes, &out.length, limit, clockOf(script),
                             hooksFor(script));
}

TEST(DecodeLoop, NullImageFails) {
    Output out;
    LoopScript script;
    script.ticks = {0};
    EXPECT_EQ(runDecodeLoopWith(nullptr, out.bytes, &out.length, 100, clockOf(script), hooksFor(script)), 0);
    EXPECT_EQ(runDecodeLoop(nullptr, out.bytes, &out.length, 100), 0);
    EXPECT_TRUE(script.budgets.empty());
}

TEST(DecodeLoop, NullOutputsFailAndStillFreeTheImage) {
    Output out;
    LoopScript script;
    script.ticks = {0};
    script.passes = {{0, 3}};
    EXPECT_EQ(runDecodeLoopWith(ImagePtr(createPixelImage(5, 5)), nullptr, &out.length, 100, clockOf(script),
                                hooksFor(script)),
              0);
    EXPECT_EQ(runDecodeLoopWith(ImagePtr(createPixelImage(5, 5)), out.bytes, nullptr, 100, clockOf(script),
                                hooksFor(script)),
              0);
    EXPECT_TRUE(script.budgets.empty());
    EXPECT_EQ(out.length, -12345);
}

TEST(DecodeLoop, NegativeLimitMakesNoPass) {
    Output out;
    LoopScript script;
    script.ticks = {7};
    script.passes = {{0, 3}};
    EXPECT_EQ(runScripted(script, out, -1), 0);
    EXPECT_TRUE(script.budgets.empty());
    EXPECT_EQ(out.length, -12345);
    EXPECT_TRUE(out.untouchedFrom(0));
}

TEST(DecodeLoop, FirstDecodedCandidateIsCopiedExactly) {
    Output out;
    LoopScript script;
    script.ticks = {10, 10, 11, 12, 13, 14};
    script.passes = {{0, -1}, {0, 5}, {0, 9}};
    EXPECT_EQ(runScripted(script, out, 100), 1);
    EXPECT_EQ(out.length, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out.bytes[i], 16 + i);  // from the second candidate
    EXPECT_TRUE(out.untouchedFrom(5));
    EXPECT_EQ(script.budgets.size(), 2u);  // no search after the success
    EXPECT_EQ(script.created, 1);
    EXPECT_EQ(script.fixLimits, (std::vector<int>{-1, -1}));
}

TEST(DecodeLoop, EmptyMessageSucceedsWithLengthZero) {
    Output out;
    LoopScript script;
    script.ticks = {0};
    script.passes = {{0, 0}};
    EXPECT_EQ(runScripted(script, out, 10), 1);
    EXPECT_EQ(out.length, 0);
    EXPECT_TRUE(out.untouchedFrom(0));
    EXPECT_EQ(script.created, 1);
}

TEST(DecodeLoop, SearchFailureEndsTheCallUntouched) {
    for (int32_t status : {2, 3}) {
        Output out;
        LoopScript script;
        script.ticks = {0};
        script.passes = {{0, -1}, {status, -1}, {0, 4}};
        EXPECT_EQ(runScripted(script, out, 1000), 0);
        EXPECT_EQ(script.budgets.size(), 2u);
        EXPECT_EQ(out.length, -12345);
        EXPECT_TRUE(out.untouchedFrom(0));
    }
}

// Each pass gets the whole limit from a start tick of its own, and the
// overall test compares the time since the call's start.
TEST(DecodeLoop, EveryPassGetsAFreshBudget) {
    Output out;
    LoopScript script;
    // start, first test, pass 1 start, test, pass 2 start, test, pass 3 start
    script.ticks = {100, 100, 101, 150, 151, 199, 200};
    script.passes = {{0, -1}, {0, -1}, {0, 2}};
    EXPECT_EQ(runScripted(script, out, 100, 77), 1);
    ASSERT_EQ(script.budgets.size(), 3u);
    EXPECT_EQ(script.budgets[0].limitMs, 100);
    EXPECT_EQ(script.budgets[0].startTick, 101u);
    EXPECT_EQ(script.budgets[1].startTick, 151u);
    EXPECT_EQ(script.budgets[2].startTick, 200u);
    EXPECT_EQ(script.widthSeen, 77);  // the context covers the whole picture
}

TEST(DecodeLoop, OverallLimitEndsAfterARejectedCandidate) {
    struct Case {
        int32_t limit;
        std::vector<uint32_t> ticks;  // start, first test, pass start, test after rejection
        size_t passes;
    };
    const std::vector<Case> cases = {
        {100, {100, 100, 100, 200}, 2},  // elapsed 100 is within a limit of 100
        {100, {100, 100, 100, 201}, 1},
        {0, {5, 5, 5, 5}, 2},  // limit 0: goes on while the clock stands still
        {0, {5, 6}, 0},        // limit 0 and the clock moved before the first test
        // The counter wraps: elapsed is taken modulo 2^32.
        {10, {0xFFFFFFFAu, 0xFFFFFFFAu, 0xFFFFFFFBu, 4}, 2},
        {9, {0xFFFFFFFAu, 0xFFFFFFFAu, 0xFFFFFFFBu, 4}, 1},
        // A clock that appears to run backwards gives a negative elapsed time.
        {0, {1000, 999, 999, 10}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "limit " << c.limit << " last tick " << c.ticks.back());
        Output out;
        LoopScript script;
        script.ticks = c.ticks;
        script.passes = {{0, -1}, {0, 3}};
        const int result = runScripted(script, out, c.limit);
        EXPECT_EQ(script.budgets.size(), c.passes);
        EXPECT_EQ(result, c.passes == 2 ? 1 : 0);
        if (result == 0) {
            EXPECT_EQ(out.length, -12345);
            EXPECT_TRUE(out.untouchedFrom(0));
        }
    }
}

TEST(DecodeLoop, RealStagesOnABlankPictureFail) {
    for (int32_t limit : {-1, 0, 1000}) {
        Output out;
        EXPECT_EQ(runDecodeLoop(ImagePtr(createPixelImage(64, 48)), out.bytes, &out.length, limit), 0);
        EXPECT_EQ(out.length, -12345);
        EXPECT_TRUE(out.untouchedFrom(0));
    }
}

}  // namespace
}  // namespace ecc200
