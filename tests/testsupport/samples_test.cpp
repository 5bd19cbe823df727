// The committed sample pictures still show the symbol their README names.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "image/bmp_reader.h"
#include "support/owned_image.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::testing {
namespace {

constexpr int kModulePx = 6;
constexpr int kQuietModules = 3;

TEST(Samples, ReadmeQuotesTheMessageOfTheScript) {
    std::ifstream readme(sourcePath("samples/README"));
    std::ifstream script(sourcePath("scripts/make-samples.py"));
    const std::string readmeText((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    const std::string scriptText((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_NE(readmeText.find("    Hello from ecc200\n"), std::string::npos);
    EXPECT_NE(scriptText.find("MESSAGE = \"Hello from ecc200\""), std::string::npos);
}

TEST(Samples, BmpShowsTheZintSymbolOfTheMessage) {
    if (!zintAvailable()) GTEST_SKIP() << kZintMissingMessage;
    ModuleMatrix m;
    std::string error;
    ASSERT_TRUE(zintEncode("Hello from ecc200", {"--square"}, m, &error)) << error;
    OwnedImage image(readBmpFile(sourcePath("samples/sample.bmp").c_str(), 128));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, (m.cols + 2 * kQuietModules) * kModulePx);
    ASSERT_EQ(image->height, (m.rows + 2 * kQuietModules) * kModulePx);
    for (int r = -kQuietModules; r < m.rows + kQuietModules; ++r) {
        for (int c = -kQuietModules; c < m.cols + kQuietModules; ++c) {
            // Matrix row 0 is the top row; picture y counts from the bottom.
            const int x = (c + kQuietModules) * kModulePx + kModulePx / 2;
            const int y = (m.rows - 1 - r + kQuietModules) * kModulePx + kModulePx / 2;
            uint8_t px[3] = {0, 0, 0};
            ASSERT_TRUE(readPixel(*image, x, y, px));
            EXPECT_EQ(px[0], m.at(r, c) ? 0 : 255) << "module " << r << "," << c;
        }
    }
}

// The PNG carries the same picture: check its signature, header and size;
// its pixels are the BMP's (both written from one drawing by the script).
TEST(Samples, PngHeaderMatchesTheBmp) {
    std::ifstream in(sourcePath("samples/sample.png"), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    OwnedImage bmp(readBmpFile(sourcePath("samples/sample.bmp").c_str(), 128));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(be32(16), uint32_t(bmp->width));
    EXPECT_EQ(be32(20), uint32_t(bmp->height));
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 2);  // RGB
}

}  // namespace
}  // namespace ecc200::testing
