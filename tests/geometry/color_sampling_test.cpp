#include "image/color_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "geometry/mat3.h"

namespace ecc200 {
namespace {

struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};
using ImagePtr = std::unique_ptr<PixelImage, ImageDeleter>;

void setPixel(PixelImage& image, int x, int y, uint8_t b0, uint8_t b1, uint8_t b2) {
    const int32_t i = pixelIndex(image, x, y);
    ASSERT_GE(i, 0);
    image.pixels[i * 3] = b0;
    image.pixels[i * 3 + 1] = b1;
    image.pixels[i * 3 + 2] = b2;
}

// Every pixel distinct: byte 0 grows with x, byte 1 with y, byte 2 with both.
ImagePtr gradientPicture(int w, int h) {
    ImagePtr image(createPixelImage(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel(*image, x, y, static_cast<uint8_t>(10 + 20 * x), static_cast<uint8_t>(5 + 30 * y),
                     static_cast<uint8_t>(7 * x + 11 * y));
    return image;
}

ColorVec pixelColor(const PixelImage& image, int x, int y) {
    uint8_t bytes[3] = {0, 0, 0};
    EXPECT_EQ(readPixel(image, x, y, bytes), 1);
    ColorVec c;
    return colorFromPixel(c, bytes);
}

ColorVec sample(const PixelImage& image, double x, double y) {
    ColorVec out{-1, -1, -1};
    EXPECT_EQ(&sampleColorBilinear(out, image, x, y), &out);
    return out;
}

void expectColor(const ColorVec& got, const ColorVec& want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

ColorVec mix(const ColorVec& a, const ColorVec& b, double t) {
    return ColorVec{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

TEST(ColorSampling, IntegerPositionsGiveThePixelExactly) {
    ImagePtr image = gradientPicture(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const ColorVec got = sample(*image, x, y);
            const ColorVec want = pixelColor(*image, x, y);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.z, want.z);
        }
}

TEST(ColorSampling, HalfPositionsAverageTheNeighbours) {
    ImagePtr image(createPixelImage(3, 3));
    setPixel(*image, 1, 1, 100, 0, 50);
    setPixel(*image, 2, 1, 200, 10, 51);
    setPixel(*image, 1, 2, 0, 30, 52);
    setPixel(*image, 2, 2, 40, 100, 53);
    expectColor(sample(*image, 1.5, 1), {150, 5, 50.5});
    expectColor(sample(*image, 1, 1.5), {50, 15, 51});
    expectColor(sample(*image, 1.5, 1.5), {85, 35, 51.5});
    // A quarter of the way across takes three quarters of the near pixel.
    expectColor(sample(*image, 1.25, 1), {125, 2.5, 50.25});
}

TEST(ColorSampling, SmallNegativePositionsExtrapolateFromTheFirstTwoColumns) {
    ImagePtr image = gradientPicture(4, 4);
    const double fractions[] = {-0.25, -0.5, -0.9};
    for (double f : fractions) {
        // Along x, on row 2: column 0 plus f times (column 1 - column 0).
        expectColor(sample(*image, f, 2), mix(pixelColor(*image, 0, 2), pixelColor(*image, 1, 2), f));
        // Along y, on column 3.
        expectColor(sample(*image, 3, f), mix(pixelColor(*image, 3, 0), pixelColor(*image, 3, 1), f));
    }
    // Byte 0 is 10 + 20x: x = -0.5 reads 0, not column 0's 10.
    EXPECT_NEAR(sample(*image, -0.5, 0).x, 0.0, 1e-12);
}

TEST(ColorSampling, NeighboursOutsideTakeTheNearestPixelInside) {
    ImagePtr image = gradientPicture(4, 3);
    struct Case {
        double x, y;
        int px, py;  // the border pixel the sample must equal
    };
    const Case cases[] = {
        {3.5, 1, 3, 1},   {3.99, 2, 3, 2}, {4.5, 0, 3, 0},  {5.0, 1, 3, 1},
        {-1.0, 1, 0, 1},  {-1.5, 2, 0, 2}, {-3.0, 0, 0, 0}, {2, 2.5, 2, 2},
        {1, -1.25, 1, 0}, {3.5, 2.5, 3, 2}, {-1.5, -2.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        expectColor(sample(*image, c.x, c.y), pixelColor(*image, c.px, c.py));
    }
    // Half a pixel beyond the right border on a half row: the mean of the two border pixels.
    expectColor(sample(*image, 3.5, 0.5), mix(pixelColor(*image, 3, 0), pixelColor(*image, 3, 1), 0.5));
}

TEST(ColorSampling, FarAndNonFinitePositionsAreClampedToTheBorder) {
    ImagePtr image = gradientPicture(6, 5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, y;
        int px, py;
    };
    const Case cases[] = {
        {kMat3FailedCoordinate, kMat3FailedCoordinate, 5, 4},
        {1e300, 2, 5, 2},
        {-1e300, 3, 0, 3},
        {3, -1e18, 3, 0},
        {inf, -inf, 5, 0},
        {-inf, inf, 0, 4},
        {4e9, 1, 5, 1},   // beyond any 32-bit integer
        {-4e9, 1, 0, 1},
        {nan, 2, 0, 2},   // not a number takes the low side
        {1, nan, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const ColorVec got = sample(*image, c.x, c.y);
        const ColorVec want = pixelColor(*image, c.px, c.py);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
    }
}

// The written computation: truncation toward zero, the four weights as
// products of (1 - f) and f, the neighbours clamped into the picture, and the
// sum P00 + P10 + P01 + P11 in that order.
ColorVec writtenSample(const PixelImage& image, double x, double y) {
    const long long x0 = static_cast<long long>(x);
    const long long y0 = static_cast<long long>(y);
    const double fx = x - static_cast<double>(x0);
    const double fy = y - static_cast<double>(y0);
    auto weighted = [&](long long px, long long py, double w) {
        const int cx = static_cast<int>(std::min<long long>(std::max<long long>(px, 0), image.width - 1));
        const int cy = static_cast<int>(std::min<long long>(std::max<long long>(py, 0), image.height - 1));
        const ColorVec c = pixelColor(image, cx, cy);
        return ColorVec{c.x * w, c.y * w, c.z * w};
    };
    const ColorVec p00 = weighted(x0, y0, (1 - fx) * (1 - fy));
    const ColorVec p10 = weighted(x0 + 1, y0, fx * (1 - fy));
    const ColorVec p01 = weighted(x0, y0 + 1, (1 - fx) * fy);
    const ColorVec p11 = weighted(x0 + 1, y0 + 1, fx * fy);
    return ColorVec{((p00.x + p10.x) + p01.x) + p11.x, ((p00.y + p10.y) + p01.y) + p11.y,
                    ((p00.z + p10.z) + p01.z) + p11.z};
}

void expectExactly(const ColorVec& got, const ColorVec& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

TEST(ColorSampling, WeightsAndAdditionOrderAreExactlyTheWrittenOnes) {
    // Later thresholds compare these doubles, so the sample must agree to the
    // last bit, not only within a tolerance.
    std::mt19937 rng(2024);
    ImagePtr image(createPixelImage(7, 6));
    for (int i = 0; i < 7 * 6 * 3; ++i) image->pixels[i] = static_cast<uint8_t>(rng() & 0xff);
    std::uniform_real_distribution<double> ux(-0.99, 6.0), uy(-0.99, 5.0);
    for (int i = 0; i < 4000; ++i) {
        const double x = ux(rng), y = uy(rng);
        SCOPED_TRACE(testing::Message() << x << "," << y);
        expectExactly(sample(*image, x, y), writtenSample(*image, x, y));
    }
}

TEST(ColorSampling, FiniteFarPositionsKeepTheWrittenArithmetic) {
    // Outside by more than a pixel every neighbour is a border pixel, but the
    // weighted sum of equal colours need not be that colour to the last bit;
    // a finite position that fits a 32-bit integer is computed as written.
    std::mt19937 rng(99);
    ImagePtr image(createPixelImage(5, 4));
    for (int i = 0; i < 5 * 4 * 3; ++i) image->pixels[i] = static_cast<uint8_t>(rng() & 0xff);
    std::uniform_real_distribution<double> far(3.0, 3000.0);
    std::uniform_real_distribution<double> inside(0.0, 3.0);
    for (int i = 0; i < 2000; ++i) {
        const double d = far(rng), t = inside(rng);
        const double positions[][2] = {{-d, t}, {4 + d, t}, {t, -d}, {t, 3 + d}, {-d, 3 + d}};
        for (const auto& p : positions) {
            SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
            expectExactly(sample(*image, p[0], p[1]), writtenSample(*image, p[0], p[1]));
        }
    }
}

TEST(ColorSampling, SinglePixelPictureIsThatPixelEverywhere) {
    ImagePtr image(createPixelImage(1, 1));
    setPixel(*image, 0, 0, 9, 99, 199);
    const double positions[][2] = {{0, 0}, {0.5, 0.5}, {-0.5, 0.25}, {7, -7}, {0.999, 0}};
    for (const auto& p : positions) expectColor(sample(*image, p[0], p[1]), {9, 99, 199});
}

}  // namespace
}  // namespace ecc200
