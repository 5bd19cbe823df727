// How the symbol looks: inverted (light modules on a dark ground), damaged
// within and beyond its correction capacity, and touching the picture border.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/symbol_codewords.h"
#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

std::string sizeName(const ModuleMatrix& m) { return std::to_string(m.rows) + "x" + std::to_string(m.cols); }

// With the adaptive threshold the running average decays to 0 over the dark
// ground, so the ground left of and below the symbol turns white and the
// quiet-zone checks of the size detection fail. Where the ground stays dark
// enough (10x10, 20x20 and 64x64 at these module sizes) the symbol decodes.
LimitationTable gInversionLimitations{{
    {"inverted 18x18, threshold 0", Stage::kSizeDetection},
    {"inverted 24x24, threshold 0", Stage::kSizeDetection},
    {"inverted 32x32, threshold 0", Stage::kSizeDetection},
    {"inverted 96x96, threshold 0", Stage::kSizeDetection},
    {"inverted 8x18, threshold 0", Stage::kSizeDetection},
    {"inverted 12x36, threshold 0", Stage::kSizeDetection},
}};

TEST(Appearance, InvertedSymbolsDecode) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"inverted"};
    for (int s : {0, 4, 7, 9, 15, 19, 24, 27}) {
        std::string data;
        ModuleMatrix matrix;
        ASSERT_TRUE(plainSymbol(s, "Inverted " + std::to_string(s) + " light on dark. ", data, matrix));
        for (int threshold : {128, 0}) {
            RenderOptions options;
            options.moduleSize = std::clamp(200.0 / matrix.cols, 2.5, 5.0);
            options.invert = true;  // the finder and the surroundings are light
            options.quietZone = 3.0;
            const std::string name = "inverted " + sizeName(matrix) + ", threshold " + std::to_string(threshold);
            rate.add(runRenderedCase(name, matrix, options, threshold, data, gInversionLimitations));
        }
    }
    EXPECT_EQ(gInversionLimitations.unusedEntries(), "");
}

// capacity wrong data codewords in every block, spread over the block; data
// codeword i of block b sits at b + i * blocks in the codeword array.
std::vector<int> capacityErrors(int sizeIdx) {
    const int blocks = symbolAttribute(attrBlocks, sizeIdx);
    const int capacity = symbolAttribute(attrBlockMaxCorrectable, sizeIdx);
    std::vector<int> positions;
    for (int b = 0; b < blocks; ++b) {
        const int dataLength = blockDataLength(sizeIdx, b);
        for (int e = 0; e < capacity; ++e) positions.push_back(b + (e * (dataLength - 1) / capacity) * blocks);
    }
    return positions;
}

LimitationTable gDamageLimitations{{}};

TEST(Appearance, DamageWithinCapacityIsCorrected) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"damaged within capacity"};
    for (int s : {0, 3, 7, 9, 15, 19, 25, 29}) {
        std::string data;
        ModuleMatrix matrix;
        ASSERT_TRUE(plainSymbol(s, "Damaged " + std::to_string(s) + " but readable. ", data, matrix));
        RenderOptions options;
        options.moduleSize = std::clamp(300.0 / matrix.cols, 3.0, 6.0);
        options.flippedModules = testing::codewordModules(s, capacityErrors(s));
        const std::string name = "damaged " + sizeName(matrix) + ", " +
                                 std::to_string(capacityErrors(s).size()) + " wrong codewords";
        rate.add(runRenderedCase(name, matrix, options, 128, data, gDamageLimitations));

        // One codeword more in block 0 (its last data codeword) is beyond the
        // capacity: the candidate is found but rejected by the correction.
        std::vector<int> tooMany = capacityErrors(s);
        tooMany.push_back((blockDataLength(s, 0) - 1) * symbolAttribute(attrBlocks, s));
        options.flippedModules = testing::codewordModules(s, tooMany);
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        const std::string path = writePicture(*image, "e2e_too_damaged.bmp");
        // It cannot decode whatever the limit; a short one keeps the search brief.
        EXPECT_EQ(decodeBmpFile(path, 128, 300).result, 0) << name << " plus one";
        EXPECT_EQ(stageName(walkStagesOfFile(path, 128).furthest), std::string(stageName(Stage::kRegionDecoding)))
            << name << " plus one";
    }
    EXPECT_EQ(gDamageLimitations.unusedEntries(), "");
}

