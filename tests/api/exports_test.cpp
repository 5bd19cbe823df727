// The five exports through the public header.
#include "ecc200.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/pixel_image.h"
#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/marked_output.h"
#include "support/symbol_files.h"
#include "support/zint_symbol.h"
#include "support/test_paths.h"

namespace ecc200 {
namespace {

// Drives the exported functions end to end: each test puts a picture file on disk, calls an export
// with a time limit, then checks the result code, the copied bytes and, for some failures,
// standard error. Output goes into a pre-marked buffer, so a failing call can be shown to have
// written neither bytes nor length. Tests that need a real symbol render one through zint and skip
// when zint is absent. The helpers below write such a symbol and read or rewrite a file's raw
// bytes, which lets a good file be spoilt in one place at a time.
TEST(Exports, NullPointersFail) {
    // The file exists and is readable, so a failure below comes from the null argument and not
    // from a missing picture.
    const std::string path = testing::writeBlankBmp(20, 20, "exports_null.bmp");
    testing::MarkedOutput out;
    EXPECT_EQ(DataMatrixDecodeBitmapFile(nullptr, out.bytes, &out.length, 128, 100), 0);
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), nullptr, &out.length, 128, 100), 0);
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, nullptr, 128, 100), 0);
    EXPECT_EQ(DataMatrixDecodeImageFile(nullptr, out.bytes, &out.length, 100), 0);
    EXPECT_EQ(DataMatrixDecodeImageFile(path.c_str(), nullptr, &out.length, 100), 0);
    EXPECT_EQ(DataMatrixDecodeImageFile(path.c_str(), out.bytes, nullptr, 100), 0);
    EXPECT_EQ(DataMatrixDecodeBitmap(nullptr, out.bytes, &out.length, 100), 0);
    EXPECT_EQ(LoadImageEx(nullptr), nullptr);
    // One buffer serves all the calls above, so this single check covers each of them, including
    // those given only one of the two outputs.
    EXPECT_TRUE(out.untouched());
}

TEST(Exports, MissingBmpFileFailsAndSaysSo) {
    const std::string path = testing::scratchPath("exports_missing.bmp");
    // A file left by an earlier run would make the open succeed, so it is removed first; a failing
    // remove is the normal case.
    std::remove(path.c_str());
    // A negative limit still reads (here: tries to open) the file.
    for (int limit : {100, -1}) {
        testing::MarkedOutput out;
        ::testing::internal::CaptureStderr();
        const int result = DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, limit);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0);
        // Compared whole, so a second message or any extra text on standard error fails the test
        // as well.
        EXPECT_EQ(err, "can't open " + path + "\n");
        EXPECT_TRUE(out.untouched());
    }
}

TEST(Exports, BlankBmpIsNotDecoded) {
    const std::string path = testing::writeBlankBmp(300, 200, "exports_blank.bmp");
    // 128 is a fixed threshold; 0 and -5 both select the adaptive one, so the blank picture goes
    // through either kind of thresholding.
    for (int threshold : {128, 0, -5}) {
        // The limits cover no pass at all (-1), a pass only while the clock has not moved (0), and
        // ample time (2000).
        for (int limit : {-1, 0, 2000}) {
            SCOPED_TRACE(::testing::Message() << "threshold " << threshold << " limit " << limit);
            testing::MarkedOutput out;
            EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, threshold, limit), 0);
            EXPECT_TRUE(out.untouched());
        }
    }
}

// A long thin picture ends its search after its own pixels, well before any
// sensible limit.
TEST(Exports, LongThinPictureEndsItsSearch) {
    const std::string path = testing::writeBlankBmp(100000, 1, "exports_thin.bmp");
    testing::MarkedOutput out;
    // The limit is the largest 32-bit signed value, in milliseconds nearly 25 days, so the call
    // returns in reasonable time only if the search runs out of places to look by itself.
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 0x7FFFFFFF), 0);
    EXPECT_TRUE(out.untouched());
}

TEST(Exports, FixedErrorCountStaysZero) {
    EXPECT_EQ(GetFixedError(), 0);
    const std::string path = testing::writeBlankBmp(40, 30, "exports_fixed.bmp");
    testing::MarkedOutput out;
    // The results of these two calls are ignored: only the counter matters here, before and after
    // both file paths have run.
    DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 100);
    DataMatrixDecodeImageFile(path.c_str(), out.bytes, &out.length, 100);
    EXPECT_EQ(GetFixedError(), 0);
}

