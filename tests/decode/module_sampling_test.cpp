#include "decode/module_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "decode/size_detection.h"
#include "decode/symbol_size.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;
using testing::OwnedImage;
using testing::RenderedSymbol;
using testing::RenderOptions;

int sizeIndexOf(int rows, int cols) {
    for (int i = 0; i < kSymbolSizeCount; ++i)
        if (symbolAttribute(attrSymbolRows, i) == rows && symbolAttribute(attrSymbolCols, i) == cols)
            return i;
    return -1;
}

// The region whose fit square is exactly the rendered symbol.
SymbolRegion regionOver(const RenderedSymbol& symbol) {
    SymbolRegion region{};
    region.status = 1;
    // The renderer's matrix acts on column vectors; the region's on row vectors.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) region.fit2raw.m[r][c] = symbol.fitToPicture[c][r];
    return region;
}

// The data modules of a symbol matrix (top row first) with the finder, timing
// and alignment lines of every data region removed: the mapping matrix.
std::vector<uint8_t> dataModules(const ModuleMatrix& matrix, int sizeIdx) {
    const int rr = symbolAttribute(attrRegionRows, sizeIdx);
    const int rk = symbolAttribute(attrRegionCols, sizeIdx);
    std::vector<uint8_t> out;
    for (int row = 0; row < matrix.rows; ++row) {
        if (row % (rr + 2) == 0 || row % (rr + 2) == rr + 1) continue;
        for (int col = 0; col < matrix.cols; ++col) {
            if (col % (rk + 2) == 0 || col % (rk + 2) == rk + 1) continue;
            out.push_back(matrix.at(row, col) ? 1 : 0);
        }
    }
    return out;
}

// A matrix with the finder, timing and alignment lines of the size and every
// data module light: in symbol rows counted from the bottom, each data region
// has a solid line below and left of it and a line above and right of it that
// is dark at even symbol indices.
ModuleMatrix framedMatrix(int sizeIdx) {
    ModuleMatrix m;
    m.rows = symbolAttribute(attrSymbolRows, sizeIdx);
    m.cols = symbolAttribute(attrSymbolCols, sizeIdx);
    m.dark.assign(static_cast<size_t>(m.rows) * m.cols, 0);
    const int rr = symbolAttribute(attrRegionRows, sizeIdx);
    const int rk = symbolAttribute(attrRegionCols, sizeIdx);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) {
            const int lr = r % (rr + 2), lc = c % (rk + 2);
            bool dark = false;
            if (lr == 0 || lc == 0) dark = true;
            else if (lr == rr + 1) dark = c % 2 == 0;
            else if (lc == rk + 1) dark = r % 2 == 0;
            m.set(m.rows - 1 - r, c, dark);
        }
    return m;
}

struct Sampled {
    bool ok = false;
    int sizeIdx = -1;
    std::vector<uint8_t> array;
};

// Detects the size over the rendered outline and samples the modules.
Sampled detectAndSample(const PixelImage& image, SymbolRegion& region) {
    Sampled s;
    if (detectSymbolSize(image, region) != 1) return s;
    s.sizeIdx = region.sizeIdx;
    const int n = symbolAttribute(attrMappingRows, s.sizeIdx) * symbolAttribute(attrMappingCols, s.sizeIdx);
    s.array.assign(static_cast<size_t>(n), 0xEE);
    DecodedMessage message{};
    message.arraySize = n;
    message.array = s.array.data();
    s.ok = sampleModules(message, image, region) == 1;
    return s;
}

// Compares a sampled array with the expected on (1) and off (0) modules.
void expectModules(const std::vector<uint8_t>& array, const std::vector<uint8_t>& expected,
                   const std::string& what) {
    ASSERT_EQ(array.size(), expected.size()) << what;
    int wrong = 0;
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] != (expected[i] ? 0x17 : 0x10)) ++wrong;
    EXPECT_EQ(wrong, 0) << what;
}

struct ZintCase {
    const char* data;
    std::vector<std::string> args;
    double moduleSize;
    double rotation;
    bool invert;
    testing::RgbColor foreground;
    testing::RgbColor background;
    bool perspective;
};

