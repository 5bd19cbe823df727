// The effort levels through ecc200_read_image: each reads the rendered cases
// of the strategies it uses, several symbols, and the same symbols at any
// thread count; a picture full of straight edges ends when its places are
// spent, not at the time limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

constexpr int kFast = ECC200_EFFORT_FAST;
constexpr int kBalanced = ECC200_EFFORT_BALANCED;
constexpr int kThorough = ECC200_EFFORT_THOROUGH;

ecc200_options optionsAt(int effort, int maxSymbols, int threads = 0) {
    ecc200_options options = optionsWith(maxSymbols);
    options.effort = effort;
    options.threads = threads;
    return options;
}

struct EffortCase {
    const char* name;
    void (*setup)(RenderOptions& options);
    std::vector<int> efforts;  // the efforts that read it
    const char* text = "Effort 42";
};

// What each effort is made to read: the sparse search and its candidates
// read clean and damaged symbols at every effort, the symbols cut tight by
// the picture's edge and those of low contrast too; mirrored symbols and
// modules of a pixel or two need the strategies that the fast effort leaves
// out (beyond the smallest pictures, which every effort searches whole, in a
// crop upscaled).
const EffortCase kCases[] = {
    {"clean", [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; }, {kFast, kBalanced, kThorough}},
    {"turned 33 degrees, blurred",
     [](RenderOptions& o) { o.moduleSize = 4; o.quietZone = 4; o.rotationDegrees = 33; o.blurSigma = 1.0; },
     {kFast, kBalanced, kThorough}},
    {"narrow quiet zone", [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 0.25; },
     {kFast, kBalanced, kThorough}},
    {"low contrast",
     [](RenderOptions& o) {
         o.moduleSize = 5; o.quietZone = 4; o.foreground = {120, 120, 120}; o.background = {136, 136, 136};
     },
     {kFast, kBalanced, kThorough}},
    {"low contrast, blurred",
     [](RenderOptions& o) {
         o.moduleSize = 4; o.quietZone = 4; o.blurSigma = 1.2; o.foreground = {110, 110, 110};
         o.background = {160, 160, 160};
     },
     {kFast, kBalanced, kThorough}},
    // Wide enough a band that the stretch is not searched: the first
    // search reads it.
    {"70 grey levels, blurred",
     [](RenderOptions& o) {
         o.moduleSize = 4; o.quietZone = 4; o.blurSigma = 1.5; o.foreground = {90, 90, 90};
         o.background = {160, 160, 160};
     },
     {kFast, kBalanced, kThorough}},
    // Pictures over 96 pixels wide, which the efforts search sparsely: the
    // border strips' searches read them.
    {"one-pixel quiet zone", [](RenderOptions& o) { o.moduleSize = 8; o.quietZone = 1.0 / 8; },
     {kFast, kBalanced, kThorough}},
    {"inverted, one-pixel quiet zone",
     [](RenderOptions& o) { o.moduleSize = 8; o.quietZone = 1.0 / 8; o.invert = true; }, {kBalanced, kThorough}},
    {"two flipped modules in the top timing row",
     [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.flippedModules = {{0, 3}, {0, 8}}; },
     {kFast, kBalanced, kThorough}, "Damaged 42"},
    {"column drift 0.6 module",
     [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 4; o.columnDrift = 0.6; o.rowDrift = 0.3; },
     {kFast, kBalanced, kThorough}, "Thermal printer drift 0123456789"},
    // Noise that the first search sees through only after smoothing (the
    // fast effort, which does not smooth, misses it); the symbol fills the
    // picture, whose first search followed parts of it only, so the
    // smoothed picture is searched whole rather than in crops.
    {"strong noise", [](RenderOptions& o) { o.moduleSize = 6; o.quietZone = 3; o.noiseSigma = 45; },
     {kBalanced, kThorough}},
    {"mirrored", [](RenderOptions& o) { o.moduleSize = 5; o.quietZone = 4; o.mirrored = true; },
     {kBalanced, kThorough}},
    {"1.4 px modules at 33 degrees",
     [](RenderOptions& o) { o.moduleSize = 1.4; o.quietZone = 4; o.rotationDegrees = 33; }, {kBalanced, kThorough}},
    {"one-pixel modules", [](RenderOptions& o) { o.moduleSize = 1; o.quietZone = 4; }, {kBalanced, kThorough}},
    // Small pictures, read thoroughly at every effort.
    {"1.5 px modules, a small picture", [](RenderOptions& o) { o.moduleSize = 1.5; o.quietZone = 3; },
     {kFast, kBalanced, kThorough}},
    {"1.25 px modules at 20 degrees, a small picture",
     [](RenderOptions& o) { o.moduleSize = 1.25; o.quietZone = 3; o.rotationDegrees = 20; },
     {kFast, kBalanced, kThorough}},
    {"one-pixel modules on a wide ground",
     [](RenderOptions& o) { o.moduleSize = 1; o.pictureWidth = 200; o.pictureHeight = 160; }, {kBalanced, kThorough}},
};

