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
#include "platform/encoder_picture_writers.h"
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

// Small files of the formats the library decodes itself, whose headers claim
// more than INT32_MAX pixels: refused before anything of that size is
// allocated (a progressive JPEG's coefficients would be allocated when its
// decompression starts).
Bytes pngClaiming(uint32_t width, uint32_t height) {
    Bytes file = testing::pngIndexedFile(4, 4, 8, 0, std::vector<int>(16, 9), {}, {});
    Bytes header;
    testing::putBe32(header, width);
    testing::putBe32(header, height);
    std::copy(header.begin(), header.end(), file.begin() + 16);
    const uint32_t crc = testing::crc32Of(file.data() + 12, 17);
    for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return file;
}

Bytes progressiveJpegClaiming(unsigned width, unsigned height) {
    testing::JpegPicture p;
    p.width = 16;
    p.height = 16;
    p.progressive = true;
    p.samples.assign(16 * 16 * 3, 90);
    Bytes file = testing::jpegFile(p);
    for (size_t i = 2; i + 9 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC2) {
            file[i + 5] = static_cast<uint8_t>(height >> 8);
            file[i + 6] = static_cast<uint8_t>(height);
            file[i + 7] = static_cast<uint8_t>(width >> 8);
            file[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    return file;
}

Bytes bmpClaiming(uint32_t width, uint32_t height) {
    Bytes file = testing::bmpTrueColourFile(2, 2, 24, std::vector<testing::Rgb>(4, {1, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        file[18 + i] = static_cast<uint8_t>(width >> (8 * i));
        file[22 + i] = static_cast<uint8_t>(height >> (8 * i));
    }
    return file;
}

TEST(OversizedPicture, OwnDecodersRefuseHeadersWithMoreThanInt32MaxPixels) {
    const struct {
        const char* name;
        Bytes file;
    } files[] = {
        {"claims-65535x32769.png", pngClaiming(65535, 32769)},
        {"claims-65500x65500.jpg", progressiveJpegClaiming(65500, 65500)},
        {"claims-46341x46341.jpg", progressiveJpegClaiming(46341, 46341)},
        {"claims-65535x32769.bmp", bmpClaiming(65535, 32769)},
    };
    for (const auto& f : files) {
        ASSERT_LT(f.file.size(), 4096u) << f.name;
        const std::string path = testing::scratchPath(std::string("oversized-") + f.name);
        ASSERT_TRUE(testing::writeFileBytes(path, f.file)) << f.name;
        const long before = peakResidentKb();
        HBITMAP bitmap = LoadImageEx(path.c_str());
        EXPECT_EQ(bitmap, nullptr) << f.name;
        if (bitmap != nullptr) DataMatrixDeleteBitmap(bitmap);
        ecc200_result* result = nullptr;
        EXPECT_EQ(ecc200_read_file(path.c_str(), nullptr, &result), ECC200_STATUS_TOO_LARGE) << f.name;
        ecc200_result_free(result);
        EXPECT_LT(peakResidentKb() - before, 256L * 1024L) << f.name;
    }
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
