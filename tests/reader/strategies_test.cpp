// Each strategy reads a rendered symbol that the exact search misses, and
// reports where it lies in the source picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ecc200.h"
#include "locate/scan_context.h"
#include "search/region_search.h"
#include "support/encoded_symbol.h"
#include "support/owned_image.h"
#include "support/strategy_search.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;
using testing::OwnedImage;
using testing::RenderOptions;

// Runs one search strategy per table row on a rendered symbol chosen so that the exact search
// fails, and checks the decoded text and the corners. A row holds the data, the zint size, a setup
// function that makes the drawing hard to read and a corner tolerance. The parameterised test
// renders it, requires the exact search to miss, then runs the strategy and compares corners. A
// separate test decodes one found region twice, with and without the timing grid, and requires
// equal messages.
struct StrategyCase {
    const char* name;
    uint32_t strategy;
    const char* data;
    const char* version;  // zint --vers, "" for the smallest size
    void (*setup)(RenderOptions& options);
    double cornerTolerance = 1.5;  // pixels between a located and a drawn corner
};

const StrategyCase kCases[] = {
    {"margin of 1.5 pixels", ECC200_STRATEGY_MARGIN, "Quiet zone too narrow", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 0.25; }},
    {"noise sigma 30 on grey", ECC200_STRATEGY_SMOOTH, "Noise 123", "3",
     [](RenderOptions& o) { o.moduleSize = 4; o.quietZone = 4; o.noiseSigma = 30; o.seed = 1;
                            // The two greys lie 185 - 70 = 115 levels apart, so noise of sigma 30
                            // is about a quarter of the contrast.
                            o.foreground = {70, 70, 70}; o.background = {185, 185, 185}; }},
    {"grey on grey", ECC200_STRATEGY_CONTRAST, "Low contrast", "",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.foreground = {120, 120, 120};
                            o.background = {140, 140, 140}; o.blurSigma = 0.6; }},
    {"one-pixel modules", ECC200_STRATEGY_UPSCALE, "Tiny modules", "",
     [](RenderOptions& o) { o.moduleSize = 1; o.quietZone = 4; }},
    {"mirrored", ECC200_STRATEGY_MIRROR, "Seen from behind", "",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.mirrored = true; }},
    {"inverted, dark margin of 1.8 pixels", ECC200_STRATEGY_INVERT, "Light on dark", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 0.3; o.invert = true; }},
    {"column drift 0.6 module", ECC200_STRATEGY_TIMING_GRID, "Thermal printer drift 0123456789", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 4; o.columnDrift = 0.6; o.rowDrift = 0.3; }},
    // The finder corner opened to 135 degrees: the solid column leans left.
    {"finder corner of 135 degrees", ECC200_STRATEGY_WIDE_ANGLE, "Sheared", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 5;
                            // Both top corners shift left by the same 16 * 6 = 96 pixels while the
                            // bottom ones stay, so the outline remains a parallelogram and the
                            // solid row does not move.
                            o.cornerOffsets[testing::kTopRight] = {-16 * 6, 0};
                            o.cornerOffsets[testing::kTopLeft] = {-16 * 6, 0}; },
     // The far end of the solid row is located less well in a sheared symbol.
     4.0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StrategyCase; without it a case would be printed as raw bytes.
void PrintTo(const StrategyCase& c, std::ostream* out) { *out << c.name; }

class StrategyReads : public ::testing::TestWithParam<StrategyCase> {};

TEST_P(StrategyReads, WhatTheExactSearchMisses) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const StrategyCase& c = GetParam();
    RenderOptions options;
    testing::RenderedSymbol symbol;
    ASSERT_TRUE(testing::renderEncoded(c.data, c.version, c.setup, options, symbol));
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);

    // A symbol the exact search can read would prove nothing about the strategy, so the miss is
    // part of the test. The check is not fatal, and the strategy still runs after it fails.
    const testing::SearchOutcome exact = testing::exactSearch(*image);
    EXPECT_FALSE(exact.decoded) << "the exact search reads it: " << exact.bytes;

    const Strategy* strategy = testing::strategyById(c.strategy);
    ASSERT_NE(strategy, nullptr);
    const testing::SearchOutcome read = testing::strategySearch(*image, *strategy);
    ASSERT_TRUE(read.applied);
    ASSERT_TRUE(read.decoded);
    EXPECT_EQ(read.bytes, c.data);

    // The located corners, mapped back, lie on the drawn ones; in the mirror
    // image the finder corner is the drawn bottom-right one.
    const bool mirrored = options.mirrored;
    // Indices start at the finder corner and follow the solid row round the symbol. Mirroring
    // swaps left and right, so index 2 is compared with the drawn top-left corner instead of the
    // top-right.
    const int drawn[4] = {mirrored ? testing::kBottomRight : testing::kBottomLeft,
                          mirrored ? testing::kBottomLeft : testing::kBottomRight,
                          mirrored ? testing::kTopLeft : testing::kTopRight,
                          mirrored ? testing::kTopRight : testing::kTopLeft};
    for (int i = 0; i < 4; ++i) {
        const Vec2 expected = symbol.corners[drawn[i]];
        const Vec2 found = read.sourceCorners[i];
        EXPECT_LE(std::hypot(found.x - expected.x, found.y - expected.y), c.cornerTolerance)
            << "corner " << i << " found at (" << found.x << ", " << found.y << "), drawn at (" << expected.x
            << ", " << expected.y << ")";
    }
}

// With the timing grid the decoder still reads what the even grid reads, with
// the same message: the measured centres are only tried where it fails.
TEST(DecodeWithTuning, TimingGridKeepsWhatTheEvenGridReads) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    for (const char* version : {"3", "8", "20"}) {
        SCOPED_TRACE(version);
        ModuleMatrix matrix;
        ASSERT_TRUE(testing::zintEncode("Even pitch", {std::string("--vers=") + version}, matrix));
        RenderOptions options;
        options.moduleSize = 4;
        OwnedImage image(testing::renderSymbol(matrix, options).image);
        ASSERT_TRUE(image);
        ScanContext context = scanContextInit(*image);
        const SymbolRegion region = findNextRegion(context, nullptr);
        // Copied out before the context is cleared. The region's status is asserted only after the
        // clearing, so a failed assertion cannot skip it.
        const double squareCos = context.squareDevnCos;
        scanContextClear(context);
        ASSERT_EQ(region.status, regionFound);
        // Both calls get the same region and the same squareCos; only the second tuning value
        // differs, so a difference in output comes from the timing grid.
        DecodedMessage* even = decodeWithTuning(*image, region, StrategyTuning{squareCos, 0});
        DecodedMessage* timing = decodeWithTuning(*image, region, StrategyTuning{squareCos, 1});
        ASSERT_NE(even, nullptr);
        ASSERT_NE(timing, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(timing->output), timing->outputIdx),
                  std::string(reinterpret_cast<char*>(even->output), even->outputIdx));
        destroyMessage(even);
        destroyMessage(timing);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrategyReads, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StrategyCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique: "margin of 1.5 pixels" becomes
                             // margin_of_1_5_pixels, and two case names that differ only in
                             // punctuation would collide.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace ecc200