TEST(ModuleSampling, ZintSymbolsSampleToTheirDataModules) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const testing::RgbColor black{0, 0, 0}, white{255, 255, 255};
    const ZintCase cases[] = {
        {"Hello", {}, 6, 0, false, black, white, false},
        {"Hello", {}, 6, 7, false, black, white, false},
        {"123456789012", {"--vers=3"}, 5, -12, false, black, white, false},
        {"Data Matrix module sampling", {"--vers=9"}, 4, 0, false, {20, 30, 160}, {250, 240, 90}, false},
        {"Data Matrix module sampling", {"--vers=9"}, 4, 5, true, black, white, false},
        {"Perspective", {"--vers=6"}, 6, 3, false, black, white, true},
        {"Rect", {"--vers=25"}, 6, 0, false, black, white, false},
        {"Rect 8x32", {"--vers=26"}, 5, -4, false, black, white, false},
        {"A wide rectangle with two regions", {"--vers=30"}, 4, 2, false, {90, 0, 0}, {255, 230, 230}, false},
        {"Four regions of fourteen modules", {"--vers=10"}, 4, 0, false, black, white, false},
        {"Sixteen regions", {"--vers=16"}, 3, 0, false, black, white, false},
        {"The largest size", {"--vers=24"}, 3, 1, false, black, white, false},
    };
    for (const ZintCase& c : cases) {
        ModuleMatrix matrix;
        std::string error;
        ASSERT_TRUE(testing::zintEncode(c.data, c.args, matrix, &error)) << error;
        RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.rotationDegrees = c.rotation;
        options.invert = c.invert;
        options.foreground = c.foreground;
        options.background = c.background;
        if (c.perspective) {
            options.cornerOffsets[testing::kTopRight] = {-4.0, -3.0};
            options.cornerOffsets[testing::kTopLeft] = {2.0, -1.0};
        }
        RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        OwnedImage image(rendered.image);
        ASSERT_NE(image, nullptr);
        const std::string what = std::string(c.data) + " " + std::to_string(matrix.rows) + "x" +
                                 std::to_string(matrix.cols) + " rotated " + std::to_string(c.rotation);
        SymbolRegion region = regionOver(rendered);
        const Sampled s = detectAndSample(*image, region);
        ASSERT_TRUE(s.ok) << what;
        EXPECT_EQ(s.sizeIdx, sizeIndexOf(matrix.rows, matrix.cols)) << what;
        expectModules(s.array, dataModules(matrix, s.sizeIdx), what);
    }
}

// With ideal colours each pass alone finds the true modules, so a module's
// votes are the weight of every pass or none.
TEST(ModuleSampling, IdealSymbolVotesAllOrNothing) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("12", {"--vers=1"}, matrix));
    RenderOptions options;
    options.supersampling = 1;
    RenderedSymbol rendered = testing::renderSymbol(matrix, options);
    OwnedImage image(rendered.image);
    ASSERT_NE(image, nullptr);
    SymbolRegion region = regionOver(rendered);
    ASSERT_EQ(detectSymbolSize(*image, region), 1);
    ASSERT_EQ(region.sizeIdx, 0);
    const int R = 8, K = 8;
    struct Pass {
        int pass;
        int weight(int i, int j) const {
            switch (pass) {
                case passFromSolidRow: return 2 * (R - i);
                case passFromAlternatingRow: return 2 * (i + 1);
                case passFromSolidCol: return 2 * (K - j);
                default: return 2 * (j + 1);
            }
        }
    };
    int32_t total[kMaxRegionSide * kMaxRegionSide] = {};
    for (Pass p : {Pass{passFromSolidRow}, Pass{passFromAlternatingCol}, Pass{passFromAlternatingRow},
                   Pass{passFromSolidCol}}) {
        int32_t votes[kMaxRegionSide * kMaxRegionSide] = {};
        voteAlongLines(*image, region, votes, 1, 1, K, R, p.pass);
        voteAlongLines(*image, region, total, 1, 1, K, R, p.pass);
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < K; ++j) {
                const bool dark = matrix.at(matrix.rows - 1 - (1 + i), 1 + j);
                ASSERT_EQ(votes[i * kMaxRegionSide + j], dark ? p.weight(i, j) : 0)
                    << "pass " << p.pass << " at " << i << "," << j;
            }
    }
    const int maxVote = 2 * (R + K) + 4;
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < K; ++j) {
            const bool dark = matrix.at(matrix.rows - 1 - (1 + i), 1 + j);
            EXPECT_EQ(total[i * kMaxRegionSide + j], dark ? maxVote : 0) << i << "," << j;
        }
    // Nothing outside the region's rows and columns is touched.
    for (int i = 0; i < kMaxRegionSide; ++i)
        for (int j = 0; j < kMaxRegionSide; ++j)
            if (i >= R || j >= K) {
                EXPECT_EQ(total[i * kMaxRegionSide + j], 0);
            }
}

