// Read calls on several threads at once, each with its own picture and
// several threads of its own, give what each gives alone.
#include <gtest/gtest.h>

#include <thread>

#include "platform/platform.h"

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

// Print-quality grading and annotating on several threads at once: each
// call's figures are those of the same call alone, and each annotated
// picture comes from its own result.
TEST(ConcurrentReads, QualityGradingGivesEachCallItsOwnFigures) {
    READER_REQUIRE_ZINT();
    constexpr int kCalls = 4;
    std::vector<PixelView> views;
    std::vector<std::string> files;
    for (int i = 0; i < kCalls; ++i) {
        RenderOptions render;
        render.moduleSize = 6.0 + i;
        render.foreground = {static_cast<uint8_t>(40 * i), static_cast<uint8_t>(40 * i), static_cast<uint8_t>(40 * i)};
        OwnedImage image(testing::renderSymbol(encoded("graded on thread " + std::to_string(i)), render).image);
        ASSERT_TRUE(image);
        views.push_back(viewOf(*image, ECC200_BGR24, 0));
        files.push_back(scratchFor("graded" + std::to_string(i) + ".png"));
        ASSERT_TRUE(savePngFile(*image, files.back().c_str()));
    }
    auto contrastOf = [&](int i, bool annotate) {
        ecc200_options options = optionsWith(1);
        options.threads = 2;
        options.quality = ECC200_QUALITY_ISO15415;
        ecc200_result* raw = nullptr;
        if (ecc200_read_image(&views[size_t(i)].image, &options, &raw) != ECC200_STATUS_DECODED) return -1.0;
        OwnedResult result(raw);
        const ecc200_quality* q = ecc200_get_symbol_details(result.get(), 0)->quality;
        if (annotate) {
            const std::string out = scratchFor("graded" + std::to_string(i) + "-marked.png");
            if (ecc200_annotate_file(files[size_t(i)].c_str(), result.get(), out.c_str()) != ECC200_STATUS_DECODED)
                return -2.0;
        }
        return q != nullptr && q->measured ? q->symbol_contrast.value : -3.0;
    };
    std::vector<double> alone(kCalls);
    for (int i = 0; i < kCalls; ++i) alone[size_t(i)] = contrastOf(i, false);
    std::vector<double> together(kCalls, -4.0);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCalls; ++i)
        callers.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) together[size_t(i)] = contrastOf(i, true);
        });
    for (std::thread& t : callers) t.join();
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_NEAR(alone[size_t(i)], 100.0 * (255 - 40 * i) / 255, 2.0) << i;
        EXPECT_EQ(together[size_t(i)], alone[size_t(i)]) << i;
    }
}

}  // namespace
}  // namespace ecc200::readertest