TEST(EffortLevels, EachReadsTheCasesOfTheStrategiesItUses) {
    READER_REQUIRE_ZINT();
    for (const EffortCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RenderOptions render;
        c.setup(render);
        const PixelView view = renderedView(encoded(c.text), render);
        for (int effort : c.efforts) {
            SCOPED_TRACE("effort " + std::to_string(effort));
            ecc200_options options = optionsAt(effort, 1);
            EXPECT_EQ(readViewData(view.image, &options), std::vector<std::string>{c.text});
        }
    }
}

TEST(EffortLevels, TheSparseSearchNamesItselfAndTheExhaustiveOneStaysExact) {
    READER_REQUIRE_ZINT();
    RenderOptions render;
    render.moduleSize = 5;
    render.quietZone = 4;
    const PixelView view = renderedView(encoded("named"), render);
    for (int effort : {kFast, kBalanced, kThorough}) {
        ecc200_options options = optionsAt(effort, 1);
        ecc200_result* raw = nullptr;
        ASSERT_EQ(ecc200_read_image(&view.image, &options, &raw), ECC200_STATUS_DECODED);
        OwnedResult result(raw);
        ASSERT_EQ(result->symbol_count, 1);
        EXPECT_STREQ(ecc200_strategy_name(result->symbols[0].strategy), effort == kThorough ? "exact" : "sparse");
    }
}

// Pictures of at most 96 x 96 pixels are read thoroughly at every effort;
// at fast and balanced the pattern fit, then upscaling, come first, before
// the near misses are measured again and before the other strategies, so
// the pattern fit reads these where thorough, in the list's order, reads
// them with a strategy it tries earlier.
TEST(EffortLevels, SmallPicturesTryTheStrategiesForSmallModulesFirst) {
    READER_REQUIRE_ZINT();
    struct SmallCase {
        double moduleSize;
        double rotationDegrees;
        const char* thorough;  // the strategy that reads it at thorough
    };
    const SmallCase cases[] = {{1.0, 0, "upscale"}, {1.25, 12, "upscale"}, {1.5, 33, "damaged"}};
    for (const SmallCase& c : cases) {
        SCOPED_TRACE("modules of " + std::to_string(c.moduleSize) + " px at " + std::to_string(c.rotationDegrees));
        RenderOptions render;
        render.moduleSize = c.moduleSize;
        render.quietZone = 3;
        render.rotationDegrees = c.rotationDegrees;
        const PixelView view = renderedView(encoded("Effort 42"), render);
        ASSERT_LE(view.image.width * view.image.height, 96 * 96);
        for (int effort : {kFast, kBalanced, kThorough}) {
            SCOPED_TRACE("effort " + std::to_string(effort));
            ecc200_options options = optionsAt(effort, 1);
            ecc200_result* raw = nullptr;
            ASSERT_EQ(ecc200_read_image(&view.image, &options, &raw), ECC200_STATUS_DECODED);
            OwnedResult result(raw);
            ASSERT_EQ(result->symbol_count, 1);
            EXPECT_EQ(std::string(result->symbols[0].data, result->symbols[0].data + result->symbols[0].length),
                      "Effort 42");
            EXPECT_STREQ(ecc200_strategy_name(result->symbols[0].strategy),
                         effort == kThorough ? c.thorough : "pattern-fit");
        }
    }
}

