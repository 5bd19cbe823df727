// Every input of the full reader gives the same symbol: pixel views of each
// format, packed and strided, picture files, bitmaps.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

const char kText[] = "Input kinds 0123";

// The module size, rotation and colours set here override whatever the caller passes in options;
// other fields pass through. Red, green and blue differ in both colours, so a format read with its
// channels swapped sees other colours. The result can be empty, so each test asserts it before
// use.
OwnedImage renderedSymbol(RenderOptions options = {}) {
    const ModuleMatrix matrix = encoded(kText);
    options.moduleSize = 5.0;
    options.rotationDegrees = 9.0;
    options.foreground = {20, 40, 120};
    options.background = {250, 240, 200};
    return OwnedImage(testing::renderSymbol(matrix, options).image);
}

struct FormatCase {
    const char* name;
    int format;
    int extraStride;  // bytes added to each packed row; -1: stride 0
};

const FormatCase kFormats[] = {
    {"grey, packed", ECC200_GRAY8, -1},      {"grey, strided", ECC200_GRAY8, 13},
    {"RGB, packed", ECC200_RGB24, -1},       {"RGB, strided", ECC200_RGB24, 7},
    {"BGR, packed", ECC200_BGR24, -1},       {"BGR, strided", ECC200_BGR24, 1},
    {"RGBA, packed", ECC200_RGBA32, -1},     {"RGBA, strided", ECC200_RGBA32, 64},
    {"BGRA, packed", ECC200_BGRA32, -1},     {"BGRA, strided", ECC200_BGRA32, 3},
    {"RGB, explicit packed stride", ECC200_RGB24, 0},
};

TEST(InputKinds, EveryPixelFormatPackedAndStrided) {
    READER_REQUIRE_ZINT();
    OwnedImage image = renderedSymbol();
    ASSERT_TRUE(image);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        // A negative extraStride passes stride 0, while 0 spells the packed stride out. For RGB24
        // at width 100, -1 gives 0, 0 gives 300 and 7 gives 307.
        const int stride = c.extraStride < 0 ? 0 : image->width * bytesPerPixel(c.format) + c.extraStride;
        const PixelView view = viewOf(*image, c.format, stride);
        EXPECT_EQ(readViewData(view.image, nullptr), std::vector<std::string>{kText});
    }
}

TEST(InputKinds, AlphaIsCompositedOnWhite) {
    READER_REQUIRE_ZINT();
    OwnedImage image = renderedSymbol();
    ASSERT_TRUE(image);
    for (int format : {ECC200_RGBA32, ECC200_BGRA32}) {
        SCOPED_TRACE(format);
        // The light parts are black but fully transparent: only on white do
        // they become light again.
        PixelView view = viewOf(*image, format, 0);
        // Stepping by 4 stays aligned to pixels because stride 0 leaves no padding between rows.
        // The bound i + 3 keeps the whole pixel inside the buffer.
        for (size_t i = 0; i + 3 < view.bytes.size(); i += 4) {
            // The sum does not depend on channel order, so one test serves both formats. The limit
            // is 384: the foreground sums to 20 + 40 + 120 = 180 and the background to 250 + 240 +
            // 200 = 690.
            const bool light = view.bytes[i] + view.bytes[i + 1] + view.bytes[i + 2] > 3 * 128;
            if (light) view.bytes[i] = view.bytes[i + 1] = view.bytes[i + 2] = view.bytes[i + 3] = 0;
        }
        EXPECT_EQ(readViewData(view.image, nullptr), std::vector<std::string>{kText});
    }
}

TEST(InputKinds, PictureFilesAndBitmaps) {
    READER_REQUIRE_ZINT();
    OwnedImage image = renderedSymbol();
    ASSERT_TRUE(image);
    const std::string bmp = writeBmp(*image, "symbol.bmp");
    const std::string png = scratchFor("symbol.png");
    ASSERT_FALSE(bmp.empty());
    ASSERT_TRUE(savePngFile(*image, png.c_str()));
    for (const std::string& path : {bmp, png}) {
        SCOPED_TRACE(path);
        ecc200_result* raw = nullptr;
        EXPECT_EQ(ecc200_read_file(path.c_str(), nullptr, &raw), ECC200_STATUS_DECODED);
        // Ownership is taken before any ASSERT can leave the test. The status above is checked
        // with EXPECT for the same reason: a wrong status still gets here and the result is freed.
        OwnedResult result(raw);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(dataOf(result.get()), std::vector<std::string>{kText});
    }
    HBITMAP bitmap = bitmapOf(*image);
    ASSERT_NE(bitmap, nullptr);
    ecc200_result* raw = nullptr;
    EXPECT_EQ(ecc200_read_bitmap(bitmap, nullptr, &raw), ECC200_STATUS_DECODED);
    OwnedResult result(raw);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(dataOf(result.get()), std::vector<std::string>{kText});
    // The bitmap stays the caller's and is still live.
    int width = 0;
    // Querying the handle after the read, and then deleting it successfully, shows that the reader
    // did not release it.
    EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, &width, nullptr, nullptr), 1);
    EXPECT_EQ(width, image->width);
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
}

TEST(InputKinds, DataIsFollowedByAZeroAndTheBytesAreExact) {
    READER_REQUIRE_ZINT();
    // Bytes of every value, Base 256 encoded.
    std::string bytes;
    // This gives 37 bytes: 0, 7, 14 and so on up to 252. The first is zero and many are above 127,
    // so code that stops at a zero or mishandles high bytes would fail the comparison below.
    for (int i = 0; i < 256; i += 7) bytes += static_cast<char>(i);
    const ModuleMatrix matrix = encoded(bytes, {"--binary"});
    RenderOptions options;
    options.moduleSize = 4.0;
    OwnedImage image(testing::renderSymbol(matrix, options).image);
    ASSERT_TRUE(image);
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    ecc200_result* raw = nullptr;
    EXPECT_EQ(ecc200_read_image(&view.image, nullptr, &raw), ECC200_STATUS_DECODED);
    OwnedResult result(raw);
    ASSERT_NE(result, nullptr);
    // This must be an ASSERT, since symbols[0] is indexed next.
    ASSERT_EQ(result->symbol_count, 1);
    EXPECT_EQ(dataOf(result->symbols[0]), bytes);
    // The index is one past the data: length counts the 37 message bytes and leaves out the
    // closing zero.
    EXPECT_EQ(result->symbols[0].data[result->symbols[0].length], 0);
}

}  // namespace
}  // namespace ecc200::readertest
