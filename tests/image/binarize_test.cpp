#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/bmp_reader.h"

namespace ecc200 {
namespace {

// The running-average threshold with the 9-bit fixed point, transcribed step by
// step from its definition, as an independent model of the narrow arithmetic.
struct NarrowModel {
    int32_t s, f, k;
    explicit NarrowModel(int32_t width) : s(width / 4), f(43520 / (100 * s)), k(512 - 512 / s) {}

    std::vector<uint8_t> run(std::vector<uint8_t> grey, int32_t width, int32_t height) const {
        // With f = 0 every threshold is 0 and the running values are not needed
        // (they would grow without bound once k reaches 512).
        if (f == 0) return std::vector<uint8_t>(grey.size(), 255);
        int32_t c = 127 * s;
        std::vector<int32_t> m(static_cast<size_t>(width), 127 * s);
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t i = 0; i < width; ++i) {
                const int32_t j = row % 2 == 0 ? i : width - 1 - i;
                uint8_t& px = grey[static_cast<size_t>(row) * width + j];
                const int32_t g = px;
                c = (k * c) / 512 + g;
                const int32_t d = m[j];
                m[j] = c;
                const int32_t t = ((c + d) / 2 * f) / 512;
                px = g < t ? 0 : 255;
            }
        }
        return grey;
    }
};

std::vector<uint8_t> binarized(std::vector<uint8_t> grey, int32_t width, int32_t height) {
    EXPECT_EQ(binarizeAdaptive(grey.data(), width, height), 1);
    return grey;
}

TEST(BinarizeAdaptive, WorkedFactors) {
    struct Case {
        int32_t width, s, f, k;
    };
    const Case cases[] = {{4, 1, 435, 0}, {400, 100, 4, 507}, {640, 160, 2, 509}, {1743, 435, 1, 511}};
    for (const Case& c : cases) {
        const NarrowModel model(c.width);
        EXPECT_EQ(model.s, c.s);
        EXPECT_EQ(model.f, c.f);
        EXPECT_EQ(model.k, c.k);
    }
    EXPECT_EQ(NarrowModel(1744).f, 0);  // where the 9-bit factor gives out
}

// Width 4: k = 0, so the running value is the pixel itself, and the threshold
// is 435/512 of the mean of the pixel and the one above it (127 for the top row).
TEST(BinarizeAdaptive, WidthFourByHand) {
    // Row 0 runs left to right; row 1 right to left, each pixel under the one above.
    // (100+127)/2=113 -> 96: 255. (90+127)/2=108 -> 91: 0. (91+127)/2=109 -> 92: 0.
    // (200+127)/2=163 -> 138: 255. Row 1 against row 0: (80+100)/2=90 -> 76: 255;
    // (70+90)/2=80 -> 67: 255; (60+91)/2=75 -> 63: 0; (150+200)/2=175 -> 148: 255.
    std::vector<uint8_t> grey = {100, 90, 91, 200, 80, 70, 60, 150};
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 255, 255, 0, 255};
    EXPECT_EQ(binarized(grey, 4, 2), expected);
}

TEST(BinarizeAdaptive, NarrowWidthsFollowTheNineBitArithmeticExactly) {
    std::mt19937 random(12345);
    for (int32_t width : {4, 5, 7, 8, 101, 400, 513, 640, 1000, 1743}) {
        const int32_t height = 7;
        std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
        // Random blocks on a random background, so both outcomes occur often.
        std::uniform_int_distribution<int> level(0, 255);
        for (auto& g : grey) g = static_cast<uint8_t>(level(random));
        const std::vector<uint8_t> actual = binarized(grey, width, height);
        EXPECT_EQ(actual, NarrowModel(width).run(grey, width, height)) << width;
    }
}

TEST(BinarizeAdaptive, UniformGrey127TurnsWhiteAtEveryWidth) {
    for (int32_t width : {4, 5, 6, 7, 8, 9, 100, 400, 640, 1743, 1744, 2000, 2048, 4001, 70000}) {
        const int32_t height = 3;
        const std::vector<uint8_t> out =
            binarized(std::vector<uint8_t>(static_cast<size_t>(width) * height, 127), width, height);
        EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 255)) << width;
    }
}

TEST(BinarizeAdaptive, SingleDarkerPixelOnWhite) {
    struct Case {
        uint8_t value, expected;
    };
    for (const Case c : {Case{200, 0}, Case{210, 255}}) {
        std::vector<uint8_t> grey(400 * 10, 255);
        grey[5 * 400 + 200] = c.value;
        const std::vector<uint8_t> out = binarized(grey, 400, 10);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], i == 5 * 400 + 200 ? c.expected : 255) << int(c.value) << " at " << i;
    }
}

TEST(BinarizeAdaptive, BlackPictureTurnsWhiteAsTheAverageDecays) {
    const std::vector<uint8_t> out = binarized(std::vector<uint8_t>(400 * 10, 0), 400, 10);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i < 2 * 400 ? 0 : 255) << i;
}

TEST(BinarizeAdaptive, NarrowerThanFourChangesNothing) {
    for (int32_t width : {0, 1, 2, 3}) {
        std::vector<uint8_t> grey(12, 100);
        EXPECT_EQ(binarizeAdaptive(grey.data(), width, 4), 0) << width;
        EXPECT_EQ(grey, std::vector<uint8_t>(12, 100));
    }
    EXPECT_EQ(binarizeAdaptive(nullptr, 8, 8), 0);
}

// From 1744 pixels the 9-bit factor is 0 and every pixel would be white; the
// finer fixed point keeps the 85 % level.
TEST(BinarizeAdaptive, WidePicturesKeepDarkModulesDark) {
    for (int32_t width : {1744, 2000, 5000}) {
        const int32_t height = 60;
        const int module = 10;
        auto dark = [&](int32_t x, int32_t row) {
            return ((x / module) * 3 + (row / module) * 5) % 4 == 0;
        };
        std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
        for (int32_t row = 0; row < height; ++row)
            for (int32_t x = 0; x < width; ++x)
                grey[static_cast<size_t>(row) * width + x] = dark(x, row) ? 40 : 210;
        const std::vector<uint8_t> out = binarized(grey, width, height);
        for (int32_t row = 0; row < height; ++row)
            for (int32_t x = 0; x < width; ++x)
                ASSERT_EQ(out[static_cast<size_t>(row) * width + x], dark(x, row) ? 0 : 255)
                    << width << ": " << x << "," << row;
        // The narrow arithmetic would have lost them all.
        const std::vector<uint8_t> narrow = NarrowModel(width).run(grey, width, height);
        EXPECT_EQ(narrow, std::vector<uint8_t>(narrow.size(), 255));
    }
}

// The wide threshold is 85 % of the local level: 80 % of a light background is
// dark, 90 % is not.
TEST(BinarizeAdaptive, WideThresholdSitsNearEightyFivePercent) {
    struct Case {
        uint8_t value, expected;
    };
    for (const Case c : {Case{160, 0}, Case{180, 255}}) {
        std::vector<uint8_t> grey(2000 * 10, 200);
        grey[5 * 2000 + 1000] = c.value;
        const std::vector<uint8_t> out = binarized(grey, 2000, 10);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], i == 5 * 2000 + 1000 ? c.expected : 255) << int(c.value) << " at " << i;
    }
}

}  // namespace
}  // namespace ecc200
