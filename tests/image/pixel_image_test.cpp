/*
 * Checks the PixelImage functions: creation and destruction, the mapping from (x, y) to a stored
 * pixel, the bounds tests and the numbered attributes. Coordinates count y from the bottom while
 * storage begins with the top row, and both pixelIndex and readPixel apply that flip. Tests that
 * hold their image in a unique_ptr free it through ImageDeleter, also when a check fails.
 */
#include "image/pixel_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ecc200 {
namespace {

struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};

TEST(PixelImage, CreationFillsFieldsAndZeroes) {
    PixelImage* image = createPixelImage(7, 5);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->xMaxScaled, 6);
    EXPECT_EQ(image->yMaxScaled, 4);
    EXPECT_EQ(image->scale, 1);
    EXPECT_EQ(image->pageHeight, 5);
    EXPECT_TRUE(image->cacheIsClear);
    for (int i = 0; i < 7 * 5 * 3; ++i) ASSERT_EQ(image->pixels[i], 0);
    EXPECT_EQ(destroyPixelImage(image), 1);
    EXPECT_EQ(image, nullptr);
    // destroyPixelImage takes the pointer by reference and clears it, so this second call finds
    // null and returns 0 instead of freeing twice.
    EXPECT_EQ(destroyPixelImage(image), 0);
}

TEST(PixelImage, RejectsSizesBelowOneAndUnaddressableSizes) {
    // 70000 x 70000 is 4900000000 pixels, beyond the 32-bit range.
    const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {70000, 70000}};
    for (const auto& s : sizes) {
        PixelImage* image = createPixelImage(s[0], s[1]);
        EXPECT_EQ(image, nullptr) << s[0] << "x" << s[1];
        destroyPixelImage(image);
    }
}

TEST(PixelImage, PixelIndexCountsRowsFromTheBottom) {
    std::unique_ptr<PixelImage, ImageDeleter> image(createPixelImage(10, 4));
    const PixelImage& im = *image;
    // The index counts pixels, not bytes: (4 - 1 - 0) * 10 + 0 = 30.
    EXPECT_EQ(pixelIndex(im, 0, 0), 3 * 10);
    EXPECT_EQ(pixelIndex(im, 9, 3), 9);
    const int outside[][2] = {{10, 0}, {-1, 0}, {0, 4}, {0, -1}};
    for (const auto& p : outside) EXPECT_EQ(pixelIndex(im, p[0], p[1]), -1);
}

TEST(PixelImage, BoundsTests) {
    std::unique_ptr<PixelImage, ImageDeleter> image(createPixelImage(8, 6));
    const PixelImage& im = *image;
    // The second argument is a margin: at 2, x = 1 is outside and x = 2 inside. The real-valued
    // test below ends at the last pixel, 7.0, not at the width 8.
    EXPECT_EQ(imageContains(im, 2, 1, 3), 0);
    EXPECT_EQ(imageContains(im, 2, 2, 3), 1);
    EXPECT_EQ(imageContains(im, 0, 7, 5), 1);
    EXPECT_EQ(imageContains(im, 0, 8, 5), 0);
    EXPECT_EQ(imageContainsReal(im, 7.0, 0.0), 1);
    EXPECT_EQ(imageContainsReal(im, 7.0 + 1e-9, 0.0), 0);
    EXPECT_EQ(imageContainsReal(im, -0.0, 0.0), 1);
    EXPECT_EQ(imageContainsReal(im, -1e-9, 0.0), 0);
    EXPECT_EQ(imageContainsReal(im, std::nan(""), 0.0), 0);
}

TEST(PixelImage, AttributesByNumber) {
    std::unique_ptr<PixelImage, ImageDeleter> image(createPixelImage(640, 480));
    struct Case { int id; int32_t expected; };
    const Case cases[] = {{4, -1}, {5, 640}, {6, 480}, {7, 640 * 480}, {9, 639}, {11, 479},
                          {12, 1}, {15, 640 * 480}, {17, 639}, {19, 479}, {20, -1}};
    for (const Case& c : cases) EXPECT_EQ(imageAttribute(image.get(), c.id), c.expected) << c.id;
    EXPECT_EQ(imageAttribute(nullptr, imgWidth), -1);
}

TEST(PixelImage, ReadPixelCopiesStoredBytesAndLeavesOutsideUntouched) {
    std::unique_ptr<PixelImage, ImageDeleter> image(createPixelImage(3, 2));
    image->pixels[0] = 1;  // stored row 0 is the top row: pixel (0, 1)
    image->pixels[1] = 2;
    image->pixels[2] = 3;
    uint8_t out[3] = {9, 9, 9};
    EXPECT_EQ(readPixel(*image, 0, 1, out), 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 3);
    uint8_t untouched[3] = {7, 7, 7};
    // Without the bounds test, x = 3 would give index (2 - 1 - 0) * 3 + 3 = 6, just beyond the six
    // stored pixels.
    EXPECT_EQ(readPixel(*image, 3, 0, untouched), 0);
    EXPECT_EQ(untouched[0], 7);
}

}  // namespace
}  // namespace ecc200
