// Colour pictures through the library's own loop: the search measures colour
// gradients and the sampling projects onto the axis between the two module
// colours, so a picture that is never binarised decodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/decode_driver.h"
#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

struct ColourPair {
    const char* name;
    testing::RgbColor dark;
    testing::RgbColor light;
};

const ColourPair kPairs[] = {
    {"dark blue on cream", {20, 30, 110}, {255, 250, 215}},
    // The same grey level, (r + g + b) / 3 = 86, in both colours: only the
    // colour tells the modules apart.
    {"red on green of equal grey", {180, 40, 40}, {40, 180, 40}},
    {"cream on dark blue", {255, 250, 215}, {20, 30, 110}},
};

struct ColourCase {
    int sizeIdx;
    double rotation;
    double moduleSize;
};

const ColourCase kCases[] = {{0, 0, 6}, {7, 30, 5}, {9, 0, 4}, {15, 75, 3}, {24, 10, 5}, {29, 0, 4}};

DecodeOutcome decodeColourPicture(PixelImage* image) {
    std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE + 16, kMarker);
    int32_t length = kLengthMarker;
    DecodeOutcome outcome;
    outcome.result = runDecodeLoop(ImagePtr(image), buffer.data(), &length, kLimitMs);
    outcome.length = length;
    const int copied = outcome.result == 1 ? std::max(length, 0) : 0;
    outcome.message = bytesOf(buffer.data(), copied);
    for (size_t i = static_cast<size_t>(copied); i < buffer.size(); ++i) {
        if (buffer[i] != kMarker) outcome.tailUntouched = false;
    }
    return outcome;
}

// Whether any pixel has channels that differ (a binarised picture has none).
struct PictureColours {
    bool coloured = false;
};

PictureColours coloursOf(const PixelImage& image) {
    PictureColours c;
    for (int32_t i = 0; i < image.width * image.height; ++i) {
        const uint8_t* p = image.pixels + 3 * i;
        if (p[0] != p[1] || p[1] != p[2]) c.coloured = true;
    }
    return c;
}

LimitationTable gColourLimitations{{}};

TEST(Colour, ColourPicturesDecodeThroughTheLoop) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"colour"};
    for (const ColourCase& c : kCases) {
        std::string data;
        ModuleMatrix matrix;
        ASSERT_TRUE(plainSymbol(c.sizeIdx, "Colour " + std::to_string(c.sizeIdx) + " never grey. ", data, matrix));
        for (const ColourPair& pair : kPairs) {
            RenderOptions options;
            options.moduleSize = c.moduleSize;
            options.rotationDegrees = c.rotation;
            options.foreground = pair.dark;
            options.background = pair.light;
            const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
            OwnedImage image(symbol.image);
            ASSERT_TRUE(image);
            // Not grey, so not binarised: the loop sees the picture as it is.
            EXPECT_TRUE(coloursOf(*image).coloured);

            const std::string name = std::string(pair.name) + " " + std::to_string(matrix.rows) + "x" +
                                     std::to_string(matrix.cols);
            const Expectation expected = gColourLimitations.expectationFor(name);
            OwnedImage forWalk(testing::renderSymbol(matrix, options).image);
            const DecodeOutcome outcome = decodeColourPicture(image.release());
            rate.add(outcome.result == 1 && outcome.message == data);
            checkOutcome(name, expected, outcome, data, [&] { return walkStages(*forWalk); });
        }
    }
    EXPECT_EQ(gColourLimitations.unusedEntries(), "");
}

TEST(Colour, EqualGreyIsLostByTheBmpReadersBinarisation) {
    E2E_REQUIRE_ZINT();
    // The BMP reader binarises grey levels; red and green of the same grey
    // become one value, so the file reads as a blank picture and nothing has
    // an edge. The colour loop decodes the same picture (above).
    ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("equal grey", {}, matrix));
    RenderOptions options;
    options.foreground = kPairs[1].dark;
    options.background = kPairs[1].light;
    options.supersampling = 1;  // no blended edge pixels of another grey
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);
    const std::string path = writePicture(*image, "equal_grey.bmp");
    for (int threshold : {128, 86, 85}) {
        EXPECT_EQ(decodeBmpFile(path, threshold).result, 0) << threshold;
        EXPECT_EQ(stageName(walkStagesOfFile(path, threshold).furthest), std::string(stageName(Stage::kEdgeAtSeed)))
            << threshold;
    }
    // The adaptive threshold leaves only the patterns of its own start-up
    // over a uniform grey, no symbol.
    EXPECT_EQ(decodeBmpFile(path, 0).result, 0);
    OwnedImage colour(testing::renderSymbol(matrix, options).image);
    EXPECT_EQ(decodeColourPicture(colour.release()).message, "equal grey");
}

}  // namespace
}  // namespace ecc200::e2e
