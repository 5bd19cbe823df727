#include "support/zint_symbol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>
#include <string>

#include "support/test_paths.h"

namespace ecc200::testing {
namespace {

// The outer edges every Data Matrix symbol has: solid left column and bottom
// row, alternating top row (dark first) and right column (light first).
void expectFinderAndTiming(const ModuleMatrix& m) {
    // Both loops visit the corners, and their rules agree there only for even sizes. In a 10 x 10
    // symbol, (0,9) is light as the end of the top row and as the start of the right column, and
    // (9,9) is dark by both rules. Borders between inner data regions are not looked at.
    for (int r = 0; r < m.rows; ++r) {
        EXPECT_TRUE(m.at(r, 0)) << "solid column, row " << r;
        EXPECT_EQ(m.at(r, m.cols - 1), r % 2 == 1) << "alternating column, row " << r;
    }
    for (int c = 0; c < m.cols; ++c) {
        EXPECT_TRUE(m.at(m.rows - 1, c)) << "solid row, column " << c;
        EXPECT_EQ(m.at(0, c), c % 2 == 0) << "alternating row, column " << c;
    }
}

TEST(ZintDump, ParsesHexRowsAndTakesTheWidthFromTheSolidRow) {
    // A 10 x 10 dump: two hex digits and one padded digit per row.
    const std::string dump =
        "AA 8\nDB 4\n81 8\n92 4\n99 8\nB0 C\nE6 8\nAC 4\n82 8\nFF C\n";
    ModuleMatrix m;
    std::string error;
    ASSERT_TRUE(parseZintDump(dump, m, &error)) << error;
    EXPECT_EQ(m.rows, 10);
    // Twelve bits per row are given, but the bottom row FF C is 1111 1111 1100, so its ten leading
    // ones set the width to 10.
    EXPECT_EQ(m.cols, 10);
    expectFinderAndTiming(m);
    // Row 1 is DB 4 = 1101 1011 01(00).
    const bool row1[10] = {1, 1, 0, 1, 1, 0, 1, 1, 0, 1};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(m.at(1, c), row1[c]) << c;
    // Positions outside the matrix read as light, both below zero and one past the last column.
    EXPECT_FALSE(m.at(-1, 0));
    EXPECT_FALSE(m.at(0, 10));
}

TEST(ZintDump, RejectsMalformedText) {
    struct Case {
        const char* name;
        const char* text;
    };
    // In the last case the bottom row gives width 10, while AA A is 1010 1010 1010 and so has a
    // dark bit at column 10, where only padding zeros may stand.
    const Case cases[] = {
        {"empty", ""},
        {"not hex", "AA 8\nXY 4\nFF C\n"},
        {"rows of different length", "AA 8\nDB\nFF C\n"},
        {"bottom row not solid", "AA 8\nDB 4\nF0 0\n"},
        {"bits beyond the width", "AA A\nDB 4\nFF C\n"},
    };
    for (const Case& c : cases) {
        ModuleMatrix m;
        std::string error;
        EXPECT_FALSE(parseZintDump(c.text, m, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A rejected dump must not leave a partly filled matrix behind.
        EXPECT_EQ(m.rows, 0) << c.name;
    }
}

class ZintEncode : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running.
        if (!zintAvailable()) GTEST_SKIP() << kZintMissingMessage;
    }
};

TEST_F(ZintEncode, SizesFollowTheVersionOption) {
    struct Case {
        std::vector<std::string> args;
        int rows;
        int cols;
    };
    const Case cases[] = {
        {{"--vers=1"}, 10, 10},
        {{"--vers=10"}, 32, 32},  // four data regions
        {{"--vers=24"}, 144, 144},
        {{"--vers=25"}, 8, 18},   // first rectangle
        {{"--vers=30"}, 16, 48},
    };
    // The content stays the same, so only the version option can change the size. "12" is short
    // enough for the smallest symbol here.
    for (const Case& c : cases) {
        ModuleMatrix m;
        std::string error;
        ASSERT_TRUE(zintEncode("12", c.args, m, &error)) << c.args[0] << ": " << error;
        EXPECT_EQ(m.rows, c.rows) << c.args[0];
        EXPECT_EQ(m.cols, c.cols) << c.args[0];
        expectFinderAndTiming(m);
    }
}

TEST_F(ZintEncode, SquareOptionAndContentPickTheSize) {
    ModuleMatrix rect, square;
    ASSERT_TRUE(zintEncode("[01]09501101530003", {"--gs1"}, rect));
    ASSERT_TRUE(zintEncode("[01]09501101530003", {"--gs1", "--square"}, square));
    EXPECT_NE(rect.rows, rect.cols);
    EXPECT_EQ(square.rows, square.cols);
    expectFinderAndTiming(square);
}

TEST_F(ZintEncode, AnyBytesPassThroughTheInputFile) {
    // NUL, newline and high bytes reach zint unchanged: each variant gives
    // its own symbol, and a trailing newline is not dropped.
    const std::string variants[] = {std::string("A\0B", 3), std::string("A\nB", 3), "A\xff" "B", "A\xff" "B\n"};
    std::vector<ModuleMatrix> made;
    for (const std::string& data : variants) {
        ModuleMatrix m;
        std::string error;
        ASSERT_TRUE(zintEncode(data, {"--binary"}, m, &error)) << error;
        expectFinderAndTiming(m);
        // Each symbol is compared with all earlier ones, so the four variants give six pairs.
        for (const ModuleMatrix& other : made) EXPECT_NE(other.dark, m.dark);
        made.push_back(m);
    }
}

TEST_F(ZintEncode, EciAndGs1OptionsChangeTheSymbol) {
    ModuleMatrix plain, eci, gs1, gs1Plain;
    ASSERT_TRUE(zintEncode("caf\xc3\xa9", {}, plain));
    ASSERT_TRUE(zintEncode("caf\xc3\xa9", {"--eci=26"}, eci));
    EXPECT_NE(plain.dark, eci.dark);
    ASSERT_TRUE(zintEncode("[01]09501101530003", {"--gs1", "--square"}, gs1));
    // Both calls use --square, so the difference comes from --gs1 and not from one symbol being
    // rectangular.
    ASSERT_TRUE(zintEncode("[01]09501101530003", {"--square"}, gs1Plain));
    EXPECT_NE(gs1.dark, gs1Plain.dark);
}

TEST_F(ZintEncode, ReportsAProgramThatCannotRun) {
    const char* before = std::getenv("ECC200_ZINT");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("ECC200_ZINT", "/nonexistent/zint", 1);
    ModuleMatrix m;
    std::string error;
    // The result is only stored here; the expectations wait until the environment is restored for
    // the tests that follow.
    const bool ok = zintEncode("1", {}, m, &error);
    if (before) {
        setenv("ECC200_ZINT", saved.c_str(), 1);
    } else {
        unsetenv("ECC200_ZINT");
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("/nonexistent/zint"), std::string::npos) << error;
}

TEST_F(ZintEncode, ReportsZintsErrors) {
    ModuleMatrix m;
    std::string error;
    // Forty digits pack two to a codeword and need 20, far more than a 10 x 10 symbol holds.
    EXPECT_FALSE(zintEncode(std::string(40, '7'), {"--vers=1"}, m, &error));
    EXPECT_NE(error.find("zint"), std::string::npos) << error;
    EXPECT_EQ(m.rows, 0);
}

// Width and height from a PNG file's header chunk; 0 x 0 when it is none.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(24, '\0');
    in.read(&head[0], 24);
    if (!in || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto word = [&](int at) {
        int v = 0;
        for (int i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST_F(ZintEncode, DrawsOtherSymbologiesIntoPictureFiles) {
    const std::string small = scratchPath("zint-qr-1.png"), large = scratchPath("zint-qr-3.png");
    std::string error;
    ASSERT_TRUE(zintDrawFile(58, "QR text", {"--scale=1"}, small, &error)) << error;
    ASSERT_TRUE(zintDrawFile(58, "QR text", {"--scale=3"}, large, &error)) << error;
    const auto a = pngSize(small), b = pngSize(large);
    EXPECT_GT(a.first, 20);
    EXPECT_EQ(a.first, a.second);  // QR Code is square
    EXPECT_EQ(b.first, 3 * a.first);
    const std::string code128 = scratchPath("zint-128.png");
    ASSERT_TRUE(zintDrawFile(20, "CODE 128", {}, code128, &error)) << error;
    EXPECT_GT(pngSize(code128).first, pngSize(code128).second);  // a wide 1D code
    EXPECT_FALSE(zintDrawFile(58, std::string(8000, 'x'), {}, scratchPath("zint-too-long.png"), &error));
    EXPECT_NE(error.find("zint"), std::string::npos) << error;
}

}  // namespace
}  // namespace ecc200::testing
