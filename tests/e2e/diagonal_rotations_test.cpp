// Symbols of 32x32 modules and more turned by exactly 45 and 135 degrees, and
// by one degree either side, through every path of the exports: the colour
// picture through the decode loop (what DataMatrixDecodeBitmap does after the
// capture), the picture file through DataMatrixDecodeImageFile, and the BMP
// file through the library's reader with the fixed and the adaptive
// threshold. At the exact diagonals, where the horizontal and the vertical
// gradient of every symbol edge are equally strong, every path decodes, as
// one degree either side does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/decode_driver.h"
#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

// The outcome of a decode call that wrote into a buffer full of markers.
DecodeOutcome outcomeOf(int result, int32_t length, const std::vector<unsigned char>& buffer) {
    DecodeOutcome outcome;
    outcome.result = result;
    outcome.length = length;
    const int copied = result == 1 ? std::max(length, 0) : 0;
    outcome.message = bytesOf(buffer.data(), copied);
    for (size_t i = static_cast<size_t>(copied); i < buffer.size(); ++i) {
        if (buffer[i] != kMarker) outcome.tailUntouched = false;
    }
    return outcome;
}

// A copy of the picture, as a capture would make it, through the decode loop.
DecodeOutcome decodeWithLoop(const PixelImage& picture) {
    PixelImage* copy = createPixelImage(picture.width, picture.height);
    if (copy == nullptr) return {};
    std::memcpy(copy->pixels, picture.pixels, static_cast<size_t>(picture.width) * picture.height * 3);
    std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE + 16, kMarker);
    int32_t length = kLengthMarker;
    const int result = runDecodeLoop(ImagePtr(copy), buffer.data(), &length, kLimitMs);
    return outcomeOf(result, length, buffer);
}

DecodeOutcome decodeImageFile(const std::string& path) {
    std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE + 16, kMarker);
    int length = kLengthMarker;
    const int result = DataMatrixDecodeImageFile(path.c_str(), buffer.data(), &length, kLimitMs);
    return outcomeOf(result, length, buffer);
}

struct DiagonalCase {
    int sizeIdx;
    double moduleSize;
};

// 32x32, 40x40 and 48x48 (four, four and nine data regions).
const DiagonalCase kCases[] = {{9, 4}, {9, 6}, {11, 4}, {11, 6}, {13, 4}, {13, 6}};
const int kAngles[] = {44, 45, 46, 134, 135, 136};

LimitationTable gDiagonalLimitations{{}};

TEST(DiagonalRotations, ExactDiagonalsDecodeOnEveryPath) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"diagonal rotations"};
    for (const DiagonalCase& c : kCases) {
        std::string data;
        ModuleMatrix matrix;
        ASSERT_TRUE(plainSymbol(c.sizeIdx, "Diagonal " + std::to_string(c.sizeIdx) + " xyz 0123 ", data, matrix));
        for (int angle : kAngles) {
            RenderOptions options;
            options.moduleSize = c.moduleSize;
            options.rotationDegrees = angle;
            const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
            OwnedImage image(symbol.image);
            ASSERT_TRUE(image);
            const std::string path = writePicture(*image, "diagonal.bmp");
            ASSERT_FALSE(path.empty());
            const std::string name = std::to_string(matrix.rows) + "x" + std::to_string(matrix.cols) + ", " +
                                     std::to_string(static_cast<int>(c.moduleSize)) + " px, " +
                                     std::to_string(angle) + " degrees, ";
            auto colourWalk = [&] {
                OwnedImage copy(createPixelImage(image->width, image->height));
                if (!copy) return StageWalk{};
                std::memcpy(copy->pixels, image->pixels, static_cast<size_t>(image->width) * image->height * 3);
                return walkStages(*copy);
            };
            const DecodeOutcome loop = decodeWithLoop(*image);
            checkOutcome(name + "colour loop", gDiagonalLimitations.expectationFor(name + "colour loop"), loop,
                         data, colourWalk);
            const DecodeOutcome file = decodeImageFile(path);
            checkOutcome(name + "picture file", gDiagonalLimitations.expectationFor(name + "picture file"), file,
                         data, colourWalk);
            // Both colour paths read the same pixels.
            EXPECT_EQ(file.result, loop.result) << name;
            rate.add(loop.result == 1 && loop.message == data);
            for (int threshold : {128, 0}) {
                const std::string pathName = name + "BMP threshold " + std::to_string(threshold);
                const DecodeOutcome bmp = decodeBmpFile(path, threshold);
                checkOutcome(pathName, gDiagonalLimitations.expectationFor(pathName), bmp, data,
                             [&] { return walkStagesOfFile(path, threshold); });
                rate.add(bmp.result == 1 && bmp.message == data);
            }
        }
    }
    EXPECT_EQ(gDiagonalLimitations.unusedEntries(), "");
}

}  // namespace
}  // namespace ecc200::e2e
