#include "reader/decoders/damaged_size_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/size_detection.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleCell;

// The region whose fit square is the rendered outline.
SymbolRegion regionOf(const testing::RenderedSymbol& rendered) {
    SymbolRegion region{};
    // The renderer's matrix acts on column vectors; the region's on row vectors.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) region.fit2raw.m[r][c] = rendered.fitToPicture[c][r];
    return region;
}

struct FlipCase {
    const char* name;
    std::vector<ModuleCell> flips;  // matrix rows from the top: row 0 is the top timing row
    int wrongInTopRow;
    int wrongInSolidColumn;
    bool exact;     // detectSymbolSize accepts it
    bool tolerant;  // detectSizeAmidDamage accepts it
};

// A 24x24 symbol: each line may have two wrong modules (a tenth of 24 is
// less). A flipped timing module changes the line's count of colour changes
// by two, so the exact checks (two changes off at most) take one, not two.
const FlipCase kFlipCases[] = {
    {"undamaged", {}, 0, 0, true, true},
    {"one timing module", {{0, 3}}, 1, 0, true, true},
    {"two timing modules", {{0, 3}, {0, 8}}, 2, 0, false, true},
    {"three timing modules", {{0, 3}, {0, 8}, {0, 13}}, 3, 0, false, false},
    {"two solid-column modules", {{5, 0}, {14, 0}}, 0, 2, false, true},
    {"three solid-column modules", {{5, 0}, {10, 0}, {14, 0}}, 0, 3, false, false},
};

TEST(DamagedSizeDetection, ToleratesTwoWrongModulesALineOfTwentyFour) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("Damaged 42", {"--vers=8"}, matrix));
    ASSERT_EQ(matrix.rows, 24);
    for (const FlipCase& c : kFlipCases) {
        SCOPED_TRACE(c.name);
        testing::RenderOptions options;
        options.moduleSize = 5;
        options.rotationDegrees = 12;
        options.flippedModules = c.flips;
        const testing::RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        testing::OwnedImage image(rendered.image);
        ASSERT_TRUE(image);

        SymbolRegion exact = regionOf(rendered);
        EXPECT_EQ(detectSymbolSize(*image, exact), c.exact ? 1 : 0);
        SymbolRegion tolerant = regionOf(rendered);
        ASSERT_EQ(chooseSizeByContrast(*image, tolerant), 1);
        EXPECT_EQ(tolerant.symbolRows, 24);
        const int rows = tolerant.symbolRows;
        EXPECT_EQ(countWrongModules(*image, tolerant, 0, rows - 1, lineAlongRow, true, true), c.wrongInTopRow);
        EXPECT_EQ(countWrongModules(*image, tolerant, 0, 0, lineAlongColumn, false, true), c.wrongInSolidColumn);
        EXPECT_EQ(countWrongModules(*image, tolerant, -1, 0, lineAlongColumn, false, false), 0);
        EXPECT_EQ(detectSizeAmidDamage(*image, tolerant), c.tolerant ? 1 : 0);
        if (c.tolerant) {
            EXPECT_EQ(tolerant.symbolCols, 24);
            EXPECT_GE(tolerant.onColor, 20.0);
        }
    }
}

// Without a symbol nothing reaches the least contrast.
TEST(DamagedSizeDetection, BlankPictureHasNoSize) {
    testing::OwnedImage image(createPixelImage(60, 60));
    ASSERT_TRUE(image);
    SymbolRegion region{};
    region.fit2raw = Mat3{{{40, 0, 0}, {0, 40, 0}, {10, 10, 1}}};
    EXPECT_EQ(detectSizeAmidDamage(*image, region), 0);
}

}  // namespace
}  // namespace ecc200
