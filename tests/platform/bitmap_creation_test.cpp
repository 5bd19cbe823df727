/*
 * Checks which arguments DataMatrixCreateBitmap accepts, what it copies and how long its handles
 * stay valid. Every handle that a test obtains is deleted through DataMatrixDeleteBitmap or
 * deleteBitmap, and after either call the handle must be refused everywhere. Captures serve to
 * look at the pixels a bitmap holds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ecc200.h"
#include "image/pixel_image.h"
#include "platform/platform.h"

namespace ecc200 {
namespace {

struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};
using ImagePtr = std::unique_ptr<PixelImage, ImageDeleter>;

struct CreateArgs {
    const char* what;
    int width;
    int height;
    int bitsPerPixel;
    bool withBits;
    int stride;
    bool withPalette;
    int paletteEntries;
};

TEST(BitmapCreation, InvalidArgumentsGiveNull) {
    // Some cases sit right at a limit: 5 pixels at 24 bits need 15 bytes against a stride of 14,
    // and 9 pixels at 1 bit need 2 bytes against 1. INT_MIN is refused because its positive
    // counterpart does not fit in an int. 70000 x 70000 is 4.9 billion pixels, beyond what an int
    // can count.
    const CreateArgs cases[] = {
        {"width 0", 0, 2, 24, true, 0, false, 0},
        {"negative width", -3, 2, 24, true, 0, false, 0},
        {"height 0", 2, 0, 24, true, 0, false, 0},
        {"height INT_MIN", 2, INT_MIN, 24, true, 0, false, 0},
        {"0 bits", 2, 2, 0, true, 0, false, 0},
        {"2 bits", 2, 2, 2, true, 0, true, 4},
        {"15 bits", 2, 2, 15, true, 0, false, 0},
        {"33 bits", 2, 2, 33, true, 0, false, 0},
        {"null bits", 2, 2, 24, false, 0, false, 0},
        {"negative stride", 2, 2, 24, true, -8, false, 0},
        {"stride below the row", 5, 2, 24, true, 14, false, 0},
        {"stride below a 1-bit row of 9", 9, 2, 1, true, 1, true, 2},
        {"8 bits without palette", 2, 2, 8, true, 0, false, 0},
        {"8 bits, palette of 0", 2, 2, 8, true, 0, true, 0},
        {"8 bits, palette of 257", 2, 2, 8, true, 0, true, 257},
        {"4 bits, palette of 17", 2, 2, 4, true, 0, true, 17},
        {"1 bit, palette of 3", 2, 2, 1, true, 0, true, 3},
        {"1 bit, negative palette", 2, 2, 1, true, 0, true, -1},
        {"24 bits with a palette", 2, 2, 24, true, 0, true, 2},
        {"16 bits, entries but no palette", 2, 2, 16, true, 0, false, 2},
        {"32 bits, palette pointer with 0 entries", 2, 2, 32, true, 0, true, 0},
        // Sizes checked before the caller's (small) memory is read.
        {"more than 2^31 - 1 pixels", 70000, 70000, 8, true, 0, true, 2},
        {"2^31 pixels in one row", INT_MAX, -2, 1, true, 0, true, 2},
    };
    std::vector<uint8_t> bits(64, 0);
    // Holds 257 entries, so that the case with one entry too many still points at memory of that
    // size.
    std::vector<uint8_t> palette(257 * 4, 0);
    for (const auto& c : cases) {
        HBITMAP bitmap = DataMatrixCreateBitmap(c.width, c.height, c.bitsPerPixel,
                                                c.withBits ? bits.data() : nullptr, c.stride,
                                                c.withPalette ? palette.data() : nullptr,
                                                c.paletteEntries);
        EXPECT_EQ(bitmap, nullptr) << c.what;
        // Frees the bitmap if a case is accepted by mistake; for the expected null the call just
        // returns 0.
        DataMatrixDeleteBitmap(bitmap);
    }
}

TEST(BitmapCreation, InfoReportsSizeOrderAndDepth) {
    const struct {
        // The heights keep their sign in the report, so a caller can tell top-down rows from
        // bottom-up ones. The palettes have the full 2, 16 and 256 entries for their depths.
        int width, height, bitsPerPixel, entries;
    } cases[] = {{9, 3, 1, 2}, {3, -2, 4, 16}, {1, 1, 8, 256}, {4, 5, 16, 0}, {2, -7, 24, 0}, {6, 1, 32, 0}};
    std::vector<uint8_t> bits(4096, 0);
    std::vector<uint8_t> palette(256 * 4, 0);
    for (const auto& c : cases) {
        HBITMAP bitmap = DataMatrixCreateBitmap(c.width, c.height, c.bitsPerPixel, bits.data(), 0,
                                                c.entries ? palette.data() : nullptr, c.entries);
        ASSERT_NE(bitmap, nullptr) << c.bitsPerPixel;
        int width = 0, height = 0, depth = 0;
        EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, &width, &height, &depth), 1);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(depth, c.bitsPerPixel);
        // Each output pointer may be null, and the call still confirms that the handle is live.
        EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
    }
}

TEST(BitmapCreation, ThePixelsAreCopied) {
    std::vector<uint8_t> bits = {10, 20, 30, 0};
    HBITMAP bitmap = DataMatrixCreateBitmap(1, 1, 24, bits.data(), 0, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    // The caller's bytes are first overwritten and then released, so a bitmap that merely kept the
    // pointer would not give back 10, 20, 30.
    bits.assign(bits.size(), 0xEE);
    bits.clear();
    bits.shrink_to_fit();
    ImagePtr image(captureBitmap(bitmap));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[0], 10);
    EXPECT_EQ(image->pixels[1], 20);
    EXPECT_EQ(image->pixels[2], 30);
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
}

TEST(BitmapCreation, TheLastRowNeedsOnlyItsOwnBytes) {
    // 3 rows of 3 pixels at 24 bits, stride 12: 2 * 12 + 9 bytes, nothing more.
    const uint8_t pattern[33] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
                                 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0,
                                 21, 22, 23, 24, 25, 26, 27, 28, 29};
    // The block is exactly 33 bytes on the heap, without the last row's 3 bytes of padding, so a
    // memory checker can catch a read of 3 * 12 = 36 bytes.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[33]);
    std::memcpy(exact.get(), pattern, 33);
    HBITMAP bitmap = DataMatrixCreateBitmap(3, 3, 24, exact.get(), 12, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ImagePtr image(captureBitmap(bitmap));
    ASSERT_NE(image, nullptr);
    // The last row in memory is the top row, stored first.
    EXPECT_EQ(image->pixels[0], 21);
    // The image stores 9 bytes per row without the padding: byte 8 ends the top row, and byte 18
    // starts the third one, which came first in the caller's memory.
    EXPECT_EQ(image->pixels[8], 29);
    EXPECT_EQ(image->pixels[18], 1);
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
}

TEST(BitmapCreation, DeleteFreesOnceAndRefusesOtherHandles) {
    const uint8_t bits[4] = {0, 0, 0, 0};
    HBITMAP bitmap = DataMatrixCreateBitmap(1, 1, 32, bits, 0, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(DataMatrixDeleteBitmap(nullptr), 0);
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
    // Both ways of deleting refuse a handle that is already gone, so a second delete does not free
    // the record twice.
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 0);
    EXPECT_FALSE(deleteBitmap(bitmap));
    // -5 is no width a bitmap can have, so finding it unchanged shows that a failed query writes
    // nothing.
    int width = -5;
    EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, &width, nullptr, nullptr), 0);
    EXPECT_EQ(width, -5);
    EXPECT_EQ(DataMatrixGetBitmapInfo(nullptr, &width, nullptr, nullptr), 0);
}

TEST(BitmapCreation, ThePlatformDeleteFreesABitmap) {
    const uint8_t bits[4] = {0, 0, 0, 0};
    HBITMAP bitmap = DataMatrixCreateBitmap(1, 1, 24, bits, 0, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(deleteBitmap(bitmap));
    // The bitmap was made through the public call and deleted through the platform one; the failed
    // query shows that both work on the same set of live handles.
    EXPECT_EQ(DataMatrixGetBitmapInfo(bitmap, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace ecc200
