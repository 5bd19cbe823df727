// The five exports through the public header.
#include "ecc200.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "image/pixel_image.h"
#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/test_paths.h"

namespace ecc200 {
namespace {

struct Output {
    unsigned char bytes[ECC200_MAX_MESSAGE];
    int length = -777;
    Output() { std::memset(bytes, 0x5C, sizeof bytes); }
    bool untouched() const {
        if (length != -777) return false;
        for (unsigned char b : bytes)
            if (b != 0x5C) return false;
        return true;
    }
};

std::string blankBmp(int width, int height, const std::string& name) {
    testing::OwnedImage image(createPixelImage(width, height));
    std::memset(image->pixels, 255, static_cast<size_t>(width) * height * 3);
    const std::string path = testing::scratchPath(name);
    EXPECT_TRUE(testing::writeBmp24(*image, path));
    return path;
}

TEST(Exports, NullPointersFail) {
    const std::string path = blankBmp(20, 20, "exports_null.bmp");
    Output out;
    EXPECT_EQ(DataMatrixDecodeBitmapFile(nullptr, out.bytes, &out.length, 128, 100), 0);
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), nullptr, &out.length, 128, 100), 0);
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, nullptr, 128, 100), 0);
    EXPECT_EQ(DataMatrixDecodeImageFile(nullptr, out.bytes, &out.length, 100), 0);
    EXPECT_EQ(DataMatrixDecodeImageFile(path.c_str(), nullptr, &out.length, 100), 0);
    EXPECT_EQ(DataMatrixDecodeImageFile(path.c_str(), out.bytes, nullptr, 100), 0);
    EXPECT_EQ(DataMatrixDecodeBitmap(nullptr, out.bytes, &out.length, 100), 0);
    EXPECT_EQ(LoadImageEx(nullptr), nullptr);
    EXPECT_TRUE(out.untouched());
}

TEST(Exports, MissingBmpFileFailsAndSaysSo) {
    const std::string path = testing::scratchPath("exports_missing.bmp");
    std::remove(path.c_str());
    // A negative limit still reads (here: tries to open) the file.
    for (int limit : {100, -1}) {
        Output out;
        ::testing::internal::CaptureStderr();
        const int result = DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, limit);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(err, "can't open " + path + "\n");
        EXPECT_TRUE(out.untouched());
    }
}

TEST(Exports, BlankBmpIsNotDecoded) {
    const std::string path = blankBmp(300, 200, "exports_blank.bmp");
    for (int threshold : {128, 0, -5}) {
        for (int limit : {-1, 0, 2000}) {
            SCOPED_TRACE(::testing::Message() << "threshold " << threshold << " limit " << limit);
            Output out;
            EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, threshold, limit), 0);
            EXPECT_TRUE(out.untouched());
        }
    }
}

// A long thin picture ends its search after its own pixels, well before any
// sensible limit.
TEST(Exports, LongThinPictureEndsItsSearch) {
    const std::string path = blankBmp(100000, 1, "exports_thin.bmp");
    Output out;
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 0x7FFFFFFF), 0);
    EXPECT_TRUE(out.untouched());
}

TEST(Exports, FixedErrorCountStaysZero) {
    EXPECT_EQ(GetFixedError(), 0);
    const std::string path = blankBmp(40, 30, "exports_fixed.bmp");
    Output out;
    DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 100);
    DataMatrixDecodeImageFile(path.c_str(), out.bytes, &out.length, 100);
    EXPECT_EQ(GetFixedError(), 0);
}

}  // namespace
}  // namespace ecc200
