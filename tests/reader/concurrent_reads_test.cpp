// Read calls on several threads at once, each with its own picture and
// several threads of its own, give what each gives alone.
#include <gtest/gtest.h>

#include <thread>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

TEST(ConcurrentReads, EachCallGivesItsOwnSymbols) {
    READER_REQUIRE_ZINT();
    constexpr int kCalls = 4;
    std::vector<PixelView> views;
    std::vector<std::string> texts;
    for (int i = 0; i < kCalls; ++i) {
        texts.push_back("thread " + std::to_string(i) + " reads this");
        RenderOptions render;
        render.moduleSize = 3.0 + i;
        render.rotationDegrees = 17.0 * i;
        views.push_back(renderedView(encoded(texts.back()), render, i % 2 == 0 ? ECC200_RGB24 : ECC200_GRAY8));
    }
    // Sized before any thread starts, because each caller then writes only to slot i and needs no
    // lock; growing a vector later would move slots that other callers are using.
    std::vector<std::vector<std::string>> read(kCalls);
    std::vector<int> statuses(kCalls, -1);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCalls; ++i) {
        // i is captured by value since the loop changes it while callers run; the rest is captured
        // by reference and outlives the threads, which are joined before the test ends.
        callers.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) {
                ecc200_options options = optionsWith(0);
                options.threads = 2;
                ecc200_result* raw = nullptr;
                statuses[i] = ecc200_read_image(&views[i].image, &options, &raw);
                OwnedResult result(raw);
                read[i] = dataOf(result.get());
                // Stop at the first wrong answer, so that a later correct round cannot overwrite
                // it before the checks after the join see it.
                if (read[i] != std::vector<std::string>{texts[i]}) break;
            }
        });
    }
    for (std::thread& t : callers) t.join();
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_EQ(statuses[i], ECC200_STATUS_DECODED) << i;
        EXPECT_EQ(read[i], std::vector<std::string>{texts[i]}) << i;
    }
}

}  // namespace
}  // namespace ecc200::readertest