// A zint symbol, slightly turned, in a picture larger than itself.
std::string symbolBmp(const std::string& data, const std::vector<std::string>& zintArgs,
                      const std::string& name) {
    // The 8 degree turn keeps the symbol's edges off the pixel grid, and the fixed picture size
    // leaves background around it.
    testing::RenderOptions options;
    options.moduleSize = 6;
    options.rotationDegrees = 8;
    options.pictureWidth = 260;
    options.pictureHeight = 220;
    return testing::writeZintSymbolBmp(data, zintArgs, name, options);
}

TEST(Exports, DecodedMessageIsCopiedExactly) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    static const char kBytes[] = "bytes\0\n\xff\x01 end\0";  // ends in a zero byte
    // The length is passed explicitly because the data holds zero bytes. sizeof is 15 with the
    // literal's own terminator; taking off 1 leaves 14 bytes, the last of them the written zero.
    const std::string message(kBytes, sizeof kBytes - 1);
    ASSERT_EQ(message.size(), 14u);
    const std::string path = symbolBmp(message, {"--binary"}, "exports_binary.bmp");
    testing::MarkedOutput out;
    ASSERT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 5000), 1);
    ASSERT_EQ(out.length, 14);
    // Built from pointer and length: a C string comparison would stop at the zero after "bytes"
    // and miss the rest.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes), 14), message);
    // 0x5C is the buffer's marker byte. Finding it from index 14 on shows that no terminator or
    // padding follows the message.
    for (size_t i = 14; i < sizeof out.bytes; ++i) ASSERT_EQ(out.bytes[i], 0x5C) << "byte " << i;
    EXPECT_EQ(GetFixedError(), 0);
}

TEST(Exports, NegativeLimitDecodesNothing) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::string path = symbolBmp("no pass", {}, "exports_negative.bmp");
    testing::MarkedOutput out;
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, -1), 0);
    EXPECT_TRUE(out.untouched());
    // The same file decodes once time is allowed, which proves that the 0 above came from the
    // negative limit and not from a poor picture.
    EXPECT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 5000), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes), 7), "no pass");
}

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    // An unopened file gives an empty vector; the caller's size assertion then stops the test
    // before any header byte is indexed.
    if (in == nullptr) return bytes;
    // Kept as int so that a 0xFF byte, common in white pixels, is not mistaken for EOF.
    int c = 0;
    while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(in);
    return bytes;
}

