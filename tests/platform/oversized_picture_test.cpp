// A picture file whose header announces more pixels than a bitmap can hold is
// refused before it is decoded: a GIF of a few dozen bytes whose logical
// screen is 65535 x 32769 made gdk-pixbuf fill gigabytes for seconds before
// the bitmap refused it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ecc200.h"
#include "platform/picture_file_writers.h"
#include "platform/platform.h"
#include "support/test_paths.h"

namespace ecc200 {
namespace {

using testing::Bytes;

// Peak resident memory of this process so far, in kilobytes.
long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(OversizedPicture, HeaderWithMoreThanInt32MaxPixelsIsRefusedBeforeDecoding) {
    // 65535 x 32769 = 2147516415 pixels, just above INT32_MAX.
    const Bytes gif = testing::gifWithScreen(65535, 32769);
    ASSERT_LT(gif.size(), 64u);
    const std::string path = testing::scratchPath("oversized-screen.gif");
    ASSERT_TRUE(testing::writeFileBytes(path, gif));

    const long before = peakResidentKb();
    HBITMAP bitmap = LoadImageEx(path.c_str());
    const long grownKb = peakResidentKb() - before;
    EXPECT_EQ(bitmap, nullptr);
    if (bitmap != nullptr) DataMatrixDeleteBitmap(bitmap);
    // Decoding it would have needed 8 GiB for the pixels alone.
    EXPECT_LT(grownKb, 256L * 1024L);

    unsigned char output[ECC200_MAX_MESSAGE];
    int length = -1;
    EXPECT_EQ(DataMatrixDecodeImageFile(path.c_str(), output, &length, 100), 0);
    EXPECT_EQ(length, -1);
}

TEST(OversizedPicture, SameFileWithASmallScreenStillLoads) {
    const std::string path = testing::scratchPath("small-screen.gif");
    ASSERT_TRUE(testing::writeFileBytes(path, testing::gifWithScreen(3, 2)));
    HBITMAP bitmap = LoadImageEx(path.c_str());
    ASSERT_NE(bitmap, nullptr);
    int width = 0;
    int height = 0;
    EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, &width, &height, nullptr), 1);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
}

}  // namespace
}  // namespace ecc200
