/*
 * Checks that capturing a bitmap gives the picture its rows describe, whatever the depth, row
 * order or stride. The tests create a bitmap from raw rows, capture it into a PixelImage and
 * compare the stored bytes, which are three per pixel, top row first and without padding between
 * rows. Capturing leaves the bitmap alive, so bitmap and image are owned and freed separately.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ecc200.h"
#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/posix/bitmap_object.h"
#include "platform/dib_rows.h"

namespace ecc200 {
namespace {

using testing::Bgr;
using testing::fiveBitExactColours;

// unique_ptr calls its deleter only for a non-null pointer, so a capture that returns null can be
// held and tested like any other.
struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};
using ImagePtr = std::unique_ptr<PixelImage, ImageDeleter>;

struct BitmapDeleter {
    void operator()(Ecc200Bitmap* bitmap) const { DataMatrixDeleteBitmap(bitmap); }
};
using BitmapPtr = std::unique_ptr<Ecc200Bitmap, BitmapDeleter>;

Bgr storedPixel(const PixelImage& image, int x, int yFromTop) {
    // Reads the memory directly instead of through readPixel, whose y counts from the bottom. The
    // cast makes the multiplication run in size_t.
    const uint8_t* p = image.pixels + (static_cast<size_t>(yFromTop) * image.width + x) * 3;
    return {p[0], p[1], p[2]};
}

struct CaptureCase {
    int bitsPerPixel;
    int width;
    bool topDown;
    // For width 5 at 24 bits the row has 15 bytes: -1 lays the rows out 16 bytes apart and passes
    // 0, 0 passes 15 and 3 passes 18.
    int extraStride;  // -1: pass 0 for the DIB stride; otherwise the row bytes plus this
};

std::string describe(const CaptureCase& c) {
    return std::to_string(c.bitsPerPixel) + " bits, width " + std::to_string(c.width) +
           (c.topDown ? ", top-down" : ", bottom-up") + ", stride " +
           (c.extraStride < 0 ? std::string("DIB") : "+" + std::to_string(c.extraStride));
}

// Every depth, widths 1 and 5 (5 * 3 bytes is not a multiple of 4) and 7 (a
// partial byte at 1 and 4 bits), both row orders and free strides: each
// stored pixel is the colour that the picture has at that place.
TEST(BitmapCapture, EveryDepthCapturesThePictureItsRowsHold) {
    const int depths[] = {1, 4, 8, 16, 24, 32};
    const int widths[] = {1, 5, 7};
    const int strides[] = {-1, 0, 3};
    const int height = 4;
    for (int depth : depths)
        for (int width : widths)
            for (int topDown = 0; topDown < 2; ++topDown)
                for (int extra : strides) {
                    const CaptureCase c{depth, width, topDown == 1, extra};
                    // One bit can tell only two colours apart. The deeper formats share 16, so the
                    // 8-bit palette is given with 16 entries, not 256.
                    const int colours = depth == 1 ? 2 : 16;
                    const auto picture = testing::makeIndexedPicture(width, height, colours);
                    // Rounds up to whole bytes: 7 pixels at 1 bit take 1 byte, and at 4 bits they
                    // take 28 bits, so 4 bytes.
                    const int rowBytes = (width * depth + 7) / 8;
                    const int stride = extra < 0 ? testing::dibStride(width, depth) : rowBytes + extra;
                    const auto bits = testing::encodeDibRows(picture, fiveBitExactColours(), depth,
                                                             stride, c.topDown);
                    std::vector<Bgr> used(fiveBitExactColours().begin(),
                                          fiveBitExactColours().begin() + colours);
                    const auto quads = testing::paletteQuads(used);
                    const bool indexed = depth <= 8;
                    // A negative height marks rows stored from the top down. Only depths up to 8
                    // bits pass a palette; the others need a null pointer and a count of 0.
                    BitmapPtr bitmap(DataMatrixCreateBitmap(
                        width, c.topDown ? -height : height, depth, bits.data(), extra < 0 ? 0 : stride,
                        indexed ? quads.data() : nullptr, indexed ? colours : 0));
                    ASSERT_NE(bitmap, nullptr) << describe(c);
                    ImagePtr image(captureBitmap(bitmap.get()));
                    ASSERT_NE(image, nullptr) << describe(c);
                    ASSERT_EQ(image->width, width);
                    ASSERT_EQ(image->height, height);
                    // y counts from the top for both row orders, so the same expectation holds for
                    // each of them.
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x)
                            ASSERT_EQ(storedPixel(*image, x, y), fiveBitExactColours()[picture.at(x, y)])
                                << describe(c) << " at " << x << "," << y;
                }
}

TEST(BitmapCapture, PaletteSixteenTwentyFourAndThirtyTwoBitsGiveIdenticalImages) {
    const auto picture = testing::makeIndexedPicture(6, 5, 16);
    const auto quads = testing::paletteQuads(fiveBitExactColours());
    ImagePtr reference;
    for (int depth : {4, 8, 16, 24, 32}) {
        const int stride = testing::dibStride(6, depth);
        const auto bits = testing::encodeDibRows(picture, fiveBitExactColours(), depth, stride, false);
        BitmapPtr bitmap(DataMatrixCreateBitmap(6, 5, depth, bits.data(), 0,
                                                depth <= 8 ? quads.data() : nullptr,
                                                depth <= 8 ? 16 : 0));
        ASSERT_NE(bitmap, nullptr) << depth;
        ImagePtr image(captureBitmap(bitmap.get()));
        ASSERT_NE(image, nullptr) << depth;
        // The first depth, 4 bits, becomes the reference for the others. This shows that the
        // depths agree with each other; whether the colours are right is tested above.
        if (!reference) {
            reference = std::move(image);
            continue;
        }
        EXPECT_EQ(std::memcmp(image->pixels, reference->pixels, 6 * 5 * 3), 0) << depth << " bits";
    }
}

TEST(BitmapCapture, TopLeftPixelOfTheBitmapIsPixelNumberZero) {
    // Bottom-up 24-bit rows of a 2x3 picture: the last row in memory is the top row.
    const int stride = 8;
    // Two pixels take 6 bytes, padded to a stride of 8, so the top row starts at byte 16. The
    // stride passed below is 0, which stands for this same padded length.
    uint8_t bits[3 * stride] = {};
    const uint8_t topLeft[3] = {10, 20, 30};
    std::memcpy(bits + 2 * stride, topLeft, 3);
    bits[0] = 99;  // bottom-left
    BitmapPtr bitmap(DataMatrixCreateBitmap(2, 3, 24, bits, 0, nullptr, 0));
    ASSERT_NE(bitmap, nullptr);
    ImagePtr image(captureBitmap(bitmap.get()));
    ASSERT_NE(image, nullptr);
    // y counts upwards in pixelIndex and readPixel, so the top row is height - 1 although it comes
    // first in memory.
    EXPECT_EQ(pixelIndex(*image, 0, image->height - 1), 0);
    uint8_t read[3] = {};
    ASSERT_EQ(readPixel(*image, 0, image->height - 1, read), 1);
    EXPECT_EQ(std::memcmp(read, topLeft, 3), 0);
    ASSERT_EQ(readPixel(*image, 0, 0, read), 1);
    EXPECT_EQ(read[0], 99);
}

// The 5-bit levels fill the byte by repeating their top bits.
TEST(BitmapCapture, SixteenBitChannelsExpandByRepeatingTheirHighBits) {
    const struct {
        unsigned level;
        // Each value is (level << 3) | (level >> 2): 7 gives 56 + 1 = 57 and 16 gives 128 + 4 =
        // 132. Level 31 thereby reaches the full 255.
        uint8_t expected;
    } levels[] = {{0, 0}, {1, 8}, {2, 16}, {7, 57}, {15, 123}, {16, 132}, {30, 247}, {31, 255}};
    for (const auto& l : levels) {
        for (int channel = 0; channel < 3; ++channel) {
            // Bit 15 is set in every word and must not matter.
            const unsigned word = 0x8000u | (l.level << (5 * channel));
            const uint8_t bits[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), 0, 0};
            BitmapPtr bitmap(DataMatrixCreateBitmap(1, 1, 16, bits, 0, nullptr, 0));
            ASSERT_NE(bitmap, nullptr);
            ImagePtr image(captureBitmap(bitmap.get()));
            ASSERT_NE(image, nullptr);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(image->pixels[k], k == channel ? l.expected : 0)
                    << "level " << l.level << " channel " << channel;
        }
    }
}

// A 1-bit bitmap reads its two palette colours, as a copy of a 1-bit DIB
// section through its colour table does, not fixed black and white.
TEST(BitmapCapture, OneBitPixelsTakeTheirPaletteColours) {
    // Palette entries are four bytes long and the fourth is not part of the colour, so index 1
    // starts at byte 4 and three bytes are compared.
    const uint8_t palette[2 * 4] = {200, 10, 20, 0, 30, 220, 40, 0};
    // The highest bit of a byte is its leftmost pixel. Nine pixels need a second byte, of which
    // only the top bit counts.
    const uint8_t bits[4] = {0xF0, 0x80, 0, 0};  // pixels 0-3 and 8 are index 1
    BitmapPtr bitmap(DataMatrixCreateBitmap(9, 1, 1, bits, 0, palette, 2));
    ASSERT_NE(bitmap, nullptr);
    ImagePtr image(captureBitmap(bitmap.get()));
    ASSERT_NE(image, nullptr);
    for (int x = 0; x < 9; ++x) {
        const uint8_t* want = palette + ((x < 4 || x == 8) ? 4 : 0);
        EXPECT_EQ(std::memcmp(image->pixels + 3 * x, want, 3), 0) << "pixel " << x;
    }
}

TEST(BitmapCapture, IndicesPastTheGivenPaletteReadAsBlack) {
    const uint8_t palette[2 * 4] = {1, 2, 3, 0, 4, 5, 6, 0};
    // Index 2 is the first one past the two entries and 200 lies far beyond them; index 1 shows
    // that valid entries still work.
    const uint8_t bits[4] = {1, 200, 2, 0};
    BitmapPtr bitmap(DataMatrixCreateBitmap(3, 1, 8, bits, 0, palette, 2));
    ASSERT_NE(bitmap, nullptr);
    ImagePtr image(captureBitmap(bitmap.get()));
    ASSERT_NE(image, nullptr);
    const uint8_t expected[9] = {4, 5, 6, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(image->pixels, expected, 9), 0);
}

TEST(BitmapCapture, TheBitmapStaysUsableAndUnchanged) {
    const auto picture = testing::makeIndexedPicture(5, 3, 16);
    const auto bits = testing::encodeDibRows(picture, fiveBitExactColours(), 24, 16, false);
    HBITMAP bitmap = DataMatrixCreateBitmap(5, 3, 24, bits.data(), 0, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ImagePtr first(captureBitmap(bitmap));
    ImagePtr second(captureBitmap(bitmap));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::memcmp(first->pixels, second->pixels, 5 * 3 * 3), 0);
    // A result of 1 shows that the bitmap was still live after two captures. The images are freed
    // later, when the test ends, so they cannot depend on it.
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
}

TEST(BitmapCapture, HandlesThatAreNoLiveBitmapGiveNull) {
    EXPECT_EQ(captureBitmap(nullptr), nullptr);

    const uint8_t bits[4] = {1, 2, 3, 0};
    // No other bitmap is created between the delete and the capture, so a record at a reused
    // address cannot make the old handle live again.
    HBITMAP deleted = DataMatrixCreateBitmap(1, 1, 24, bits, 0, nullptr, 0);
    ASSERT_NE(deleted, nullptr);
    ASSERT_EQ(DataMatrixDeleteBitmap(deleted), 1);
    EXPECT_EQ(captureBitmap(deleted), nullptr);

    // A record that looks like a bitmap but was not made by the library.
    uint8_t pixels[4] = {1, 2, 3, 0};
    // The fields describe a valid 1 x 1 bitmap, so plausible contents alone must not be enough.
    // The record lies on the stack, and deleteBitmap has to refuse it without trying to free it.
    Ecc200Bitmap forged{};
    forged.width = 1;
    forged.height = 1;
    forged.bitsPerPixel = 24;
    forged.stride = 4;
    forged.bits = pixels;
    EXPECT_EQ(captureBitmap(&forged), nullptr);
    EXPECT_FALSE(deleteBitmap(&forged));
}

}  // namespace
}  // namespace ecc200
