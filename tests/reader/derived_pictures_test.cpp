// The derived pictures: each point maps back to the source point whose
// colour it shows, each derivation skips the pictures it cannot help, and
// none makes the search read a symbol where there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ecc200.h"
#include "image/color_sampling.h"
#include "reader/strategy_pictures.h"
#include "support/owned_image.h"
#include "support/strategy_search.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::OwnedImage;

// Pictures that sit tight on their symbol, so that every derivation applies.
OwnedImage tightSymbol(double moduleSize, bool inverted = false) {
    testing::ModuleMatrix matrix;
    if (!testing::zintEncode("Mapping back", {}, matrix)) return nullptr;
    testing::RenderOptions options;
    options.moduleSize = moduleSize;
    options.quietZone = 0.3;
    options.invert = inverted;
    return OwnedImage(testing::renderSymbol(matrix, options).image);
}

OwnedImage filled(int width, int height, uint8_t value) {
    OwnedImage image(createPixelImage(width, height));
    if (image) std::memset(image->pixels, value, 3 * static_cast<size_t>(width) * height);
    return image;
}

struct MappingCase {
    const char* name;
    bool (*derive)(const PixelImage&, DerivedPicture&);
    bool inverted;     // the derived picture shows the inverse colours
    double tolerance;  // grey levels: rounding of the derivation's arithmetic
};

// A derived pixel shows the source's colour at the point it maps back to
// (bilinear between source pixels). A mapping off by half a pixel would put
// the symbol's edges, with steps of 255, far out of the tolerance.
TEST(DerivedPictures, EveryPixelShowsTheSourceAtItsMappedPoint) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const MappingCase cases[] = {
        {"margin", deriveWithMargin, false, 0.5},
        {"invert", deriveInverted, true, 0.5},
        {"mirror", deriveMirrored, false, 0.5},
        {"upscale", deriveUpscaled, false, 1.0},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedImage source = tightSymbol(2.5, c.inverted);
        ASSERT_TRUE(source);
        DerivedPicture derived{};
        ASSERT_TRUE(c.derive(*source, derived));
        OwnedImage image(derived.image);
        int compared = 0;
        double worst = 0.0;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const Vec2 at = derivedPointToSource(derived, *source, Vec2{double(x), double(y)});
                if (at.x < 0 || at.y < 0 || at.x > source->width - 1 || at.y > source->height - 1) continue;
                ColorVec expected;
                sampleColorBilinear(expected, *source, at.x, at.y);
                uint8_t shown[3] = {0, 0, 0};
                ASSERT_EQ(readPixel(*image, x, y, shown), 1);
                const double e[3] = {expected.x, expected.y, expected.z};
                for (int k = 0; k < 3; ++k) {
                    const double want = c.inverted ? 255.0 - e[k] : e[k];
                    worst = std::max(worst, std::fabs(shown[k] - want));
                }
                ++compared;
            }
        }
        EXPECT_GE(compared, source->width * source->height);
        EXPECT_LE(worst, c.tolerance);
    }
}

// The source's corner pixels as the derived pictures place them.
TEST(DerivedPictures, SourceCornersMapBackExactly) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct Placed {
        const char* name;
        bool (*derive)(const PixelImage&, DerivedPicture&);
        bool invertedSource;
    } const derivations[] = {{"margin", deriveWithMargin, false},  {"invert", deriveInverted, true},
                             {"mirror", deriveMirrored, false},    {"upscale", deriveUpscaled, false},
                             {"upscale nearest", deriveUpscaledNearest, false}, {"smooth", deriveSmoothed, false}};
    for (const Placed& d : derivations) {
        SCOPED_TRACE(d.name);
        OwnedImage source = tightSymbol(3, d.invertedSource);
        ASSERT_TRUE(source);
        const double w = source->width - 1, h = source->height - 1;
        DerivedPicture derived{};
        ASSERT_TRUE(d.derive(*source, derived));
        OwnedImage image(derived.image);
        // Where the source's bottom-left and top-right pixel centres lie in
        // the derived picture, from its size and margin.
        const double margin = (image->width - (derived.scale * source->width)) / 2;
        const double inner = derived.scale == 1.0 ? 0.0 : 0.5;  // centre of the first of two pixels
        const Vec2 first{margin + inner, (image->height - derived.scale * source->height) / 2 + inner};
        const Vec2 last{first.x + derived.scale * w, first.y + derived.scale * h};
        const Vec2 a = derivedPointToSource(derived, *source, first);
        const Vec2 b = derivedPointToSource(derived, *source, last);
        const Vec2 wantA{derived.mirrored ? w : 0.0, 0.0};
        const Vec2 wantB{derived.mirrored ? 0.0 : w, h};
        EXPECT_NEAR(a.x, wantA.x, 0.5 / derived.scale);
        EXPECT_NEAR(a.y, wantA.y, 0.5 / derived.scale);
        EXPECT_NEAR(b.x, wantB.x, 0.5 / derived.scale);
        EXPECT_NEAR(b.y, wantB.y, 0.5 / derived.scale);
    }
}

