// The strategies' seed gates: each strategy, run by the reader after the
// exact pass, still reads what its ungated search over its picture reads
// where the gate might cut it (a symbol at the picture's border for the
// margin, a noisy one for smoothing, ...); and on a blank or cluttered
// picture the gated searches do not run or try few seeds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ecc200.h"
#include "locate/search_grid.h"
#include "reader/symbol_reading.h"
#include "support/clutter_picture.h"
#include "support/encoded_symbol.h"
#include "support/owned_image.h"
#include "support/strategy_search.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::OwnedImage;
using testing::RenderOptions;

struct GateCase {
    const char* name;
    uint32_t strategy;
    const char* data;
    const char* version;  // zint --vers, "" for the smallest size
    void (*setup)(RenderOptions& options);
};

// A picture of 200 x 160 pixels with the symbol's top-right corner
// `inset` pixels from the picture's top-right corner: the timing sides lie
// at the border, the solid sides inside.
void timingSidesAtTheBorder(RenderOptions& o, double side, double inset) {
    o.pictureWidth = 200;
    o.pictureHeight = 160;
    o.hasCenter = true;
    o.center = {200 - inset - side / 2 - 0.5, 160 - inset - side / 2 - 0.5};
}

// The same with the solid sides at the bottom-left corner.
void solidSidesAtTheBorder(RenderOptions& o, double side, double inset) {
    o.pictureWidth = 200;
    o.pictureHeight = 160;
    o.hasCenter = true;
    o.center = {inset + side / 2 - 0.5, inset + side / 2 - 0.5};
}

