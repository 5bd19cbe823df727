#include "support/bmp_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "image/bmp_reader.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"
#include "support/test_paths.h"

namespace ecc200::testing {
namespace {

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

uint16_t u16At(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// A 3 x 2 picture whose every byte tells its position: pixel (x, y) is
// blue 10 x + 1, green 100 + y, red 200 + x + y.
OwnedImage positionPicture() {
    OwnedImage image(createPixelImage(3, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = image->pixels + 3 * pixelIndex(*image, x, y);
            p[0] = uint8_t(10 * x + 1);
            p[1] = uint8_t(100 + y);
            p[2] = uint8_t(200 + x + y);
        }
    }
    return image;
}

TEST(BmpWriter, HeadersDescribeABottomUp24BitPicture) {
    OwnedImage image = positionPicture();
    ASSERT_NE(image, nullptr);
    const std::vector<uint8_t> b = encodeBmp24(*image);
    const uint32_t stride = 12;  // 9 bytes of pixels padded to 12
    ASSERT_EQ(b.size(), 54 + 2 * stride);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32At(b, 2), b.size());
    EXPECT_EQ(u32At(b, 10), 54u);  // pixel data offset
    EXPECT_EQ(u32At(b, 14), 40u);  // info header size
    EXPECT_EQ(u32At(b, 18), 3u);
    EXPECT_EQ(u32At(b, 22), 2u);   // positive: bottom row first
    EXPECT_EQ(u16At(b, 26), 1);
    EXPECT_EQ(u16At(b, 28), 24);
    EXPECT_EQ(u32At(b, 30), 0u);   // uncompressed
    EXPECT_EQ(u32At(b, 34), 2 * stride);
    for (uint32_t y = 0; y < 2; ++y) {
        const size_t row = 54 + y * stride;
        for (uint32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(b[row + 3 * x], 10 * x + 1) << x << "," << y;
            EXPECT_EQ(b[row + 3 * x + 1], 100 + y) << x << "," << y;
            EXPECT_EQ(b[row + 3 * x + 2], 200 + x + y) << x << "," << y;
        }
        for (uint32_t pad = 9; pad < stride; ++pad) EXPECT_EQ(b[row + pad], 0) << "padding";
    }
}

TEST(BmpWriter, RowsNeedNoPaddingWhenTheWidthIsAMultipleOfFour) {
    OwnedImage image(createPixelImage(4, 3));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(encodeBmp24(*image).size(), 54u + 3 * 12);
}

TEST(BmpWriter, WritesTheEncodedBytesToTheFile) {
    OwnedImage image = positionPicture();
    const std::string path = scratchPath("bmp_writer_position.bmp");
    ASSERT_TRUE(writeBmp24(*image, path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, encodeBmp24(*image));
    std::remove(path.c_str());
    EXPECT_FALSE(writeBmp24(*image, scratchPath("no-such-dir/x.bmp")));
}

// The library's own reader sees the written picture the right way up: a
// rendered symbol (anti-aliased grey, odd width so rows are padded) comes
// back with every clearly dark or light pixel in its place.
TEST(BmpWriter, RoundTripThroughTheLibrarysReader) {
    ModuleMatrix m;
    ASSERT_TRUE(parseZintDump("AA AA 8\nD9 B1 C\n86 78 8\n9D EE C\nA7 0C 0\n93 BE C\nE0 D5 0\nFF FF C\n", m));
    RenderOptions o;
    o.moduleSize = 5.3;
    o.rotationDegrees = 11;
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage written(s.image);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->width % 4 == 0, false) << "width " << written->width << " needs no padding";
    const std::string path = scratchPath("bmp_writer_round_trip.bmp");
    ASSERT_TRUE(writeBmp24(*written, path));
    OwnedImage read(readBmpFile(path.c_str(), 128));
    std::remove(path.c_str());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->width, written->width);
    ASSERT_EQ(read->height, written->height);
    int compared = 0;
    for (int y = 0; y < read->height; ++y) {
        for (int x = 0; x < read->width; ++x) {
            uint8_t a[3], b[3];
            ASSERT_TRUE(readPixel(*written, x, y, a));
            ASSERT_TRUE(readPixel(*read, x, y, b));
            if (a[0] > 120 && a[0] < 136) continue;  // too close to the threshold
            ASSERT_EQ(b[0], a[0] > 128 ? 255 : 0) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, read->width * read->height * 9 / 10);
}

// A zint symbol, rendered turned and written as BMP, reads back with every
// module centre in the matrix's colour. The file stays in the build tree's
// test-scratch folder for a look.
TEST(BmpWriter, RenderedZintSymbolReadsBackModuleForModule) {
    if (!zintAvailable()) GTEST_SKIP() << kZintMissingMessage;
    ModuleMatrix m;
    std::string error;
    ASSERT_TRUE(zintEncode("Hello from ecc200", {"--square"}, m, &error)) << error;
    RenderOptions o;
    o.moduleSize = 6;
    o.rotationDegrees = 30;
    RenderedSymbol s = renderSymbol(m, o);
    OwnedImage written(s.image);
    ASSERT_NE(written, nullptr);
    const std::string path = scratchPath("rendered_hello_30deg.bmp");
    ASSERT_TRUE(writeBmp24(*written, path));
    OwnedImage read(readBmpFile(path.c_str(), 128));
    ASSERT_NE(read, nullptr);
    int wrong = 0;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            const Vec2 p = moduleCenter(s, r, c);
            uint8_t px[3] = {0, 0, 0};
            ASSERT_TRUE(readPixel(*read, int(std::lround(p.x)), int(std::lround(p.y)), px));
            if (px[0] != (m.at(r, c) ? 0 : 255)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace ecc200::testing
