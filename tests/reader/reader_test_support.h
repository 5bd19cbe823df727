// Shared by the full reader's tests: rendered zint symbols, the picture as a
// pixel view of any format and stride, as a file and as a bitmap, and the
// result record owned for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ecc200.h"
#include "image/pixel_image.h"
#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::readertest {

using testing::ModuleMatrix;
using testing::OwnedImage;
using testing::RenderOptions;

#define READER_REQUIRE_ZINT() \
    if (!::ecc200::testing::zintAvailable()) GTEST_SKIP() << ::ecc200::testing::kZintMissingMessage

struct ResultDeleter {
    void operator()(ecc200_result* result) const { ecc200_result_free(result); }
};
using OwnedResult = std::unique_ptr<ecc200_result, ResultDeleter>;

inline std::string dataOf(const ecc200_symbol& symbol) {
    return std::string(reinterpret_cast<const char*>(symbol.data), static_cast<size_t>(symbol.length));
}

// Every symbol's data, in result order.
inline std::vector<std::string> dataOf(const ecc200_result* result) {
    std::vector<std::string> out;
    for (int i = 0; result != nullptr && i < result->symbol_count; ++i) out.push_back(dataOf(result->symbols[i]));
    return out;
}

// Reads the view and checks its status, which the result must repeat; every
// symbol's data (none when the result is missing).
inline std::vector<std::string> readViewData(const ecc200_image& view, const ecc200_options* options,
                                             int expectedStatus = ECC200_STATUS_DECODED) {
    ecc200_result* raw = nullptr;
    const int status = ecc200_read_image(&view, options, &raw);
    OwnedResult result(raw);
    EXPECT_EQ(status, expectedStatus);
    EXPECT_TRUE(result != nullptr);
    if (!result) return {};
    EXPECT_EQ(result->status, status);
    return dataOf(result.get());
}

// The thorough effort: these tests pin what the exhaustive search and each
// strategy after it read; the other efforts have tests of their own.
inline ecc200_options optionsWith(int maxSymbols, int timeLimitMs = 20000) {
    ecc200_options options;
    ecc200_options_init(&options);
    options.effort = ECC200_EFFORT_THOROUGH;
    options.max_symbols = maxSymbols;
    options.time_limit_ms = timeLimitMs;
    return options;
}

// The symbol of text at the given zint arguments, or a failed assertion.
inline ModuleMatrix encoded(const std::string& text, const std::vector<std::string>& args = {}) {
    ModuleMatrix matrix;
    std::string error;
    EXPECT_TRUE(testing::zintEncode(text, args, matrix, &error)) << error;
    return matrix;
}

// The picture's pixels as a view of the format, rows stride bytes apart (0:
// packed); alpha formats get the given alpha everywhere.
struct PixelView {
    std::vector<unsigned char> bytes;
    ecc200_image image{};
};

inline int bytesPerPixel(int format) {
    return format == ECC200_GRAY8 ? 1 : (format == ECC200_RGB24 || format == ECC200_BGR24) ? 3 : 4;
}

inline PixelView viewOf(const PixelImage& picture, int format, int stride, unsigned char alpha = 255) {
    PixelView view;
    const int bpp = bytesPerPixel(format);
    const int rowBytes = picture.width * bpp;
    const int step = stride == 0 ? rowBytes : stride;
    view.bytes.assign(static_cast<size_t>(step) * picture.height, 0x5A);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* bgr = picture.pixels + (static_cast<size_t>(y) * picture.width + x) * 3;
            unsigned char* p = view.bytes.data() + static_cast<size_t>(y) * step + static_cast<size_t>(x) * bpp;
            switch (format) {
                case ECC200_GRAY8: p[0] = static_cast<unsigned char>((bgr[0] + bgr[1] + bgr[2]) / 3); break;
                case ECC200_RGB24: p[0] = bgr[2]; p[1] = bgr[1]; p[2] = bgr[0]; break;
                case ECC200_BGR24: p[0] = bgr[0]; p[1] = bgr[1]; p[2] = bgr[2]; break;
                case ECC200_RGBA32: p[0] = bgr[2]; p[1] = bgr[1]; p[2] = bgr[0]; p[3] = alpha; break;
                default: p[0] = bgr[0]; p[1] = bgr[1]; p[2] = bgr[2]; p[3] = alpha; break;
            }
        }
    }
    view.image = ecc200_image{view.bytes.data(), picture.width, picture.height, stride, format};
    return view;
}

// One symbol drawn with the renderer's options, as a packed view of the format.
inline PixelView renderedView(const ModuleMatrix& matrix, const RenderOptions& options, int format = ECC200_BGR24) {
    OwnedImage image(testing::renderSymbol(matrix, options).image);
    EXPECT_TRUE(image);
    return image ? viewOf(*image, format, 0) : PixelView{};
}

// A scratch path named after the running test.
inline std::string scratchFor(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string prefix =
        test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() + "." : std::string();
    return testing::scratchPath(prefix + name);
}

inline std::string writeBmp(const PixelImage& picture, const std::string& name) {
    const std::string path = scratchFor(name);
    return testing::writeBmp24(picture, path) ? path : std::string();
}

// A 24-bit top-down bitmap object holding the picture (delete it with
// DataMatrixDeleteBitmap).
inline HBITMAP bitmapOf(const PixelImage& picture) {
    return DataMatrixCreateBitmap(picture.width, -picture.height, 24, picture.pixels, picture.width * 3,
                                  nullptr, 0);
}

// A renderer corner (locator coordinates, y up, pixel centres on integers)
// in the result's coordinates (origin at the top-left picture corner).
inline ecc200_point resultPoint(const Vec2& rendered, int height) {
    return ecc200_point{rendered.x + 0.5, height - 0.5 - rendered.y};
}

inline double distance(const ecc200_point& a, const ecc200_point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Result corner order against the renderer's corner indices.
constexpr testing::SymbolCorner kResultCornerOrder[4] = {testing::kTopLeft, testing::kTopRight,
                                                         testing::kBottomRight, testing::kBottomLeft};

}  // namespace ecc200::readertest