TEST(DerivedPictures, EachDerivationSkipsWhatItCannotHelp) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    // A symbol with a wide light margin: nothing dark near the edge, full contrast.
    testing::ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("Comfortable", {}, matrix));
    testing::RenderOptions options;
    options.moduleSize = 4;
    options.quietZone = 4;
    OwnedImage roomy(testing::renderSymbol(matrix, options).image);
    ASSERT_TRUE(roomy);
    DerivedPicture derived{};
    EXPECT_FALSE(deriveWithMargin(*roomy, derived));
    EXPECT_FALSE(deriveInverted(*roomy, derived));
    EXPECT_FALSE(deriveContrastStretched(*roomy, derived));
    EXPECT_EQ(derived.image, nullptr);
    // The same symbol in a narrow grey band is stretched.
    options.foreground = {110, 110, 110};
    options.background = {150, 150, 150};
    OwnedImage grey(testing::renderSymbol(matrix, options).image);
    ASSERT_TRUE(deriveContrastStretched(*grey, derived));
    destroyPixelImage(derived.image);
    // A flat picture holds nothing to stretch.
    OwnedImage flat = filled(64, 48, 128);
    EXPECT_FALSE(deriveContrastStretched(*flat, derived));
    // Upscaling stops above its limit of one megapixel.
    OwnedImage large = filled(1001, 1000, 255);
    EXPECT_FALSE(deriveUpscaled(*large, derived));
    OwnedImage limit = filled(1000, 1000, 255);
    ASSERT_TRUE(deriveUpscaled(*limit, derived));
    EXPECT_EQ(derived.image->width, 2 * (1000 + 16));
    destroyPixelImage(derived.image);
}

// Each pixel of a reduced copy is the rounded mean of its square of source
// pixels, channel by channel, the squares laid from the top left; the
// columns and rows that fill no square are left out.
TEST(DerivedPictures, AReducedPixelIsTheMeanOfItsSquare) {
    std::mt19937 gen(5);
    for (int factor : {2, 3, 4}) {
        const int width = 16 * factor + factor - 1, height = 17 * factor + 1;
        OwnedImage source = filled(width, height, 0);
        for (size_t i = 0; i < 3u * width * height; ++i) source->pixels[i] = static_cast<uint8_t>(gen() % 256);
        DerivedPicture reduced{};
        ASSERT_TRUE(deriveReduced(*source, factor, reduced)) << factor;
        OwnedImage owner(reduced.image);
        ASSERT_EQ(reduced.image->width, width / factor);
        ASSERT_EQ(reduced.image->height, height / factor);
        int wrong = 0;
        for (int y = 0; y < reduced.image->height; ++y)
            for (int x = 0; x < reduced.image->width; ++x)
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int j = 0; j < factor; ++j)
                        for (int i = 0; i < factor; ++i)
                            sum += source->pixels[3 * ((y * factor + j) * width + x * factor + i) + k];
                    const int mean = static_cast<int>(std::lround(static_cast<double>(sum) / (factor * factor)));
                    wrong += reduced.image->pixels[3 * (y * reduced.image->width + x) + k] != mean;
                }
        EXPECT_EQ(wrong, 0) << "factor " << factor;
    }
    // A side shorter than the smallest reduced side is refused.
    OwnedImage narrow = filled(2 * kMinReducedSide - 1, 100, 128);
    DerivedPicture none{};
    EXPECT_FALSE(deriveReduced(*narrow, 2, none));
    EXPECT_EQ(none.image, nullptr);
}

// Grey ground with an even spread of plus or minus spread levels on every
// pixel, and a gradient of rise levels from left to right.
OwnedImage noisyGround(int width, int height, int grey, int rise, int spread, uint32_t seed) {
    OwnedImage image = filled(width, height, 0);
    std::mt19937 gen(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(gen() % static_cast<uint32_t>(2 * spread + 1)) - spread;
            const int v = std::clamp(grey + rise * x / width + noise, 0, 255);
            std::memset(image->pixels + 3 * (static_cast<size_t>(y) * width + x), v, 3);
        }
    return image;
}

