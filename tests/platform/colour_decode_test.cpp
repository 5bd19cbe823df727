// A symbol in colour (dark blue on cream), drawn from zint's modules, decoded
// from picture files of several formats and from bitmaps of every depth.
#include "ecc200.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/pixel_image.h"
#include "platform/picture_file_writers.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::Bytes;
using testing::Rgb;

const char kMessage[] = "Colour on Linux, 2026";
const testing::RgbColor kDarkBlue = {20, 35, 110};
const testing::RgbColor kCream = {250, 240, 205};
const int kTimeLimitMs = 3000;

// Encodes the message afresh for each test; the tests then draw their pictures from that one
// matrix, so smooth and aliased versions show the same symbol.
class ColourDecode : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without zint reports
        // skipped tests and not failures.
        if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
        ASSERT_TRUE(testing::zintEncode(kMessage, {}, matrix_));
    }

    // The symbol turned by a few degrees; aliased pictures hold the two
    // colours only.
    testing::OwnedImage render(bool aliased) const {
        testing::RenderOptions options;
        options.moduleSize = 7.0;
        options.rotationDegrees = 8.0;
        options.quietZone = 3.0;
        options.foreground = kDarkBlue;
        options.background = kCream;
        // One sample per pixel leaves no blended edge colours, which the palette formats depend
        // on; four samples give soft edges.
        options.supersampling = aliased ? 1 : 4;
        testing::OwnedImage image(testing::renderSymbol(matrix_, options).image);
        // ASSERT_NE cannot be used in a function that returns a value, so the tests check the
        // returned image again before they use it.
        EXPECT_NE(image, nullptr);
        return image;
    }

    testing::ModuleMatrix matrix_;
};

// A failed decode becomes a text that differs from the message, so one string comparison checks
// both result and content. The length is passed explicitly because nothing here relies on a
// terminating zero.
std::string decodedFrom(int result, const unsigned char* bytes, int length) {
    if (result != 1) return "(not decoded)";
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::string decodeFile(const std::string& path) {
    // The export is given no buffer size, so the buffer has to hold the longest message from the
    // start.
    std::vector<unsigned char> out(ECC200_MAX_MESSAGE);
    int length = 0;
    const int result = DataMatrixDecodeImageFile(path.c_str(), out.data(), &length, kTimeLimitMs);
    return decodedFrom(result, out.data(), length);
}

std::string decodeBitmap(HBITMAP bitmap) {
    std::vector<unsigned char> out(ECC200_MAX_MESSAGE);
    int length = 0;
    const int result = DataMatrixDecodeBitmap(bitmap, out.data(), &length, kTimeLimitMs);
    return decodedFrom(result, out.data(), length);
}

// Pixels top row first, red, green, blue.
std::vector<Rgb> rgbPixels(const PixelImage& image) {
    // The source stores blue, green, red with no gap between rows, so one running index covers the
    // picture: pixel 1 takes its red from byte 5, green from 4 and blue from 3.
    std::vector<Rgb> pixels;
    for (int i = 0; i < image.width * image.height; ++i)
        pixels.push_back({image.pixels[3 * i + 2], image.pixels[3 * i + 1], image.pixels[3 * i]});
    return pixels;
}

bool saveWithPixbuf(const PixelImage& image, const std::string& path, const char* type) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
    if (pixbuf == nullptr) return false;
    guint8* data = gdk_pixbuf_get_pixels(pixbuf);
    // Rows may be padded, so a row is found through the stride and not through 3 * width.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const std::vector<Rgb> pixels = rgbPixels(image);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb& c = pixels[static_cast<size_t>(y) * image.width + x];
            guint8* p = data + y * stride + 3 * x;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    GError* error = nullptr;
    // The null at the end closes the variable list of save options. The error is set only when
    // saving fails, and both it and the pixbuf are released before returning.
    const gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), type, &error, nullptr);
    if (error != nullptr) g_error_free(error);
    g_object_unref(pixbuf);
    return saved != FALSE;
}

// An aliased picture as indices: 0 cream, 1 dark blue.
std::vector<int> twoColourIndices(const PixelImage& image) {
    std::vector<int> indices;
    for (const Rgb& c : rgbPixels(image)) {
        // A blended colour would otherwise turn silently into cream. Red alone is then enough to
        // tell the two apart, 250 against 20.
        EXPECT_TRUE((c.r == kCream.red && c.b == kCream.blue) || (c.r == kDarkBlue.red && c.b == kDarkBlue.blue));
        indices.push_back(c.r == kDarkBlue.red ? 1 : 0);
    }
    return indices;
}

// The order must match twoColourIndices: entry 0 is cream, entry 1 dark blue.
const std::vector<Rgb> kTwoColours = {{kCream.red, kCream.green, kCream.blue},
                                      {kDarkBlue.red, kDarkBlue.green, kDarkBlue.blue}};

