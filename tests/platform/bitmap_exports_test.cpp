// LoadImageEx, DataMatrixDecodeBitmap and DataMatrixDecodeImageFile over the
// bitmap objects of this platform, through the public header only.
#include "ecc200.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/picture_file_writers.h"
#include "support/marked_output.h"
#include "support/test_paths.h"

namespace {

using ecc200::testing::Bytes;
using ecc200::testing::Rgb;

// A failed write is only recorded, and the path is returned all the same, so the calling test runs
// on and fails again when it loads the file.
std::string writePicture(const std::string& name, const Bytes& content) {
    const std::string path = ecc200::testing::scratchPath(name);
    EXPECT_TRUE(ecc200::testing::writeFileBytes(path, content)) << name;
    return path;
}

// A plain cream picture of the given size as a PNG file.
std::string creamPng(int width, int height, const std::string& name) {
    // Index 0 in each pixel selects the single palette entry passed below, which makes the picture
    // one flat colour.
    const std::vector<int> indices(static_cast<size_t>(width) * height, 0);
    return writePicture(name, ecc200::testing::pngIndexedFile(width, height, 8, 3, indices,
                                                              {Rgb{250, 240, 210}}, {}));
}

TEST(BitmapExports, LoadImageExGivesABitmapOfTheNaturalSizeThatTheCallerDeletes) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {37, 5}, {5, 37}, {300, 200}};
    for (const auto& s : sizes) {
        const std::string path =
            creamPng(s.width, s.height, "exports-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png");
        HBITMAP bitmap = LoadImageEx(path.c_str());
        ASSERT_NE(bitmap, nullptr) << path;
        int width = 0, height = 0, depth = 0;
        EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, &width, &height, &depth), 1);
        EXPECT_EQ(width, s.width);
        EXPECT_EQ(height, s.height);
        // The file holds 8-bit palette pixels, yet the loaded bitmap has to report 32 bits.
        EXPECT_EQ(depth, 32);
        EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
        // The second delete has to return 0, so a handle stops counting as a bitmap once it has
        // been deleted.
        EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 0);
    }
}

TEST(BitmapExports, LoadImageExRefusesWhatIsNoPicture) {
    const std::string missing = ecc200::testing::scratchPath("exports-missing.png");
    const std::string directory = ecc200::testing::scratchPath("exports-directory.gif");
    // The result is ignored because a directory left by an earlier run serves just as well.
    mkdir(directory.c_str(), 0755);
    Bytes corrupt = ecc200::testing::pngIndexedFile(9, 9, 8, 0, std::vector<int>(81, 3), {}, {});
    // Byte 41 is the first data byte of IDAT: 8 for the signature, 25 for the IHDR chunk, 8 for
    // the length and type of IDAT. The last 12 bytes are the IEND chunk and stay intact, so the
    // damage covers the compressed data and its checksum.
    for (size_t i = 41; i + 12 < corrupt.size(); ++i) corrupt[i] ^= 0x5A;
    const std::string broken = writePicture("exports-corrupt.png", corrupt);
    for (const std::string& path : {missing, directory, broken}) {
        EXPECT_EQ(LoadImageEx(path.c_str()), nullptr) << path;
        ecc200::testing::MarkedOutput out;
        EXPECT_EQ(DataMatrixDecodeImageFile(path.c_str(), out.bytes, &out.length, 100), 0) << path;
        EXPECT_TRUE(out.untouched()) << path;
    }
}

TEST(BitmapExports, DecodingABitmapLeavesItTheCallers) {
    // Each row is 64 * 4 = 256 bytes, already a multiple of 4, so no padding is needed.
    const std::vector<uint8_t> bits(static_cast<size_t>(64) * 4 * 48, 0xE0);
    HBITMAP bitmap = DataMatrixCreateBitmap(64, 48, 32, bits.data(), 0, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    // The picture is a single grey, so the answer is 0 whatever the limit, negative and zero
    // included.
    for (int limit : {-1, 0, 200}) {
        ecc200::testing::MarkedOutput out;
        EXPECT_EQ(DataMatrixDecodeBitmap(bitmap, out.bytes, &out.length, limit), 0);
        EXPECT_TRUE(out.untouched());
        int width = 0;
        // This query would fail if the decode had deleted the bitmap. It also shows that null is
        // accepted for values the caller does not want.
        EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, &width, nullptr, nullptr), 1);
        EXPECT_EQ(width, 64);
    }
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
}

TEST(BitmapExports, DecodingAHandleThatIsNoLiveBitmapFails) {
    const uint8_t bits[4] = {0, 0, 0, 0};
    HBITMAP deleted = DataMatrixCreateBitmap(1, 1, 24, bits, 0, nullptr, 0);
    ASSERT_NE(deleted, nullptr);
    ASSERT_EQ(DataMatrixDeleteBitmap(deleted), 1);
    // Readable memory that never came from the library; both decoding and deleting must refuse its
    // address.
    uint8_t notABitmap[256] = {};
    for (HBITMAP handle : {deleted, reinterpret_cast<HBITMAP>(notABitmap)}) {
        ecc200::testing::MarkedOutput out;
        EXPECT_EQ(DataMatrixDecodeBitmap(handle, out.bytes, &out.length, 100), 0);
        EXPECT_TRUE(out.untouched());
        EXPECT_EQ(DataMatrixDeleteBitmap(handle), 0);
    }
}

// The loaded bitmap is freed inside the call (the leak checker sees it otherwise).
TEST(BitmapExports, DecodeImageFileWithoutASymbolFailsAndFreesItsBitmap) {
    // The file itself is well formed, so the failure comes from the missing symbol and not from
    // loading.
    const std::string path = creamPng(120, 90, "exports-cream.png");
    ecc200::testing::MarkedOutput out;
    EXPECT_EQ(DataMatrixDecodeImageFile(path.c_str(), out.bytes, &out.length, 200), 0);
    EXPECT_TRUE(out.untouched());
}

}  // namespace