// The balanced and fast efforts search the stretched picture only where a
// place holds steps that stand out from the noise: a symbol of low contrast,
// even a small one on a large noisy ground, has them; a noisy blank sheet,
// whose grey levels span a band as narrow as the symbol's, and a gradient
// have none, nor does a picture that the stretch leaves alone, nor one of
// 64 grey levels or more, whose steps the first search saw as edges.
TEST(DerivedPictures, TheStretchIsWorthSearchingWhereStepsStandOutOfTheNoise) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    testing::ModuleMatrix matrix;
    ASSERT_TRUE(testing::zintEncode("Faint", {}, matrix));
    struct Case {
        const char* name;
        int foreground;  // -1: no symbol
        int ground;
        int rise;
        int spread;  // noise added to the ground (rendered symbol: sigma)
        bool worth;
    };
    const Case cases[] = {
        {"faint symbol", 124, 150, 0, 0, true},
        {"faint symbol with noise", 124, 150, 0, 3, true},
        {"symbol of 50 levels", 110, 160, 0, 0, true},
        {"symbol of 70 levels", 90, 160, 0, 0, false},
        {"full contrast symbol", 0, 255, 0, 0, false},
        {"noisy blank sheet", -1, 230, 0, 5, false},
        {"gradient", -1, 90, 70, 2, false},
        {"flat", -1, 128, 0, 0, false},
    };
    for (const Case& c : cases) {
        OwnedImage picture;
        if (c.foreground >= 0) {
            testing::RenderOptions options;
            options.moduleSize = 4;
            options.pictureWidth = 640;
            options.pictureHeight = 480;
            options.foreground = {static_cast<uint8_t>(c.foreground), static_cast<uint8_t>(c.foreground),
                                  static_cast<uint8_t>(c.foreground)};
            options.background = {static_cast<uint8_t>(c.ground), static_cast<uint8_t>(c.ground),
                                  static_cast<uint8_t>(c.ground)};
            options.noiseSigma = c.spread;
            picture = OwnedImage(testing::renderSymbol(matrix, options).image);
        } else {
            picture = noisyGround(640, 480, c.ground, c.rise, c.spread, 11);
        }
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(holdsStretchableSteps(*picture), c.worth) << c.name;
    }
}

// Pictures without a symbol: blank, noise, random dark blocks and stripes
// with the finder's straight edges. No strategy may make a message of them.
TEST(DerivedPictures, NoStrategyReadsAPictureWithoutSymbol) {
    std::vector<OwnedImage> pictures;
    pictures.push_back(filled(120, 90, 255));
    std::mt19937 gen(7);
    OwnedImage noise = filled(120, 90, 0);
    for (size_t i = 0; i < 3u * 120 * 90; ++i) noise->pixels[i] = static_cast<uint8_t>(gen() % 256);
    pictures.push_back(std::move(noise));
    for (int kind = 0; kind < 3; ++kind) {
        OwnedImage blocks = filled(120, 90, 250);
        for (int n = 0; n < 60; ++n) {
            const int x0 = gen() % 110, y0 = gen() % 80;
            const int size = kind == 2 ? 2 + gen() % 3 : 3 + gen() % 12;
            for (int y = y0; y < std::min(90, y0 + (kind == 1 ? 2 : size)); ++y)
                for (int x = x0; x < std::min(120, x0 + size); ++x)
                    std::memset(blocks->pixels + 3 * (static_cast<size_t>(y) * 120 + x), 20, 3);
        }
        pictures.push_back(std::move(blocks));
    }
    int count = 0;
    const Strategy* list = strategyList(count);
    for (size_t p = 0; p < pictures.size(); ++p) {
        EXPECT_FALSE(testing::exactSearch(*pictures[p]).decoded) << "picture " << p;
        for (int i = 0; i < count; ++i) {
            const testing::SearchOutcome outcome = testing::strategySearch(*pictures[p], list[i]);
            EXPECT_FALSE(outcome.decoded) << list[i].name << " read picture " << p << ": " << outcome.bytes;
        }
    }
}

TEST(DerivedPictures, TheListNamesEachStrategyOnce) {
    int count = 0;
    const Strategy* list = strategyList(count);
    ASSERT_EQ(count, 10);
    uint32_t seen = 0;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(seen & list[i].id, 0u) << list[i].name;
        EXPECT_NE(list[i].id & ECC200_STRATEGY_ALL, 0u) << list[i].name;
        seen |= list[i].id;
        // Only the strategies that search the source as it is change the tuning.
        if (list[i].derive != nullptr) {
            EXPECT_EQ(list[i].tuning.moduleSampling, 0) << list[i].name;
            EXPECT_EQ(list[i].tuning.squareDevnCos, std::cos(0.6981317007977318)) << list[i].name;
        }
        // Work on rough outlines replaces the derived picture and the seed search.
        if (list[i].roughOutlines != nullptr) {
            EXPECT_EQ(list[i].derive, nullptr) << list[i].name;
            EXPECT_FALSE(list[i].duringExactPass) << list[i].name;
        }
    }
    EXPECT_EQ(seen, 0x3FFu);
}

}  // namespace
}  // namespace ecc200
