// Module centres measured on the timing pattern follow the drawn columns and
// rows of a symbol with uneven pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "locate/scan_context.h"
#include "reader/decoders/timing_grid_sampling.h"
#include "search/region_search.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

struct GridError {
    double measured = 0.0;  // largest distance of a measured centre from the drawn one, in modules
    double even = 0.0;      // the same for the even grid
};

// Largest error over the columns (u) or rows (v) of the measured centres.
void compare(const double* centres, const std::vector<double>& edges, GridError& error) {
    const int n = static_cast<int>(edges.size()) - 1;
    for (int i = 0; i < n; ++i) {
        const double drawn = 0.5 * (edges[i] + edges[i + 1]);
        error.measured = std::max(error.measured, std::fabs(centres[i] * n - drawn));
        error.even = std::max(error.even, std::fabs(i + 0.5 - drawn));
    }
}

// Renders the symbol, takes the first located candidate and measures its grid.
bool measure(double columnDrift, double rowDrift, GridError& columns, GridError& rows) {
    testing::ModuleMatrix matrix;
    if (!testing::zintEncode("Timing grid 0123456789 0123456789", {"--vers=8"}, matrix)) return false;
    testing::RenderOptions options;
    options.moduleSize = 6;
    options.quietZone = 3;
    options.columnDrift = columnDrift;
    options.rowDrift = rowDrift;
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    testing::OwnedImage image(symbol.image);
    if (!image) return false;
    ScanContext context = scanContextInit(*image);
    const SymbolRegion region = findNextRegion(context, nullptr);
    scanContextClear(context);
    if (region.status != regionFound || region.symbolCols != matrix.cols) return false;
    ModuleCentres centres;
    if (measureTimingGrid(*image, region, centres) != 1) return false;
    compare(centres.u, symbol.columnEdges, columns);
    compare(centres.v, symbol.rowEdges, rows);
    return true;
}

TEST(TimingGrid, CentresFollowDriftingColumnsAndRows) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    GridError columns, rows;
    ASSERT_TRUE(measure(0.6, 0.4, columns, rows));
    EXPECT_GT(columns.even, 0.5);
    EXPECT_GT(rows.even, 0.3);
    EXPECT_LT(columns.measured, 0.15);
    EXPECT_LT(rows.measured, 0.15);
}

TEST(TimingGrid, EvenPitchGivesTheEvenGrid) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    GridError columns, rows;
    ASSERT_TRUE(measure(0.0, 0.0, columns, rows));
    EXPECT_EQ(columns.even, 0.0);
    // What is left is the located outline's own error, up to a pixel.
    EXPECT_LT(columns.measured, 0.15);
    EXPECT_LT(rows.measured, 0.15);
}

TEST(TimingGrid, RegionWithoutSizeIsRefused) {
    SymbolRegion region{};
    region.sizeIdx = -1;
    ModuleCentres centres;
    PixelImage* image = createPixelImage(4, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(measureTimingGrid(*image, region, centres), 0);
    EXPECT_EQ(decodeRegionOnTimingGrid(*image, region, -1), nullptr);
    destroyPixelImage(image);
}

}  // namespace
}  // namespace ecc200
