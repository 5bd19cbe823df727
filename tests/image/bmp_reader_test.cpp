/*
 * Builds small BMP files byte by byte, reads them back with readBmpFile and checks which pixels
 * come out black (0) or white (255). A test usually fills a BmpFile, turns it into bytes with
 * bmpBytes, stores them with writeFile and compares greyAt with the colour it painted. A threshold
 * above zero is a fixed limit on the pixel's mean, while zero or a negative value selects the
 * adaptive reading. Rejected inputs are read with standard error captured, because the reader's
 * message or silence is checked too.
 */
#include "image/bmp_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

struct Bgr {
    uint8_t b, g, r;
};

// Describes a crafted BMP file; every field can be made wrong on purpose.
struct BmpFile {
    int32_t width = 8;
    int32_t height = 6;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t gap = 0;            // bytes between the 54 header bytes and the pixel array
    int64_t offsetShift = 0;     // added to the recorded pixel-array offset
    size_t cut = 0;              // bytes removed from the end of the file
    size_t headerOnlyBytes = 0;  // when set, the file is just this many header bytes
    // Row y counts from the bottom, as readPixel counts it, so one formula serves for painting and
    // for checking.
    std::function<Bgr(int x, int y)> pixel = [](int, int) { return Bgr{255, 255, 255}; };
};

void put16(std::vector<uint8_t>& v, size_t at, uint16_t value) {
    v[at] = static_cast<uint8_t>(value);
    v[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Little-endian, into bytes the vector must already contain. Callers cast signed values, so a
// width of -8 is stored as its two's complement.
void put32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Lays out the bytes as the format prescribes: rows bottom-up, each padded to four bytes.
std::vector<uint8_t> bmpBytes(const BmpFile& f) {
    // The pixel array is sized from absolute values while the header keeps the sign, so a negative
    // size leaves the rest of the file consistent.
    const int32_t rows = f.height < 0 ? -f.height : f.height;
    const int32_t cols = f.width < 0 ? -f.width : f.width;
    // Rows stay 24-bit whatever bitCount says. For 101 columns, (2424 + 31) / 32 = 76 words, or
    // 304 bytes; for 8 columns the 24 bytes need no padding.
    const size_t rowBytes = (static_cast<size_t>(cols) * 24 + 31) / 32 * 4;
    const size_t offset = 54 + f.gap;
    // Gap and row padding keep the filler 0xAA (170), which a reader at the wrong position would
    // take for pixel data.
    std::vector<uint8_t> v(offset + rowBytes * static_cast<size_t>(rows), 0xAA);
    for (size_t i = 0; i < 54; ++i) v[i] = 0;
    v[0] = 'B';
    v[1] = 'M';
    put32(v, 2, static_cast<uint32_t>(v.size()));
    // Signed 64-bit arithmetic lets the shift be negative: with no gap, -20 records offset 34
    // though the pixels still start at 54.
    put32(v, 10, static_cast<uint32_t>(static_cast<int64_t>(offset) + f.offsetShift));
    put32(v, 14, 40 + f.gap);
    put32(v, 18, static_cast<uint32_t>(f.width));
    put32(v, 22, static_cast<uint32_t>(f.height));
    put16(v, 26, 1);
    put16(v, 28, f.bitCount);
    put32(v, 30, f.compression);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t x = 0; x < cols; ++x) {
            const Bgr p = f.pixel(x, r);
            const size_t at = offset + static_cast<size_t>(r) * rowBytes + static_cast<size_t>(x) * 3;
            v[at] = p.b;
            v[at + 1] = p.g;
            v[at + 2] = p.r;
        }
    }
    // Shortening comes last, so the header still describes the complete file. cut is taken from
    // what headerOnlyBytes left and must not exceed it; 1 and 1 give an empty file.
    if (f.headerOnlyBytes != 0) v.resize(f.headerOnlyBytes);
    v.resize(v.size() - f.cut);
    return v;
}

// Returns the path even when the file can't be opened. ASSERT_NE would return without a value,
// which this function can't do, so the failure is recorded and the test goes on.
std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = testing::scratchPath(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr) << path;
    if (out != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    return path;
}

// Frees the image when the test ends, including the early return of a failed ASSERT. A null image
// is allowed, since destroyPixelImage accepts null.
struct ImageHolder {
    PixelImage* image = nullptr;
    ~ImageHolder() { destroyPixelImage(image); }
};