TEST(Appearance, StainInTheDataIsCorrected) {
    E2E_REQUIRE_ZINT();
    // A solid 3x3 stain in the middle of a 24x24 symbol's data: it touches at
    // most nine codewords, within the twelve the symbol corrects.
    const int s = 7;
    std::string data;
    ModuleMatrix matrix;
    ASSERT_TRUE(plainSymbol(s, "Stained but readable. ", data, matrix));
    const std::vector<int> map = testing::codewordModuleMap(s);
    for (bool stainDark : {true, false}) {
        RenderOptions options;
        std::set<int> touched;
        for (int r = 10; r < 13; ++r) {
            for (int c = 10; c < 13; ++c) {
                if (matrix.at(r, c) != stainDark) options.flippedModules.push_back({r, c});
                for (size_t bit = 0; bit < map.size(); ++bit) {
                    const testing::ModuleCell cell = testing::symbolModuleOfMapping(s, map[bit]);
                    if (cell.row == r && cell.col == c) touched.insert(static_cast<int>(bit / 8));
                }
            }
        }
        ASSERT_LE(static_cast<int>(touched.size()), symbolAttribute(attrMaxCorrectable, s));
        ASSERT_FALSE(options.flippedModules.empty());
        LimitationTable none{{}};
        EXPECT_TRUE(runRenderedCase(stainDark ? "dark stain" : "light stain", matrix, options, 128, data, none));
    }
}

// Where the symbol sits: its outer edge on the picture's edge (no quiet zone
// on that side), or half a module from it. Pixel x covers [x - 0.5, x + 0.5],
// so the picture spans -0.5 .. width - 0.5.
struct BorderCase {
    const char* name;
    bool left, right, bottom, top;
};

const BorderCase kBorders[] = {
    {"left", true, false, false, false},   {"right", false, true, false, false},
    {"bottom", false, false, true, false}, {"top", false, false, false, true},
    {"bottom-left corner", true, false, true, false},
    {"top-right corner", false, true, false, true},
};

