// Grading on several threads at once (the reader grades the symbols of a
// picture in parallel): the placement maps shared by all are made once and
// every thread gets the figures a lone call gets.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "quality/symbol_quality.h"
#include "support/graded_symbol.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

TEST(ConcurrentGrading, ThreadsGetTheFiguresOfALoneCall) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct Case {
        const char* data;
        std::vector<std::string> args;
        int errors;
    };
    const Case cases[] = {{"concurrent one", {"--vers=9"}, 3}, {"concurrent two", {"--vers=27"}, 0},
                          {"concurrent three", {"--dmre", "--vers=35"}, 5}};
    std::vector<testing::GradedRendering> pictures(3);
    for (size_t k = 0; k < pictures.size(); ++k) {
        testing::ModuleMatrix m;
        ASSERT_TRUE(testing::zintEncode(cases[k].data, cases[k].args, m));
        int sizeIdx = -1;
        std::vector<uint8_t> codewords;
        ASSERT_TRUE(testing::codewordsOfMatrix(m, sizeIdx, codewords));
        testing::RenderOptions o;
        o.moduleSize = 7.0;
        o.flippedModules = testing::codewordErrorCells(sizeIdx, cases[k].errors);
        ASSERT_TRUE(testing::renderForGrading(m, o, pictures[k]));
    }
    constexpr int kThreads = 6;
    constexpr int kRounds = 4;
    std::vector<std::vector<SymbolQuality>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                const testing::GradedRendering& p = pictures[(t + r) % pictures.size()];
                results[t].push_back(gradeSymbol(p.input(), QualityMethod::iso15415));
            }
        });
    }
    for (std::thread& th : threads) th.join();
    std::vector<SymbolQuality> alone;
    for (const testing::GradedRendering& p : pictures) alone.push_back(gradeSymbol(p.input(), QualityMethod::iso15415));
    EXPECT_LT(alone[0].unusedErrorCorrection.value, 1.0);
    EXPECT_EQ(alone[1].unusedErrorCorrection.value, 1.0);
    for (int t = 0; t < kThreads; ++t) {
        for (int r = 0; r < kRounds; ++r) {
            const SymbolQuality& got = results[t][r];
            const SymbolQuality& want = alone[(t + r) % pictures.size()];
            ASSERT_TRUE(got.measured) << got.reason;
            EXPECT_EQ(got.overallGrade, want.overallGrade);
            EXPECT_EQ(got.modulation.value, want.modulation.value);
            EXPECT_EQ(got.unusedErrorCorrection.value, want.unusedErrorCorrection.value);
            EXPECT_EQ(got.gridNonuniformity.value, want.gridNonuniformity.value);
            EXPECT_EQ(got.marks.size(), want.marks.size());
        }
    }
}

}  // namespace
}  // namespace ecc200