const GateCase kCases[] = {
    {"margin, cut tight all round", ECC200_STRATEGY_MARGIN, "Cut tight", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 0.25; }},
    {"margin, large modules cut tight", ECC200_STRATEGY_MARGIN, "Big", "",
     [](RenderOptions& o) { o.moduleSize = 14; o.quietZone = 0.1; }},
    {"margin, timing sides at the border", ECC200_STRATEGY_MARGIN, "Edge 4", "4",
     [](RenderOptions& o) { o.moduleSize = 5; timingSidesAtTheBorder(o, 5 * 16, 1); }},
    {"margin, solid sides at the border", ECC200_STRATEGY_MARGIN, "Edge 4", "4",
     [](RenderOptions& o) { o.moduleSize = 5; solidSidesAtTheBorder(o, 5 * 16, 1); }},
    {"smooth, noise sigma 30", ECC200_STRATEGY_SMOOTH, "Noise 123", "3",
     [](RenderOptions& o) { o.moduleSize = 4; o.quietZone = 4; o.noiseSigma = 30; o.seed = 1;
                            o.foreground = {70, 70, 70}; o.background = {185, 185, 185}; }},
    {"smooth, noise sigma 40, larger modules", ECC200_STRATEGY_SMOOTH, "Noisier", "5",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 4; o.noiseSigma = 40; o.seed = 2;
                            o.foreground = {60, 60, 60}; o.background = {190, 190, 190}; }},
    {"smooth, noise sigma 25 on low contrast", ECC200_STRATEGY_SMOOTH, "Faint and noisy", "4",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.noiseSigma = 25; o.seed = 3;
                            o.foreground = {90, 90, 90}; o.background = {170, 170, 170}; }},
    {"mirror, 10x10", ECC200_STRATEGY_MIRROR, "Back", "",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.mirrored = true; }},
    {"mirror, 24x24 of 3-pixel modules", ECC200_STRATEGY_MIRROR, "Seen from behind, a longer message", "",
     [](RenderOptions& o) { o.moduleSize = 3; o.quietZone = 4; o.mirrored = true; }},
    {"mirror, 8x18 rectangle", ECC200_STRATEGY_MIRROR, "Rect", "25",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.mirrored = true; }},
    {"mirror, turned 30 degrees", ECC200_STRATEGY_MIRROR, "Turned", "",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.mirrored = true; o.rotationDegrees = 30; }},
    {"wide angle, corner of 140 degrees", ECC200_STRATEGY_WIDE_ANGLE, "Sheared", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 5;
                            o.cornerOffsets[testing::kTopRight] = {-114, 0};
                            o.cornerOffsets[testing::kTopLeft] = {-114, 0}; }},
    {"wide angle, corner of 135 degrees", ECC200_STRATEGY_WIDE_ANGLE, "Sheared", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 5;
                            o.cornerOffsets[testing::kTopRight] = {-96, 0};
                            o.cornerOffsets[testing::kTopLeft] = {-96, 0}; }},
    {"wide angle, corner of 145 degrees", ECC200_STRATEGY_WIDE_ANGLE, "Sheared", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 5;
                            o.cornerOffsets[testing::kTopRight] = {-134, 0};
                            o.cornerOffsets[testing::kTopLeft] = {-134, 0}; }},
    {"wide angle, corner of 135 degrees turned 60", ECC200_STRATEGY_WIDE_ANGLE, "Sheared and turned", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 5; o.rotationDegrees = 60;
                            o.cornerOffsets[testing::kTopRight] = {-48, -83};
                            o.cornerOffsets[testing::kTopLeft] = {-48, -83}; }},
    {"wide angle, corner of 140 degrees turned 200", ECC200_STRATEGY_WIDE_ANGLE, "Sheared and turned", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 5; o.rotationDegrees = 200;
                            o.cornerOffsets[testing::kTopRight] = {107, 39};
                            o.cornerOffsets[testing::kTopLeft] = {107, 39}; }},
    {"invert, dark margin of 1.8 pixels", ECC200_STRATEGY_INVERT, "Light on dark", "",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 0.3; o.invert = true; }},
    {"invert, 16x16 of 4-pixel modules", ECC200_STRATEGY_INVERT, "Light on dark, longer", "",
     [](RenderOptions& o) { o.moduleSize = 4; o.quietZone = 0.3; o.invert = true; }},
    {"invert, solid sides at the border", ECC200_STRATEGY_INVERT, "Edge 4", "4",
     [](RenderOptions& o) { o.moduleSize = 5; o.invert = true; solidSidesAtTheBorder(o, 5 * 16, 1); }},
    {"upscale, 10x10 of 1-pixel modules", ECC200_STRATEGY_UPSCALE, "Tiny", "",
     [](RenderOptions& o) { o.moduleSize = 1; o.quietZone = 4; }},
    {"upscale, 26x26 of 1-pixel modules", ECC200_STRATEGY_UPSCALE, "Tiny modules, a longer message here", "",
     [](RenderOptions& o) { o.moduleSize = 1; o.quietZone = 4; }},
    {"upscale, 1-pixel modules grey on grey", ECC200_STRATEGY_UPSCALE, "Tiny and grey", "",
     [](RenderOptions& o) { o.moduleSize = 1; o.quietZone = 4; o.foreground = {60, 60, 60};
                            o.background = {200, 200, 200}; }},
    {"contrast, grey on grey", ECC200_STRATEGY_CONTRAST, "Low contrast", "",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.foreground = {120, 120, 120};
                            o.background = {140, 140, 140}; o.blurSigma = 0.6; }},
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

ReadSettings readerSettings(uint32_t strategy, int threads) {
    ReadSettings settings;
    settings.effort = ECC200_EFFORT_THOROUGH;  // the gates of the strategies after the exhaustive search
    settings.timeLimitMs = 60000;
    settings.threads = threads;
    settings.strategies = strategy;
    return settings;
}

class GatedStrategy : public ::testing::TestWithParam<GateCase> {};

