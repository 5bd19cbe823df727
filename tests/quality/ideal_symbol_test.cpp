#include "quality/ideal_symbol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/graded_symbol.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

// The ideal symbol built from zint's codewords is zint's matrix, module for
// module: squares with one and with several regions, the sizes with the
// fixed corner, rectangles and DMRE.
TEST(IdealSymbol, RebuildsZintSymbolsFromTheirCodewords) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct Case {
        const char* data;
        std::vector<std::string> args;
        int rows;
        int cols;
    };
    const Case cases[] = {
        {"1", {"--vers=1"}, 10, 10},
        {"1234567890", {"--vers=2"}, 12, 12},
        {"24x24 corner size", {"--vers=8"}, 24, 24},
        {"sixteen regions", {"--vers=16"}, 64, 64},
        {"two blocks", {"--vers=15"}, 52, 52},
        {"largest", {"--vers=24"}, 144, 144},
        {"rect", {"--vers=25"}, 8, 18},
        {"rect two regions", {"--vers=30"}, 16, 48},
        {"dmre", {"--dmre", "--vers=31"}, 8, 48},
        {"dmre four regions", {"--dmre", "--vers=48"}, 26, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        testing::ModuleMatrix m;
        ASSERT_TRUE(testing::zintEncode(c.data, c.args, m));
        ASSERT_EQ(m.rows, c.rows);
        ASSERT_EQ(m.cols, c.cols);
        int sizeIdx = -1;
        std::vector<uint8_t> codewords;
        ASSERT_TRUE(testing::codewordsOfMatrix(m, sizeIdx, codewords));
        IdealSymbol ideal;
        ASSERT_TRUE(buildIdealSymbol(sizeIdx, codewords.data(), static_cast<int>(codewords.size()), ideal));
        ASSERT_EQ(ideal.rows, m.rows);
        ASSERT_EQ(ideal.cols, m.cols);
        int differing = 0;
        for (int row = 0; row < m.rows; ++row) {
            for (int col = 0; col < m.cols; ++col) differing += ideal.isDark(row, col) != m.at(row, col);
        }
        EXPECT_EQ(differing, 0);
        // The roles on the outer edges.
        EXPECT_EQ(ideal.roleOf(m.rows / 2, 0), ModuleRole::solidColumn);
        EXPECT_EQ(ideal.roleOf(m.rows - 1, m.cols / 2), ModuleRole::solidRow);
        EXPECT_EQ(ideal.roleOf(0, m.cols / 2), ModuleRole::clockRow);
        EXPECT_EQ(ideal.roleOf(m.rows / 2, m.cols - 1), ModuleRole::clockColumn);
    }
}

TEST(IdealSymbol, RefusesCodewordsOfAnotherSize) {
    const std::vector<uint8_t> codewords(8, 0);
    IdealSymbol ideal;
    EXPECT_TRUE(buildIdealSymbol(0, codewords.data(), 8, ideal));
    EXPECT_FALSE(buildIdealSymbol(1, codewords.data(), 8, ideal));
    EXPECT_FALSE(buildIdealSymbol(-1, codewords.data(), 8, ideal));
    EXPECT_FALSE(buildIdealSymbol(48, codewords.data(), 8, ideal));
    EXPECT_FALSE(buildIdealSymbol(0, nullptr, 8, ideal));
}

}  // namespace
}  // namespace ecc200