// A region that is dark throughout: the solid-border passes carry "on" across
// it, the alternating-border passes carry their starting state, so the vote of
// each module follows from the weights alone.
TEST(ModuleSampling, UniformRegionFollowsTheWeights) {
    // 8x18 (size 24) has modules whose vote is exactly half the maximum: off.
    for (int sizeIdx : {0, 9, 24, 25}) {
        ModuleMatrix matrix;
        matrix.rows = symbolAttribute(attrSymbolRows, sizeIdx);
        matrix.cols = symbolAttribute(attrSymbolCols, sizeIdx);
        matrix.dark.assign(static_cast<size_t>(matrix.rows) * matrix.cols, 1);
        RenderOptions options;
        options.moduleSize = 4;
        RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        OwnedImage image(rendered.image);
        ASSERT_NE(image, nullptr);
        SymbolRegion region = regionOver(rendered);
        region.sizeIdx = sizeIdx;
        region.colorAxis.origin = ColorVec{255, 255, 255};
        region.colorAxis.direction = ColorVec{-1 / std::sqrt(3.0), -1 / std::sqrt(3.0), -1 / std::sqrt(3.0)};
        region.onColor = 255 * std::sqrt(3.0);
        region.offColor = 0.0;
        const int R = symbolAttribute(attrRegionRows, sizeIdx);
        const int K = symbolAttribute(attrRegionCols, sizeIdx);
        const int mapRows = symbolAttribute(attrMappingRows, sizeIdx);
        const int mapCols = symbolAttribute(attrMappingCols, sizeIdx);
        std::vector<uint8_t> array(static_cast<size_t>(mapRows) * mapCols, 0xEE);
        DecodedMessage message{};
        message.arraySize = static_cast<int32_t>(array.size());
        message.array = array.data();
        ASSERT_EQ(sampleModules(message, *image, region), 1);
        // Expected, by symbol position: row and column counted from the finder corner.
        for (int mr = 0; mr < mapRows; ++mr)
            for (int mc = 0; mc < mapCols; ++mc) {
                const int v = (mapRows - 1 - mr) / R, i = (mapRows - 1 - mr) % R;
                const int h = mc / K, j = mc % K;
                const int row = 1 + v * (R + 2) + i, col = 1 + h * (K + 2) + j;
                int vote = 2 * (R - i) + 2 * (K - j);
                if (col % 2 == 0) vote += 2 * (i + 1);
                if (row % 2 == 0) vote += 2 * (j + 1);
                const bool on = 2 * vote > 2 * (R + K) + 4;
                ASSERT_EQ(array[static_cast<size_t>(mr) * mapCols + mc], on ? 0x17 : 0x10)
                    << "size " << sizeIdx << " mapping " << mr << "," << mc;
            }
        // Where only the solid-border passes call a module on, it is on near
        // the lower left corner of its region and off near the upper right.
        EXPECT_EQ(array[static_cast<size_t>(mapRows - 1) * mapCols], 0x17);
        EXPECT_EQ(array[static_cast<size_t>(mapRows - R + 1) * mapCols + (K - 2)], 0x10);
    }
}

// One dark data module in an otherwise light symbol lands where the mapping
// arithmetic puts it: region rows count upwards, mapping rows downwards.
TEST(ModuleSampling, MappingPositions) {
    struct Case {
        int sizeIdx;
        int row, col;  // symbol row from the solid row, symbol column from the solid column
        int mappingRow, mappingCol;
    };
    const Case cases[] = {
        {0, 1, 1, 7, 0},      // 10x10: region row 0, column 0
        {0, 8, 8, 0, 7},      // 10x10: the top right data module
        {9, 1, 17, 27, 14},   // 32x32: row 0, column 0 of the lower right region
        {9, 17, 1, 13, 0},    // 32x32: row 0, column 0 of the upper left region
        {25, 1, 17, 5, 14},   // 8x32: row 0, column 0 of the right region
        {25, 6, 30, 0, 27},   // 8x32: the top right data module
    };
    for (const Case& c : cases) {
        ModuleMatrix matrix = framedMatrix(c.sizeIdx);
        matrix.set(matrix.rows - 1 - c.row, c.col, true);
        RenderOptions options;
        options.moduleSize = 5;
        RenderedSymbol rendered = testing::renderSymbol(matrix, options);
        OwnedImage image(rendered.image);
        ASSERT_NE(image, nullptr);
        SymbolRegion region = regionOver(rendered);
        const Sampled s = detectAndSample(*image, region);
        ASSERT_TRUE(s.ok) << c.sizeIdx;
        ASSERT_EQ(s.sizeIdx, c.sizeIdx);
        const int mapCols = symbolAttribute(attrMappingCols, c.sizeIdx);
        for (size_t k = 0; k < s.array.size(); ++k) {
            const bool target = k == static_cast<size_t>(c.mappingRow * mapCols + c.mappingCol);
            ASSERT_EQ(s.array[k], target ? 0x17 : 0x10) << "size " << c.sizeIdx << " index " << k;
        }
    }
}

