// ecc200_annotate_file: the picture again as PNG, each symbol outlined and
// numbered, everything else as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

bool isOutlineRed(const uint8_t* bgr) { return bgr[2] > 180 && bgr[1] < 90 && bgr[0] < 90; }

TEST(Annotation, OutlinesAndNumbersEverySymbolAndKeepsTheRest) {
    READER_REQUIRE_ZINT();
    const ModuleMatrix a = encoded("annotate one");
    const ModuleMatrix b = encoded("annotate two");
    std::vector<testing::SymbolInPicture> symbols(2);
    symbols[0].matrix = &a;
    symbols[0].options.moduleSize = 5.0;
    symbols[0].options.hasCenter = true;
    symbols[0].options.center = {110, 130};
    symbols[0].options.rotationDegrees = 15;
    symbols[1] = symbols[0];
    symbols[1].matrix = &b;
    symbols[1].options.center = {300, 110};
    symbols[1].options.rotationDegrees = -30;
    RenderOptions picture;
    picture.pictureWidth = 420;
    picture.pictureHeight = 240;
    const testing::RenderedPicture rendered = testing::renderSymbols(symbols, picture);
    OwnedImage image(rendered.image);
    ASSERT_TRUE(image);
    const std::string source = scratchFor("source.png");
    const std::string annotated = scratchFor("annotated.png");
    ASSERT_TRUE(savePngFile(*image, source.c_str()));

    ecc200_options options = optionsWith(0);
    ecc200_result* raw = nullptr;
    ASSERT_EQ(ecc200_read_file(source.c_str(), &options, &raw), ECC200_STATUS_DECODED);
    OwnedResult result(raw);
    ASSERT_EQ(result->symbol_count, 2);
    ASSERT_EQ(ecc200_annotate_file(source.c_str(), result.get(), annotated.c_str()), ECC200_STATUS_DECODED);

    // Read back through the same loader.
    HBITMAP bitmap = LoadImageEx(annotated.c_str());
    ASSERT_NE(bitmap, nullptr);
    OwnedImage marked(captureBitmap(bitmap));
    DataMatrixDeleteBitmap(bitmap);
    ASSERT_TRUE(marked);
    ASSERT_EQ(marked->width, image->width);
    ASSERT_EQ(marked->height, image->height);
    // The original has no red; every side's midpoint is red now, the picture's
    // corner (far from both symbols) is untouched.
    for (int i = 0; i < result->symbol_count; ++i) {
        const ecc200_point* c = result->symbols[i].corners;
        for (int k = 0; k < 4; ++k) {
            const double x = (c[k].x + c[(k + 1) % 4].x) / 2;
            const double y = (c[k].y + c[(k + 1) % 4].y) / 2;
            const size_t at = (static_cast<size_t>(std::floor(y)) * marked->width + static_cast<size_t>(std::floor(x))) * 3;
            EXPECT_FALSE(isOutlineRed(image->pixels + at));
            EXPECT_TRUE(isOutlineRed(marked->pixels + at)) << "symbol " << i + 1 << " side " << k;
        }
    }
    EXPECT_EQ(std::memcmp(marked->pixels, image->pixels, 3), 0);
    size_t changed = 0;
    const size_t bytes = static_cast<size_t>(image->width) * image->height * 3;
    for (size_t i = 0; i < bytes; ++i) changed += marked->pixels[i] != image->pixels[i];
    EXPECT_LT(changed, bytes / 4);
}

// A caller's result may hold any corners. A side that runs far beyond the
// picture is drawn up to the picture's edge; a symbol with a corner that is
// not a number is left out.
TEST(Annotation, CornersFarOutsideOrNotFinite) {
    OwnedImage blank(createPixelImage(200, 100));
    ASSERT_TRUE(blank);
    std::memset(blank->pixels, 255, static_cast<size_t>(200) * 100 * 3);
    const std::string source = scratchFor("white.png");
    const std::string annotated = scratchFor("marked.png");
    ASSERT_TRUE(savePngFile(*blank, source.c_str()));
    const double far = 1e10;
    const double nan = std::nan("");
    ecc200_symbol symbols[2] = {};
    // Top side along y = 20 from x = 30 to far beyond the right edge.
    const ecc200_point reaching[4] = {{30, 20}, {far, 20}, {far, 60}, {30, 60}};
    const ecc200_point broken[4] = {{30, 70}, {nan, 70}, {120, 90}, {30, 90}};
    std::memcpy(symbols[0].corners, reaching, sizeof reaching);
    std::memcpy(symbols[1].corners, broken, sizeof broken);
    const ecc200_result result{ECC200_STATUS_DECODED, 2, symbols};
    ASSERT_EQ(ecc200_annotate_file(source.c_str(), &result, annotated.c_str()), ECC200_STATUS_DECODED);

    HBITMAP bitmap = LoadImageEx(annotated.c_str());
    ASSERT_NE(bitmap, nullptr);
    OwnedImage marked(captureBitmap(bitmap));
    DataMatrixDeleteBitmap(bitmap);
    ASSERT_TRUE(marked);
    const auto pixel = [&](int x, int y) { return marked->pixels + (static_cast<size_t>(y) * 200 + x) * 3; };
    for (int x : {40, 120, 199}) EXPECT_TRUE(isOutlineRed(pixel(x, 20))) << "top side at x " << x;
    EXPECT_TRUE(isOutlineRed(pixel(30, 40))) << "left side";
    // Nothing of the second symbol: its rows are as they were.
    for (int y = 66; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(pixel(x, y)[0], 255) << x << "," << y;
}

TEST(Annotation, FailureStatuses) {
    ecc200_result empty{};
    const std::string out = scratchFor("out.png");
    EXPECT_EQ(ecc200_annotate_file(nullptr, &empty, out.c_str()), ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(ecc200_annotate_file("a.png", nullptr, out.c_str()), ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(ecc200_annotate_file("a.png", &empty, nullptr), ECC200_STATUS_INVALID_ARGUMENT);
    ecc200_result broken{};
    broken.symbol_count = 2;
    EXPECT_EQ(ecc200_annotate_file("a.png", &broken, out.c_str()), ECC200_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(ecc200_annotate_file(scratchFor("missing.png").c_str(), &empty, out.c_str()),
              ECC200_STATUS_CANNOT_LOAD);
    // A picture that loads, written where no file can be.
    OwnedImage blank(createPixelImage(8, 8));
    ASSERT_TRUE(blank);
    const std::string source = writeBmp(*blank, "blank.bmp");
    EXPECT_EQ(ecc200_annotate_file(source.c_str(), &empty, (scratchFor("no-such-folder") + "/out.png").c_str()),
              ECC200_STATUS_CANNOT_LOAD);
    EXPECT_EQ(ecc200_annotate_file(source.c_str(), &empty, out.c_str()), ECC200_STATUS_DECODED);
}

}  // namespace
}  // namespace ecc200::readertest