TEST_P(GatedStrategy, ReadsWhatItsUngatedSearchReads) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const GateCase& c = GetParam();
    RenderOptions options;
    testing::RenderedSymbol symbol;
    ASSERT_TRUE(testing::renderEncoded(c.data, c.version, c.setup, options, symbol));
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);

    EXPECT_FALSE(testing::exactSearch(*image).decoded) << "the exact search reads it";
    const Strategy* strategy = testing::strategyById(c.strategy);
    ASSERT_NE(strategy, nullptr);
    const testing::SearchOutcome ungated = testing::strategySearch(*image, *strategy);
    ASSERT_TRUE(ungated.decoded) << "the strategy's ungated search does not read it";

    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const ReadOutcome read = readSymbols(*image, readerSettings(c.strategy, threads));
        ASSERT_EQ(read.status, ECC200_STATUS_DECODED);
        ASSERT_EQ(read.symbols.size(), 1u);
        EXPECT_EQ(read.symbols[0].strategy, c.strategy);
        EXPECT_EQ(std::string(read.symbols[0].content.data.begin(), read.symbols[0].content.data.end()),
                  ungated.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GatedStrategy, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

const StrategyRun* runOf(const ReadOutcome& outcome, uint32_t strategy) {
    for (const StrategyRun& run : outcome.strategyRuns)
        if (run.strategy == strategy) return &run;
    return nullptr;
}

// A blank picture gives the exact pass no edge: no gated strategy searches it
// (the margin does not apply: nothing dark lies at its edge).
TEST(StrategyGates, ABlankPictureIsNotSearchedAgain) {
    OwnedImage blank(createPixelImage(320, 240));
    ASSERT_TRUE(blank);
    std::memset(blank->pixels, 200, 3 * static_cast<size_t>(320) * 240);
    for (int threads : {1, 4}) {
        const ReadOutcome outcome = readSymbols(*blank, readerSettings(ECC200_STRATEGY_ALL, threads));
        EXPECT_EQ(outcome.status, ECC200_STATUS_NO_SYMBOL);
        for (const StrategyRun& run : outcome.strategyRuns)
            EXPECT_EQ(run.strategy, ECC200_STRATEGY_CONTRAST) << "strategy " << run.strategy << " ran";
    }
}

// The seeds of a strategy's grid over its picture of the source, all of
// which its search would attempt without the gate.
int64_t ungatedSeeds(const PixelImage& source, const Strategy& strategy) {
    DerivedPicture derived{};
    if (strategy.derive != nullptr && !strategy.derive(source, derived)) return 0;
    const PixelImage& picture = strategy.derive != nullptr ? *derived.image : source;
    SearchGrid grid = searchGridInit(picture, strategy.gridStepLimit);
    int64_t seeds = 0;
    for (GridPosition p = searchGridCurrent(grid); p.status != 2; p = searchGridAdvance(grid))
        if (p.status == 0) ++seeds;
    destroyPixelImage(derived.image);
    return seeds;
}

// On clutter (solid shapes turned at random, some striped) each gated
// strategy that runs attempts under a third of the seeds of its grid: those
// near texture where the exact attempts got far, or at the picture's edge.
TEST(StrategyGates, ClutterGetsFewSeeds) {
    OwnedImage clutter(testing::renderClutter(480, 360, 7));
    ASSERT_TRUE(clutter);
    const ReadOutcome outcome = readSymbols(*clutter, readerSettings(ECC200_STRATEGY_ALL, 4));
    ASSERT_EQ(outcome.status, ECC200_STATUS_NO_SYMBOL);
    int searched = 0;
    for (uint32_t id : {ECC200_STRATEGY_SMOOTH, ECC200_STRATEGY_MARGIN, ECC200_STRATEGY_MIRROR,
                        ECC200_STRATEGY_WIDE_ANGLE, ECC200_STRATEGY_INVERT, ECC200_STRATEGY_UPSCALE}) {
        const Strategy* strategy = testing::strategyById(id);
        ASSERT_NE(strategy, nullptr);
        SCOPED_TRACE(strategy->name);
        const StrategyRun* run = runOf(outcome, id);
        if (run == nullptr) continue;  // not run at all
        ++searched;
        const int64_t all = ungatedSeeds(*clutter, *strategy);
        EXPECT_GT(run->seedsTried, 0);
        EXPECT_LT(run->seedsTried * 3, all) << run->seedsTried << " of " << all;
    }
    // The clutter has places that got far: most gated searches do run.
    EXPECT_GE(searched, 4);
}

}  // namespace
}  // namespace ecc200