// Shading across the symbol whose steps between neighbouring module centres
// stay well within the threshold changes no module.
TEST(ModuleSampling, BrightnessRampChangesNothing) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("shaded symbol", {"--vers=5"}, matrix));
    RenderOptions options;
    options.moduleSize = 5;
    options.rotationDegrees = 10;
    options.foreground = {20, 20, 20};
    options.background = {140, 140, 140};
    RenderedSymbol rendered = testing::renderSymbol(matrix, options);
    OwnedImage image(rendered.image);
    ASSERT_NE(image, nullptr);
    // Up to 110 levels brighter towards the top right: the dark modules there
    // are lighter than the light ones at the bottom left.
    const int w = image->width, h = image->height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->pixels + static_cast<size_t>(pixelIndex(*image, x, y)) * 3;
            const int add = 110 * (x + y) / (w + h - 2);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] + add);
        }
    SymbolRegion region = regionOver(rendered);
    const Sampled s = detectAndSample(*image, region);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.sizeIdx, sizeIndexOf(matrix.rows, matrix.cols));
    expectModules(s.array, dataModules(matrix, s.sizeIdx), "ramp");
}

TEST(ModuleSampling, RejectsRegionsWithoutAValidSizeOrRoom) {
    PixelImage* image = createPixelImage(40, 40);
    ASSERT_NE(image, nullptr);
    OwnedImage owned(image);
    SymbolRegion region{};
    region.fit2raw = Mat3{{{40, 0, 0}, {0, 40, 0}, {0, 0, 1}}};
    std::vector<uint8_t> array(64, 0xEE);
    DecodedMessage message{};
    message.arraySize = 64;
    message.array = array.data();
    for (int sizeIdx : {-1, 30}) {
        region.sizeIdx = sizeIdx;
        EXPECT_EQ(sampleModules(message, *image, region), 0) << sizeIdx;
    }
    region.sizeIdx = 1;  // 12x12 needs 100 modules
    EXPECT_EQ(sampleModules(message, *image, region), 0);
    EXPECT_EQ(array, std::vector<uint8_t>(64, 0xEE));
    region.sizeIdx = 0;
    EXPECT_EQ(sampleModules(message, *image, region), 1);
    for (uint8_t m : array) EXPECT_TRUE(m == 0x10 || m == 0x17);
}

// A transform that sends module centres to infinity samples them as far
// outside the picture: the result is defined and the call completes.
TEST(ModuleSampling, CentresThatDoNotMapAreSampledDefined) {
    PixelImage* image = createPixelImage(30, 30);
    ASSERT_NE(image, nullptr);
    OwnedImage owned(image);
    SymbolRegion region{};
    // w = 1 - 4x vanishes on the centres of column 2 of a 10x10 size.
    region.fit2raw = Mat3{{{30, 0, -4}, {0, 30, 0}, {0, 0, 1}}};
    region.sizeIdx = 0;
    region.colorAxis.direction = ColorVec{1, 0, 0};
    region.onColor = 100;
    std::vector<uint8_t> array(64, 0xEE);
    DecodedMessage message{};
    message.arraySize = 64;
    message.array = array.data();
    ASSERT_EQ(sampleModules(message, *image, region), 1);
    // The picture is black, so every sample, mapped or not, projects to 0 and
    // the modules keep the starting states of the passes, as over a plain
    // transform of the same picture.
    SymbolRegion plain = region;
    plain.fit2raw = Mat3{{{30, 0, 0}, {0, 30, 0}, {0, 0, 1}}};
    std::vector<uint8_t> expected(64, 0xEE);
    message.array = expected.data();
    ASSERT_EQ(sampleModules(message, *image, plain), 1);
    EXPECT_EQ(array, expected);
}

}  // namespace
}  // namespace ecc200