// Symbols amid clutter, spread over the picture's bands.
testing::RenderedPicture scatteredSymbols(std::vector<ModuleMatrix>& matrices, int width, int height,
                                          double moduleSize, int across, int down) {
    std::vector<testing::SymbolInPicture> symbols;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            matrices.push_back(encoded("S" + std::to_string(j * across + i), {"--square"}));
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            testing::SymbolInPicture s{&matrices[static_cast<size_t>(j * across + i)], {}};
            s.options.moduleSize = moduleSize;
            s.options.hasCenter = true;
            s.options.center = Vec2{(i + 0.5) * width / across, (j + 0.5) * height / down};
            s.options.rotationDegrees = 7.0 * (i + 2 * j);
            symbols.push_back(s);
        }
    RenderOptions picture;
    picture.pictureWidth = width;
    picture.pictureHeight = height;
    return testing::renderSymbols(symbols, picture);
}

TEST(EffortLevels, EveryLevelFindsSeveralSymbols) {
    READER_REQUIRE_ZINT();
    std::vector<ModuleMatrix> matrices;
    OwnedImage image(scatteredSymbols(matrices, 720, 540, 4.0, 4, 3).image);
    ASSERT_TRUE(image);
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    std::vector<std::string> all;
    for (size_t k = 0; k < matrices.size(); ++k) all.push_back("S" + std::to_string(k));
    std::sort(all.begin(), all.end());
    for (int effort : {kFast, kBalanced, kThorough}) {
        SCOPED_TRACE("effort " + std::to_string(effort));
        ecc200_options options = optionsAt(effort, 0);
        std::vector<std::string> read = readViewData(view.image, &options);
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, all);
        // A few: the upper ones first.
        options = optionsAt(effort, 2);
        EXPECT_EQ(readViewData(view.image, &options).size(), 2u);
    }
}

// Every field a caller sees, the corners to the last bit.
std::string resultText(const ecc200_result* result) {
    std::string text = std::to_string(result->status) + ";";
    for (int k = 0; k < result->symbol_count; ++k) {
        const ecc200_symbol& s = result->symbols[k];
        text += dataOf(s) + "/" + std::to_string(s.strategy) + "/" + std::to_string(s.mirrored) + "/" +
                std::to_string(s.errors_corrected);
        for (const ecc200_point& p : s.corners) {
            char bits[2 * sizeof(double)];
            std::memcpy(bits, &p.x, sizeof(double));
            std::memcpy(bits + sizeof(double), &p.y, sizeof(double));
            text.append(bits, sizeof bits);
        }
        text += ";";
    }
    return text;
}

TEST(EffortLevels, AnyThreadCountGivesTheSameSymbols) {
    READER_REQUIRE_ZINT();
    std::vector<ModuleMatrix> matrices;
    OwnedImage image(scatteredSymbols(matrices, 640, 1000, 3.0, 2, 5).image);
    ASSERT_TRUE(image);
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    for (int effort : {kFast, kBalanced}) {
        for (int maxSymbols : {0, 1, 3}) {
            SCOPED_TRACE("effort " + std::to_string(effort) + ", max " + std::to_string(maxSymbols));
            std::string reference;
            for (int threads : {1, 2, 8}) {
                ecc200_options options = optionsAt(effort, maxSymbols, threads);
                ecc200_result* raw = nullptr;
                ecc200_read_image(&view.image, &options, &raw);
                OwnedResult result(raw);
                ASSERT_TRUE(result);
                const std::string text = resultText(result.get());
                if (threads == 1) {
                    reference = text;
                    EXPECT_EQ(result->status, ECC200_STATUS_DECODED);
                } else {
                    EXPECT_EQ(text, reference) << threads << " threads";
                }
            }
        }
    }
}