// Without a quiet zone, or with only half a module of it (on the timing sides
// mostly), no candidate with the symbol's outline gets through the calibration; the
// furthest stage listed is reached by candidates grown inside the symbol.
// One module of quiet zone is enough everywhere.
LimitationTable gBorderLimitations{{
    {"border 10x10 left touching, threshold 128", Stage::kSizeDetection},
    {"border 10x10 left touching, threshold 0", Stage::kSizeDetection},
    {"border 10x10 right touching, threshold 128", Stage::kSizeDetection},
    {"border 10x10 right touching, threshold 0", Stage::kSizeDetection},
    {"border 10x10 right half a module off, threshold 128", Stage::kSizeDetection},
    {"border 10x10 right half a module off, threshold 0", Stage::kSizeDetection},
    {"border 10x10 bottom touching, threshold 128", Stage::kSizeDetection},
    {"border 10x10 bottom touching, threshold 0", Stage::kSizeDetection},
    {"border 10x10 top touching, threshold 128", Stage::kSizeDetection},
    {"border 10x10 top touching, threshold 0", Stage::kSizeDetection},
    {"border 10x10 top half a module off, threshold 128", Stage::kSizeDetection},
    {"border 10x10 top half a module off, threshold 0", Stage::kSizeDetection},
    {"border 10x10 bottom-left corner touching, threshold 128", Stage::kSizeDetection},
    {"border 10x10 bottom-left corner touching, threshold 0", Stage::kSizeDetection},
    {"border 10x10 bottom-left corner half a module off, threshold 128", Stage::kSizeDetection},
    {"border 10x10 bottom-left corner half a module off, threshold 0", Stage::kSizeDetection},
    {"border 10x10 top-right corner touching, threshold 128", Stage::kRightEdge},
    {"border 10x10 top-right corner touching, threshold 0", Stage::kRightEdge},
    {"border 10x10 top-right corner half a module off, threshold 128", Stage::kRightEdge},
    {"border 10x10 top-right corner half a module off, threshold 0", Stage::kRightEdge},
    {"border 24x24 left touching, threshold 128", Stage::kSizeDetection},
    {"border 24x24 left touching, threshold 0", Stage::kSizeDetection},
    {"border 24x24 right touching, threshold 128", Stage::kSizeDetection},
    {"border 24x24 right touching, threshold 0", Stage::kSizeDetection},
    {"border 24x24 right half a module off, threshold 128", Stage::kSizeDetection},
    {"border 24x24 right half a module off, threshold 0", Stage::kSizeDetection},
    {"border 24x24 bottom touching, threshold 128", Stage::kSizeDetection},
    {"border 24x24 bottom touching, threshold 0", Stage::kSizeDetection},
    {"border 24x24 top touching, threshold 128", Stage::kSizeDetection},
    {"border 24x24 top touching, threshold 0", Stage::kSizeDetection},
    {"border 24x24 top half a module off, threshold 128", Stage::kSizeDetection},
    {"border 24x24 top half a module off, threshold 0", Stage::kSizeDetection},
    {"border 24x24 bottom-left corner touching, threshold 128", Stage::kSizeDetection},
    {"border 24x24 bottom-left corner touching, threshold 0", Stage::kSizeDetection},
    {"border 24x24 bottom-left corner half a module off, threshold 128", Stage::kSizeDetection},
    {"border 24x24 bottom-left corner half a module off, threshold 0", Stage::kSizeDetection},
    {"border 24x24 top-right corner touching, threshold 128", Stage::kTopEdge},
    {"border 24x24 top-right corner touching, threshold 0", Stage::kTopEdge},
    {"border 24x24 top-right corner half a module off, threshold 128", Stage::kSizeDetection},
    {"border 24x24 top-right corner half a module off, threshold 0", Stage::kSizeDetection},
    {"border 8x32 left touching, threshold 128", Stage::kSizeDetection},
    {"border 8x32 left touching, threshold 0", Stage::kSizeDetection},
    {"border 8x32 right touching, threshold 128", Stage::kSizeDetection},
    {"border 8x32 right touching, threshold 0", Stage::kSizeDetection},
    {"border 8x32 right half a module off, threshold 128", Stage::kSizeDetection},
    {"border 8x32 right half a module off, threshold 0", Stage::kSizeDetection},
    {"border 8x32 bottom touching, threshold 128", Stage::kSizeDetection},
    {"border 8x32 bottom touching, threshold 0", Stage::kSizeDetection},
    {"border 8x32 top touching, threshold 128", Stage::kSizeDetection},
    {"border 8x32 top touching, threshold 0", Stage::kSizeDetection},
    {"border 8x32 top half a module off, threshold 128", Stage::kSizeDetection},
    {"border 8x32 top half a module off, threshold 0", Stage::kSizeDetection},
    {"border 8x32 bottom-left corner touching, threshold 128", Stage::kSizeDetection},
    {"border 8x32 bottom-left corner touching, threshold 0", Stage::kSizeDetection},
    {"border 8x32 bottom-left corner half a module off, threshold 128", Stage::kSizeDetection},
    {"border 8x32 bottom-left corner half a module off, threshold 0", Stage::kSizeDetection},
    {"border 8x32 top-right corner touching, threshold 128", Stage::kSizeDetection},
    {"border 8x32 top-right corner touching, threshold 0", Stage::kSizeDetection},
    {"border 8x32 top-right corner half a module off, threshold 128", Stage::kSizeDetection},
    {"border 8x32 top-right corner half a module off, threshold 0", Stage::kSizeDetection},
}};

TEST(Appearance, SymbolAtThePictureBorder) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"at the border"};
    for (int s : {0, 7, 25}) {
        std::string data;
        ModuleMatrix matrix;
        ASSERT_TRUE(plainSymbol(s, "At the edge " + std::to_string(s) + ". ", data, matrix));
        for (const BorderCase& b : kBorders) {
            for (double gapModules : {0.0, 0.5, 1.0}) {
                for (int threshold : {128, 0}) {
                    RenderOptions options;
                    options.moduleSize = 4.0;
                    options.pictureWidth = 150;
                    options.pictureHeight = 120;
                    const double gap = gapModules * options.moduleSize;
                    const double halfW = options.moduleSize * matrix.cols / 2 + gap;
                    const double halfH = options.moduleSize * matrix.rows / 2 + gap;
                    options.hasCenter = true;
                    options.center = {75, 60};
                    if (b.left) options.center.x = -0.5 + halfW;
                    if (b.right) options.center.x = options.pictureWidth - 0.5 - halfW;
                    if (b.bottom) options.center.y = -0.5 + halfH;
                    if (b.top) options.center.y = options.pictureHeight - 0.5 - halfH;
                    const std::string name = "border " + sizeName(matrix) + " " + b.name +
                                             (gapModules == 0.0 ? std::string(" touching") : gapModules == 0.5 ? std::string(" half a module off") : std::string(" one module off")) +
                                             ", threshold " + std::to_string(threshold);
                    rate.add(runRenderedCase(name, matrix, options, threshold, data, gBorderLimitations));
                }
            }
        }
    }
    EXPECT_EQ(gBorderLimitations.unusedEntries(), "");
}

}  // namespace
}  // namespace ecc200::e2e