std::string writeBytes(const std::vector<unsigned char>& bytes, const std::string& name) {
    // The path is returned whether or not the file could be opened, so the caller gets no separate
    // sign of a failed write.
    const std::string path = testing::scratchPath(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return path;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return path;
}

// A file that yields no picture fails silently and writes nothing, even when
// its pixels hold a symbol that decodes from the intact file.
TEST(Exports, UnreadableBmpFilesFailSilentlyAndWriteNothing) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::string intact = symbolBmp("spoilt", {}, "exports_spoilt_intact.bmp");
    {
        testing::MarkedOutput out;
        // Control run: the symbol must decode before the file is spoilt, or the failures below
        // would prove nothing.
        ASSERT_EQ(DataMatrixDecodeBitmapFile(intact.c_str(), out.bytes, &out.length, 128, 5000), 1);
    }
    const std::vector<unsigned char> bytes = fileBytes(intact);
    // 54 bytes are the two BMP headers, 14 + 40. Having more makes offsets 22 to 28 valid and
    // means that dropping the last byte removes pixel data.
    ASSERT_GT(bytes.size(), 54u);

    std::vector<unsigned char> topDown = bytes;  // height negated: a top-down file
    // The height is a little-endian 32-bit field at offset 22. The top byte is widened before its
    // shift because shifting it by 24 as an int could reach the sign bit.
    const uint32_t height = static_cast<uint32_t>(topDown[22]) | topDown[23] << 8 |
                            topDown[24] << 16 | static_cast<uint32_t>(topDown[25]) << 24;
    // Two's complement negation in unsigned arithmetic: a height of 220 (0x000000DC) becomes
    // 0xFFFFFF24, stored as 24 FF FF FF, which reads back as -220.
    const uint32_t negated = ~height + 1;
    for (int i = 0; i < 4; ++i) topDown[22 + i] = static_cast<unsigned char>(negated >> (8 * i));
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 1);  // last row incomplete
    std::vector<unsigned char> eightBit = bytes;
    // Offset 28 is the low byte of the bits-per-pixel field; the pixel data stays as it was, so
    // only the declared format changes.
    eightBit[28] = 8;

    const std::string paths[] = {writeBytes(topDown, "exports_spoilt_top_down.bmp"),
                                 writeBytes(cut, "exports_spoilt_cut.bmp"),
                                 writeBytes(eightBit, "exports_spoilt_8bit.bmp")};
    for (const std::string& path : paths) {
        for (int threshold : {128, 0}) {
            SCOPED_TRACE(::testing::Message() << path << " threshold " << threshold);
            testing::MarkedOutput out;
            ::testing::internal::CaptureStderr();
            const int result =
                DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, threshold, 5000);
            // Unlike a missing file, which gets a "can't open" line, a file that opens but is
            // rejected must leave standard error empty.
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(out.untouched());
        }
    }

    // Three columns are too few for the adaptive threshold, not for a fixed one.
    const std::string narrow = testing::writeBlankBmp(3, 40, "exports_narrow.bmp");
    for (int threshold : {0, -1, 128}) {
        testing::MarkedOutput out;
        ::testing::internal::CaptureStderr();
        // The result is 0 for all three thresholds, but for different reasons: the adaptive ones
        // cannot handle the width, while 128 gets a picture that simply holds no symbol.
        EXPECT_EQ(DataMatrixDecodeBitmapFile(narrow.c_str(), out.bytes, &out.length, threshold, 100),
                  0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(out.untouched());
    }
}

// Of two symbols, the one that the search pattern reaches first wins: the
// first level scans the middle row, which crosses only the left symbol.
TEST(Exports, FirstSymbolInSearchOrderIsReported) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix left, corner;
    ASSERT_TRUE(testing::zintEncode("LEFT", {}, left));
    ASSERT_TRUE(testing::zintEncode("CORNER", {}, corner));
    testing::RenderOptions picture;
    picture.pictureWidth = 400;
    picture.pictureHeight = 300;
    // The entry holds a pointer to the module matrix, so left and corner must stay alive until the
    // last rendering.
    testing::SymbolInPicture first{&left, {}};
    first.options.hasCenter = true;
    // Row 150 is the middle of the 300-row picture, so the first scan crosses this symbol. The
    // other one is centred 90 rows away, at 240, and its modules of 5 pixels do not reach that
    // far.
    first.options.center = {70, 150};
    first.options.moduleSize = 5;
    testing::SymbolInPicture second{&corner, {}};
    second.options.hasCenter = true;
    second.options.center = {320, 240};
    second.options.moduleSize = 5;
    // Drawn in either order, the result is the same.
    for (bool swap : {false, true}) {
        const testing::RenderedPicture both =
            swap ? testing::renderSymbols({second, first}, picture)
                 : testing::renderSymbols({first, second}, picture);
        const testing::OwnedImage image(both.image);
        ASSERT_NE(both.image, nullptr);
        const std::string path = testing::scratchPath("exports_two_symbols.bmp");
        ASSERT_TRUE(testing::writeBmp24(*both.image, path));
        testing::MarkedOutput out;
        ASSERT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 5000), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes), out.length), "LEFT");
    }
    // Alone, the corner symbol decodes too.
    const testing::RenderedPicture alone = testing::renderSymbols({second}, picture);
    const testing::OwnedImage image(alone.image);
    const std::string path = testing::scratchPath("exports_corner_symbol.bmp");
    ASSERT_TRUE(testing::writeBmp24(*alone.image, path));
    testing::MarkedOutput out;
    // Without this check, "LEFT" could have won above merely because the corner symbol was
    // unreadable.
    ASSERT_EQ(DataMatrixDecodeBitmapFile(path.c_str(), out.bytes, &out.length, 128, 5000), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes), out.length), "CORNER");
}

}  // namespace
}  // namespace ecc200