uint8_t greyAt(const PixelImage& image, int x, int y) {
    // Three different start values, so a read that writes nothing fails the equality checks below.
    uint8_t out[3] = {1, 2, 3};
    EXPECT_EQ(readPixel(image, x, y, out), 1);
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[1], out[2]);
    return out[0];
}

// A pattern with no period that divides a row: any shear between rows shows.
bool patternDark(int x, int y) { return ((x * 7 + y * 3) % 11) < 4; }

TEST(BmpReader, OddWidthReadsWithoutShearAndBottomRowFirst) {
    BmpFile f;
    f.width = 101;  // rows of 304 bytes, one padding byte each
    f.height = 9;
    f.pixel = [](int x, int y) {
        return patternDark(x, y) ? Bgr{10, 20, 30} : Bgr{200, 210, 220};
    };
    ImageHolder h;
    h.image = readBmpFile(writeFile("odd_width.bmp", bmpBytes(f)).c_str(), 128);
    ASSERT_NE(h.image, nullptr);
    EXPECT_EQ(h.image->width, 101);
    EXPECT_EQ(h.image->height, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 101; ++x)
            ASSERT_EQ(greyAt(*h.image, x, y), patternDark(x, y) ? 0 : 255) << x << "," << y;
}

TEST(BmpReader, ReadsFromTheRecordedOffset) {
    BmpFile f;
    f.width = 13;
    f.height = 5;
    // Pixels start at byte 154; a reader that assumed 54 would take the filler for the first two
    // and a half rows of 40 bytes.
    f.gap = 84 + 16;  // a 124-byte info header and four colour-table entries
    f.pixel = [](int x, int y) { return patternDark(x, y) ? Bgr{0, 0, 0} : Bgr{255, 255, 255}; };
    ImageHolder h;
    h.image = readBmpFile(writeFile("offset.bmp", bmpBytes(f)).c_str(), 128);
    ASSERT_NE(h.image, nullptr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(greyAt(*h.image, x, y), patternDark(x, y) ? 0 : 255) << x << "," << y;
}

TEST(BmpReader, FixedThresholdOnTheTruncatedMeanOfThreeBytes) {
    struct Case {
        Bgr colour;
        int32_t threshold;
        uint8_t expected;
    };
    // White needs a mean strictly above the threshold: {0, 0, 255} has mean 85, so it is white at
    // 84 and black at 85. {1, 1, 255} sums to 257, which truncates to 85 and stays black, while
    // {3, 0, 255} reaches 86. The limit 100000 must not be narrowed to a byte, where it would
    // become 160 and let 255 through as white.
    const Case cases[] = {
        {{128, 128, 128}, 128, 0},    {{129, 129, 129}, 128, 255}, {{0, 0, 255}, 84, 255},
        {{0, 0, 255}, 85, 0},         {{1, 1, 255}, 85, 0},        {{3, 0, 255}, 85, 255},
        {{255, 255, 255}, 254, 255},  {{255, 255, 255}, 255, 0},   {{255, 255, 255}, 100000, 0},
        {{0, 0, 0}, 1, 0},            {{1, 1, 1}, 1, 0},           {{2, 2, 2}, 1, 255},
    };
    int n = 0;
    for (const Case& c : cases) {
        BmpFile f;
        f.width = 5;
        f.height = 3;
        const Bgr colour = c.colour;
        f.pixel = [colour](int, int) { return colour; };
        ImageHolder h;
        h.image = readBmpFile(writeFile("fixed" + std::to_string(n++) + ".bmp", bmpBytes(f)).c_str(),
                              c.threshold);
        ASSERT_NE(h.image, nullptr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(greyAt(*h.image, x, y), c.expected)
                    << int(colour.b) << "/" << int(colour.g) << "/" << int(colour.r) << " at "
                    << c.threshold;
    }
}

TEST(BmpReader, MissingFileIsReportedOnStandardError) {
    const std::string path = testing::scratchPath("no_such_dir/missing.bmp");
    ::testing::internal::CaptureStderr();
    PixelImage* image = readBmpFile(path.c_str(), 128);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(err, "can't open " + path + "\n");
    destroyPixelImage(image);
}

TEST(BmpReader, NullPathYieldsNoImage) {
    ::testing::internal::CaptureStderr();
    // Unlike a path that can't be opened, a null path gives no message.
    EXPECT_EQ(readBmpFile(nullptr, 128), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Each malformed file is rejected silently, before its sizes cause an allocation.
TEST(BmpReader, RejectsMalformedFilesWithoutAMessage) {
    // spoil edits a default BmpFile, which by itself gives a valid file of 54 + 6 * 24 = 198
    // bytes, so a rejection comes from the edit.
    struct Case {
        const char* name;
        std::function<void(BmpFile&)> spoil;
    };
    // Removing 24 bytes drops exactly one row, and removing 1 leaves 197, so even a single missing
    // byte counts. The shifted offsets are 1054, beyond the end of the file, and 34, inside the 54
    // header bytes.
    const Case cases[] = {
        {"bits32", [](BmpFile& f) { f.bitCount = 32; }},
        {"bits8", [](BmpFile& f) { f.bitCount = 8; }},
        {"bits1", [](BmpFile& f) { f.bitCount = 1; }},
        {"rle8", [](BmpFile& f) { f.compression = 1; }},
        {"bitfields", [](BmpFile& f) { f.compression = 3; }},
        {"last_byte_missing", [](BmpFile& f) { f.cut = 1; }},
        {"last_row_missing", [](BmpFile& f) { f.cut = 24; }},
        {"header_cut", [](BmpFile& f) { f.headerOnlyBytes = 40; }},
        {"empty", [](BmpFile& f) { f.headerOnlyBytes = 1; f.cut = 1; }},
        {"offset_past_end", [](BmpFile& f) { f.offsetShift = 1000; }},
        {"offset_inside_header", [](BmpFile& f) { f.offsetShift = -20; }},
        {"top_down", [](BmpFile& f) { f.height = -6; }},
        {"zero_width", [](BmpFile& f) { f.width = 0; }},
        {"zero_height", [](BmpFile& f) { f.height = 0; }},
        {"negative_width", [](BmpFile& f) { f.width = -8; }},
    };
    for (const Case& c : cases) {
        BmpFile f;
        c.spoil(f);
        const std::string path = writeFile(std::string("reject_") + c.name + ".bmp", bmpBytes(f));
        // Both the fixed and the adaptive reading must reject the file.
        for (int32_t threshold : {128, 0}) {
            ::testing::internal::CaptureStderr();
            PixelImage* image = readBmpFile(path.c_str(), threshold);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
            EXPECT_EQ(image, nullptr) << c.name << " threshold " << threshold;
            destroyPixelImage(image);
        }
    }
}

// Header sizes that would need gigabytes are refused from the file length,
// without trying to allocate them.
TEST(BmpReader, RejectsSizesTheFileCannotHold) {
    // With padded rows, 46000 x 46000 needs 138000 * 46000 = 6348000000 bytes, more than 32 bits
    // can hold. The INT32_MAX pair needs about 1.38e19 bytes, past the signed 64-bit limit of
    // about 9.22e18, so even a product in that type would overflow.
    const int32_t sizes[][2] = {{46000, 46000}, {2000000000, 1}, {1, 2000000000}, {INT32_MAX, INT32_MAX}};
    int n = 0;
    for (const auto& s : sizes) {
        BmpFile f;
        f.width = 4;
        f.height = 4;
        // The sizes are patched in afterwards because bmpBytes would allocate a pixel array for
        // them. The file itself stays at 54 + 4 * 12 = 102 bytes.
        std::vector<uint8_t> bytes = bmpBytes(f);
        put32(bytes, 18, static_cast<uint32_t>(s[0]));
        put32(bytes, 22, static_cast<uint32_t>(s[1]));
        const std::string path = writeFile("huge" + std::to_string(n++) + ".bmp", bytes);
        ::testing::internal::CaptureStderr();
        PixelImage* image = readBmpFile(path.c_str(), 128);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(image, nullptr) << s[0] << "x" << s[1];
        destroyPixelImage(image);
    }
}

TEST(BmpReader, TrailingBytesAfterTheRowsAreAccepted) {
    BmpFile f;
    std::vector<uint8_t> bytes = bmpBytes(f);
    // The recorded file size stays 198 while the file grows to 298 bytes: the length the rows need
    // is a minimum, not an exact match.
    bytes.resize(bytes.size() + 100, 0);
    ImageHolder h;
    h.image = readBmpFile(writeFile("trailing.bmp", bytes).c_str(), 128);
    ASSERT_NE(h.image, nullptr);
    EXPECT_EQ(greyAt(*h.image, 7, 5), 255);
}

TEST(BmpReader, AdaptiveNeedsFourColumns) {
    // The same file is also read with threshold 128, which shows that the width is refused by the
    // adaptive reading and not by the file checks.
    for (int32_t width : {1, 2, 3}) {
        BmpFile f;
        f.width = width;
        const std::string path = writeFile("narrow" + std::to_string(width) + ".bmp", bmpBytes(f));
        ::testing::internal::CaptureStderr();
        PixelImage* adaptive = readBmpFile(path.c_str(), 0);
        PixelImage* adaptiveNegative = readBmpFile(path.c_str(), -1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(adaptive, nullptr) << width;
        EXPECT_EQ(adaptiveNegative, nullptr) << width;
        ImageHolder fixed;
        fixed.image = readBmpFile(path.c_str(), 128);
        ASSERT_NE(fixed.image, nullptr) << width;
        EXPECT_EQ(greyAt(*fixed.image, width - 1, 0), 255);
        destroyPixelImage(adaptive);
        destroyPixelImage(adaptiveNegative);
    }
    BmpFile f;
    f.width = 4;
    ImageHolder four;
    four.image = readBmpFile(writeFile("narrow4.bmp", bmpBytes(f)).c_str(), 0);
    EXPECT_NE(four.image, nullptr);
}

TEST(BmpReader, AdaptiveThroughTheFile) {
    // Uniform grey 127 turns white at any width, through the whole reader.
    for (int32_t width : {4, 400, 2000}) {
        BmpFile f;
        f.width = width;
        f.height = 3;
        // The sum 382 divided by 3 truncates to 127.
        f.pixel = [](int, int) { return Bgr{127, 127, 128}; };
        ImageHolder h;
        h.image = readBmpFile(writeFile("grey127_" + std::to_string(width) + ".bmp", bmpBytes(f)).c_str(), 0);
        ASSERT_NE(h.image, nullptr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) ASSERT_EQ(greyAt(*h.image, x, y), 255) << width;
    }
}

// A 2000-pixel-wide file of 8-pixel modules: the adaptive reader keeps the dark
// modules dark and the light ones light.
TEST(BmpReader, WideAdaptiveKeepsDarkModulesDark) {
    BmpFile f;
    f.width = 2000;
    f.height = 64;
    // Along a row of modules the value steps by 5 modulo 7 (0, 5, 3, 1, 6, 4, 2), so three of
    // seven are dark and no run of one colour is wider than two modules, or 16 pixels.
    auto dark = [](int x, int y) { return ((x / 8) * 5 + (y / 8) * 3) % 7 < 3; };
    f.pixel = [dark](int x, int y) { return dark(x, y) ? Bgr{30, 40, 35} : Bgr{230, 220, 240}; };
    ImageHolder h;
    h.image = readBmpFile(writeFile("wide_modules.bmp", bmpBytes(f)).c_str(), 0);
    ASSERT_NE(h.image, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 2000; ++x) ASSERT_EQ(greyAt(*h.image, x, y), dark(x, y) ? 0 : 255) << x << "," << y;
}

// A zint symbol, grey on light grey, in a 2000-pixel-wide picture, read back
// adaptively: every module centre keeps its colour.
TEST(BmpReader, WideAdaptiveKeepsAZintSymbolsModules) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    std::string error;
    ASSERT_TRUE(testing::zintEncode("A wide picture read adaptively", {"--vers=8"}, matrix, &error)) << error;
    testing::RenderOptions options;
    options.moduleSize = 16;
    options.rotationDegrees = 4;
    options.pictureWidth = 2000;
    options.pictureHeight = 600;
    options.foreground = {40, 40, 40};
    options.background = {200, 200, 200};
    // rendered is needed again below, where moduleCenter uses it to locate each module in the
    // rotated picture.
    testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
    testing::OwnedImage image(rendered.image);
    ASSERT_NE(image, nullptr);
    const std::string path = testing::scratchPath("wide_zint.bmp");
    ASSERT_TRUE(testing::writeBmp24(*image, path));
    ImageHolder h;
    h.image = readBmpFile(path.c_str(), 0);
    ASSERT_NE(h.image, nullptr);
    int wrong = 0;
    for (int row = 0; row < matrix.rows; ++row)
        for (int col = 0; col < matrix.cols; ++col) {
            const Vec2 c = testing::moduleCenter(rendered, row, col);
            // Rounding moves a centre by at most half a pixel on each axis, far less than the
            // module size of 16.
            const int x = static_cast<int>(std::lround(c.x)), y = static_cast<int>(std::lround(c.y));
            if (greyAt(*h.image, x, y) != (matrix.at(row, col) ? 0 : 255)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace ecc200
