// Every one of the thirty sizes, filled with text, rendered, written as a BMP
// file and decoded through the export with the fixed and the adaptive
// threshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

// No size is a known limitation: all thirty decode with both thresholds.
struct SizeLimitation {
    int sizeIdx;
    int threshold;
    Stage stage;
};
const std::vector<SizeLimitation> kSizeLimitations = {};

Expectation expectationFor(int sizeIdx, int threshold) {
    for (const SizeLimitation& l : kSizeLimitations) {
        if (l.sizeIdx == sizeIdx && l.threshold == threshold) return rejectedAt(l.stage);
    }
    return decodes();
}

// Module sizes that keep the largest picture near 450 pixels a side.
double moduleSizeFor(int cols) { return std::clamp(360.0 / cols, 3.0, 8.0); }

TEST(SymbolSizes, EverySizeDecodesWithBothThresholds) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"sizes x thresholds"};
    for (int s = 0; s < kSymbolSizeCount; ++s) {
        std::string data;
        ModuleMatrix matrix;
        ASSERT_TRUE(plainSymbol(s, "Size " + std::to_string(s) + ": the quick brown fox 0123456789. ", data,
                                matrix))
            << "size " << s;
        ASSERT_EQ(matrix.rows, symbolAttribute(attrSymbolRows, s));
        ASSERT_EQ(matrix.cols, symbolAttribute(attrSymbolCols, s));
        // Filled reasonably: the message is at least half the data capacity.
        EXPECT_GE(data.size() * 2, static_cast<size_t>(symbolAttribute(attrDataWords, s))) << "size " << s;

        RenderOptions options;
        options.moduleSize = moduleSizeFor(matrix.cols);
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image) << "size " << s;
        const std::string path = writePicture(*image, "e2e_size_" + std::to_string(s) + ".bmp");
        ASSERT_FALSE(path.empty());
        for (int threshold : {128, 0}) {
            const std::string name = "size " + std::to_string(s) + " (" + std::to_string(matrix.rows) + "x" +
                                     std::to_string(matrix.cols) + "), threshold " + std::to_string(threshold);
            const DecodeOutcome outcome = decodeBmpFile(path, threshold);
            rate.add(outcome.result == 1 && outcome.message == data);
            checkOutcome(name, expectationFor(s, threshold), outcome, data,
                         [&] { return walkStagesOfFile(path, threshold); });
        }
    }
}

}  // namespace
}  // namespace ecc200::e2e