// A checkerboard and a table: straight edges everywhere, which the sparse
// search follows once each; its search ends when the places are spent.
OwnedImage straightEdges(bool checkerboard) {
    OwnedImage image(createPixelImage(480, 360));
    if (!image) return image;
    for (int32_t row = 0; row < image->height; ++row)
        for (int32_t x = 0; x < image->width; ++x) {
            const bool dark = checkerboard ? ((x / 16) + (row / 16)) % 2 == 1 : x % 40 < 2 || row % 15 < 2;
            std::memset(image->pixels + 3 * (static_cast<size_t>(row) * image->width + x), dark ? 20 : 235, 3);
        }
    return image;
}

TEST(EffortLevels, StraightEdgesEndTheSearchBeforeTheTimeLimit) {
    for (bool checkerboard : {true, false}) {
        SCOPED_TRACE(checkerboard ? "checkerboard" : "table");
        OwnedImage image = straightEdges(checkerboard);
        ASSERT_TRUE(image);
        const PixelView view = viewOf(*image, ECC200_BGR24, 0);
        for (int effort : {kFast, kBalanced}) {
            ecc200_options options = optionsAt(effort, 0, 1);
            options.time_limit_ms = 60000;
            ecc200_result* raw = nullptr;
            EXPECT_EQ(ecc200_read_image(&view.image, &options, &raw), ECC200_STATUS_NO_SYMBOL);
            ecc200_result_free(raw);
            // No time at all ends it at once, whatever the effort.
            options.time_limit_ms = 0;
            raw = nullptr;
            const int status = ecc200_read_image(&view.image, &options, &raw);
            EXPECT_TRUE(status == ECC200_STATUS_TIME_LIMIT || status == ECC200_STATUS_NO_SYMBOL) << status;
            ecc200_result_free(raw);
        }
    }
}

// A symbol on graph paper, low in the picture: the lines' long sides cost
// the bands above it more than short ones would, and the search still
// reaches it at every effort.
TEST(EffortLevels, ASymbolOnGraphPaperIsReached) {
    READER_REQUIRE_ZINT();
    RenderOptions render;
    render.moduleSize = 4;
    render.pictureWidth = 640;
    render.pictureHeight = 480;
    render.hasCenter = true;
    render.center = Vec2{470, 110};  // y upward: near the bottom
    const testing::RenderedSymbol symbol = testing::renderSymbol(encoded("Graph paper 42"), render);
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);
    // The symbol and a quiet zone of two modules stay clear of the lines.
    double left = symbol.corners[0].x, right = left, bottom = symbol.corners[0].y, top = bottom;
    for (const Vec2& c : symbol.corners) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        bottom = std::min(bottom, c.y), top = std::max(top, c.y);
    }
    const double clear = 2 * render.moduleSize;
    for (int32_t row = 0; row < image->height; ++row)
        for (int32_t x = 0; x < image->width; ++x) {
            const double y = image->height - 1 - row;
            if (x > left - clear && x < right + clear && y > bottom - clear && y < top + clear) continue;
            const bool heavy = x % 60 < 3 || row % 60 < 3;
            if (heavy || x % 12 == 0 || row % 12 == 0)
                std::memset(image->pixels + 3 * (static_cast<size_t>(row) * image->width + x), heavy ? 40 : 150, 3);
        }
    const PixelView view = viewOf(*image, ECC200_BGR24, 0);
    for (int effort : {kFast, kBalanced}) {
        SCOPED_TRACE("effort " + std::to_string(effort));
        ecc200_options options = optionsAt(effort, 1, 1);
        EXPECT_EQ(readViewData(view.image, &options), std::vector<std::string>{"Graph paper 42"});
    }
}

}  // namespace
}  // namespace ecc200::readertest