TEST_F(ColourDecode, PictureFilesDecode) {
    testing::OwnedImage smooth = render(false);
    testing::OwnedImage aliased = render(true);
    ASSERT_TRUE(smooth && aliased);
    // The smooth picture goes through gdk-pixbuf's own savers; JPEG is lossy, so there the message
    // must survive slightly altered colours as well.
    for (const char* type : {"png", "jpeg", "tiff", "bmp"}) {
        const std::string path = testing::scratchPath(std::string("colour-symbol.") + type);
        ASSERT_TRUE(saveWithPixbuf(*smooth, path, type)) << type;
        EXPECT_EQ(decodeFile(path), kMessage) << type;
    }
    const std::vector<int> indices = twoColourIndices(*aliased);
    const int w = aliased->width, h = aliased->height;
    // Files with one bit per pixel, built by the writers from the aliased picture since a
    // two-entry palette has no room for blends.
    const struct {
        const char* name;
        Bytes file;
    } twoColourFiles[] = {
        {"colour-symbol.gif", testing::gifFile(w, h, 1, {indices}, kTwoColours, -1)},
        {"colour-symbol-1.bmp", testing::bmpPaletteFile(w, h, 1, indices, kTwoColours)},
        {"colour-symbol-1.png", testing::pngIndexedFile(w, h, 1, 3, indices, kTwoColours, {})},
    };
    for (const auto& f : twoColourFiles) {
        const std::string path = testing::scratchPath(f.name);
        ASSERT_TRUE(testing::writeFileBytes(path, f.file)) << f.name;
        EXPECT_EQ(decodeFile(path), kMessage) << f.name;
    }
}

TEST_F(ColourDecode, LoadedBitmapDecodesAndStaysTheCallers) {
    testing::OwnedImage smooth = render(false);
    ASSERT_TRUE(smooth);
    const std::string path = testing::scratchPath("colour-symbol-loaded.png");
    ASSERT_TRUE(saveWithPixbuf(*smooth, path, "png"));
    HBITMAP bitmap = LoadImageEx(path.c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(decodeBitmap(bitmap), kMessage);
    // Decoding again shows that the first call neither freed the bitmap nor spoiled its pixels.
    EXPECT_EQ(decodeBitmap(bitmap), kMessage);
    EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
}

TEST_F(ColourDecode, BitmapsOfEveryDepthDecode) {
    testing::OwnedImage smooth = render(false);
    testing::OwnedImage aliased = render(true);
    ASSERT_TRUE(smooth && aliased);
    for (int depth : {1, 8, 16, 24, 32}) {
        for (bool topDown : {false, true}) {
            // Depths 1 and 8 store palette indices and so need the two-colour picture; the deeper
            // ones can carry the blended edges.
            const PixelImage& image = depth <= 8 ? *aliased : *smooth;
            const int w = image.width, h = image.height;
            // Rows are rounded up to whole 32-bit words: 101 pixels at 24 bits take 303 bytes and
            // get a stride of 304.
            const int stride = (w * depth + 31) / 32 * 4;
            // The zero fill matters: the 1-bit case only ORs bits in, and the fourth byte of a
            // 32-bit pixel is never written.
            std::vector<uint8_t> bits(static_cast<size_t>(stride) * h, 0);
            const std::vector<Rgb> pixels = rgbPixels(image);
            const std::vector<int> indices = depth <= 8 ? twoColourIndices(image) : std::vector<int>();
            for (int y = 0; y < h; ++y) {
                // y counts from the top of the picture, so in a bottom-up bitmap row 0 lands in
                // the last stored row.
                uint8_t* row = bits.data() + static_cast<size_t>(topDown ? y : h - 1 - y) * stride;
                for (int x = 0; x < w; ++x) {
                    const Rgb& c = pixels[static_cast<size_t>(y) * w + x];
                    if (depth == 1) {
                        // The leftmost pixel takes the highest bit: x = 10 goes to byte 1, shifted
                        // left by 5.
                        row[x / 8] |= static_cast<uint8_t>(indices[static_cast<size_t>(y) * w + x] << (7 - x % 8));
                    } else if (depth == 8) {
                        row[x] = static_cast<uint8_t>(indices[static_cast<size_t>(y) * w + x]);
                    } else if (depth == 16) {
                        // Five bits per channel, blue lowest. Dark blue (20, 35, 110) gives 2, 4
                        // and 13, hence 13 + 128 + 2048 = 2189, stored as 0x8D, 0x08.
                        const unsigned word = (c.b >> 3) | ((c.g >> 3) << 5) | ((c.r >> 3) << 10);
                        row[2 * x] = static_cast<uint8_t>(word);
                        row[2 * x + 1] = static_cast<uint8_t>(word >> 8);
                    } else {
                        uint8_t* p = row + x * (depth / 8);
                        p[0] = c.b;
                        p[1] = c.g;
                        p[2] = c.r;
                    }
                }
            }
            Bytes palette;
            // Palette entries are four bytes, blue first and a zero last, unlike the red-first
            // Rgb.
            for (const Rgb& c : kTwoColours) palette.insert(palette.end(), {c.b, c.g, c.r, 0});
            // A negative height marks the rows as top-down, matching the order in which they were
            // filled above. Beyond 8 bits the pixels hold colours themselves, so no palette is
            // passed.
            HBITMAP bitmap = DataMatrixCreateBitmap(w, topDown ? -h : h, depth, bits.data(), 0,
                                                    depth <= 8 ? palette.data() : nullptr, depth <= 8 ? 2 : 0);
            ASSERT_NE(bitmap, nullptr) << depth;
            EXPECT_EQ(decodeBitmap(bitmap), kMessage) << depth << " bits" << (topDown ? ", top-down" : "");
            // A wrong message above does not end the test, so the bitmap is still deleted before
            // the next round.
            EXPECT_EQ(DataMatrixDeleteBitmap(bitmap), 1);
        }
    }
}

}  // namespace
}  // namespace ecc200
