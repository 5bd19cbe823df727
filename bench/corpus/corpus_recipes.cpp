#include "bench/corpus/corpus_recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/corpus/recipe_book.h"

namespace ecc200::bench {

namespace {

// data and ecc are codeword totals for the whole symbol. For 10 x 10 they are 3 + 5 = 8, which
// fills the 8 x 8 modules inside the border.
struct VersionInfo {
    int rows, cols, data, ecc;
};

// zint's --vers order: the 24 squares, then the 6 rectangles.
const VersionInfo kVersions[30] = {
    {10, 10, 3, 5},       {12, 12, 5, 7},       {14, 14, 8, 10},      {16, 16, 12, 12},
    {18, 18, 18, 14},     {20, 20, 22, 18},     {22, 22, 30, 20},     {24, 24, 36, 24},
    {26, 26, 44, 28},     {32, 32, 62, 36},     {36, 36, 86, 42},     {40, 40, 114, 48},
    {44, 44, 144, 56},    {48, 48, 174, 68},    {52, 52, 204, 84},    {64, 64, 280, 112},
    {72, 72, 368, 144},   {80, 80, 456, 192},   {88, 88, 576, 224},   {96, 96, 696, 272},
    {104, 104, 816, 336}, {120, 120, 1050, 408}, {132, 132, 1304, 496}, {144, 144, 1558, 620},
    {8, 18, 5, 7},        {8, 32, 10, 11},      {12, 26, 16, 14},     {12, 36, 22, 18},
    {16, 36, 32, 24},     {16, 48, 49, 28},
};

// Versions count from 1 and the array from 0. Clamping keeps the lookup inside the table: 0 reads
// as version 1 and 31 as version 30.
const VersionInfo& info(int version) { return kVersions[std::clamp(version, 1, 30) - 1]; }

using testing::RgbColor;

// Clamps first, so a level outside 0 to 255 saturates instead of wrapping in the conversion.
RgbColor grey(int level) {
    const uint8_t v = static_cast<uint8_t>(std::clamp(level, 0, 255));
    return {v, v, v};
}

// The symbol's outer size in pixels along its longer side.
double symbolSide(const PictureRecipe& r) {
    // Leaves out the quiet zone: version 10 has 32 modules, so at 4 pixels each the result is 128.
    // The version and module size must be set before this is called.
    const VersionInfo& v = info(r.content.version);
    return r.render.moduleSize * std::max(v.rows, v.cols);
}

// Puts the symbol somewhere in a picture of the given size, at least a
// margin of 4 modules from each border (or centred when it does not fit).
void placeIn(PictureRecipe& r, RandomSource& random, int width, int height) {
    r.render.pictureWidth = width;
    r.render.pictureHeight = height;
    // Three quarters of the side exceeds half a square's diagonal, about 0.71, so the symbol fits
    // at any rotation. Side 128 with module size 4 gives 96 + 16 = 112, and in a picture 640 wide
    // the centre lies between 112 and 528.
    const double half = symbolSide(r) * 0.75 + 4 * r.render.moduleSize;
    const double xLo = half, xHi = width - half, yLo = half, yHi = height - half;
    r.render.hasCenter = true;
    // Each axis is decided separately. An axis that is too short is centred and takes no random
    // draw.
    r.render.center = {xLo < xHi ? random.uniform(xLo, xHi) : width / 2.0,
                       yLo < yHi ? random.uniform(yLo, yHi) : height / 2.0};
}

void addClean(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("clean", rnd);
        // Only the first four pictures may use the largest squares, up to 144 x 144; later ones
        // stop at version 16, which is 64 x 64.
        r.content.version = pickVersion(*rnd, 1, i < 4 ? 24 : 16, 0.25);
        r.render.moduleSize = rnd->uniform(2.5, 8.0);
        // Replaces the fractional size for every fourth picture. The draw above is still taken, so
        // the value is discarded, not saved.
        if (i % 4 == 0) r.render.moduleSize = rnd->between(3, 8);  // whole pixels too
        r.render.quietZone = rnd->uniform(2.0, 5.0);
        // About a third get a picture larger than the symbol. A 10 x 10 symbol needs 2 x (7.5 + 4)
        // = 23 modules, 2.3 times its side, before placeIn can move it along an axis; below that
        // it is centred.
        if (rnd->chance(0.35)) {
            const double side = symbolSide(r);
            placeIn(r, *rnd, static_cast<int>(side * rnd->uniform(1.6, 3.0)),
                    static_cast<int>(side * rnd->uniform(1.4, 2.5)));
        }
    }
}

void addRotated(RecipeBook& book, int count) {
    const double fixed[] = {45.0, 135.0, 90.0, 180.0, 270.0, 30.0, 1.0, -1.0, 225.0, 315.0};
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("rotated", rnd);
        r.content.version = pickVersion(*rnd, 1, 14, 0.25);
        r.render.moduleSize = rnd->uniform(3.0, 7.0);
        // The first ten pictures cover chosen angles, among them the right angles, the diagonals
        // and tilts of one degree either way. The rest are random.
        r.render.rotationDegrees = i < 10 ? fixed[i] : rnd->uniform(0.0, 360.0);
        r.render.quietZone = rnd->uniform(2.0, 4.0);
    }
}

void addPerspective(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("perspective", rnd);
        r.content.version = pickVersion(*rnd, 1, 12, 0.2);
        r.render.moduleSize = rnd->uniform(4.0, 8.0);
        r.render.rotationDegrees = rnd->uniform(0.0, 360.0);
        const double side = symbolSide(r);
        // The largest corner shift, 5 to 18 percent of the side. A side of 128 gives about 6 to 23
        // pixels, and each corner moves independently in x and y.
        const double amount = side * rnd->uniform(0.05, 0.18);
        for (auto& offset : r.render.cornerOffsets)
            offset = {rnd->uniform(-amount, amount), rnd->uniform(-amount, amount)};
        r.render.quietZone = 4.0;
    }
}

void addBlur(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("blur", rnd);
        r.content.version = pickVersion(*rnd, 1, 12, 0.2);
        r.render.moduleSize = rnd->uniform(4.0, 8.0);
        // Scales with the module size, so small and large symbols are blurred to a similar degree:
        // size 5 gives 0.6 to 2.0.
        r.render.blurSigma = r.render.moduleSize * rnd->uniform(0.12, 0.4);
        r.render.rotationDegrees = rnd->chance(0.5) ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.quietZone = 3.0;
    }
}

void addNoise(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("noise", rnd);
        r.content.version = pickVersion(*rnd, 1, 12, 0.2);
        r.render.moduleSize = rnd->uniform(4.0, 8.0);
        r.render.noiseSigma = rnd->uniform(8.0, 55.0);
        // Not tied to the module size, unlike in the blur category. Half of the pictures have
        // noise alone.
        r.render.blurSigma = rnd->chance(0.5) ? rnd->uniform(0.3, 1.0) : 0.0;
        r.render.rotationDegrees = rnd->chance(0.5) ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.quietZone = 3.0;
    }
}

void addJpeg(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("jpeg", rnd);
        r.content.version = pickVersion(*rnd, 1, 14, 0.2);
        r.render.moduleSize = rnd->uniform(3.0, 7.0);
        r.render.rotationDegrees = rnd->chance(0.5) ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.quietZone = 3.0;
        // Being above zero, this makes makePicture write a JPEG and build the BMP from what it
        // decodes to.
        r.jpegQuality = rnd->between(10, 85);
        // Some pictures are coloured, as JPEG treats colour and brightness differently. In every
        // channel the background stays at least 110 above the foreground.
        if (rnd->chance(0.3)) {
            r.render.foreground = {static_cast<uint8_t>(rnd->between(0, 90)), 30, 90};
            r.render.background = {230, static_cast<uint8_t>(rnd->between(190, 255)), 200};
        }
    }
}

void addLowContrast(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("lowcontrast", rnd);
        r.content.version = pickVersion(*rnd, 1, 12, 0.2);
        r.render.moduleSize = rnd->uniform(4.0, 7.0);
        const int background = rnd->between(60, 230);
        // The step is at most 60 and the background at least 60, so the foreground never falls
        // below 0 and the drawn contrast is never cut by clamping.
        const int step = rnd->between(22, 60);
        r.render.background = grey(background);
        r.render.foreground = grey(background - step);
        r.render.noiseSigma = rnd->chance(0.4) ? rnd->uniform(1.0, 4.0) : 0.0;
        r.render.quietZone = 3.0;
        if (rnd->chance(0.3)) {
            // Both ends are drawn separately and do not exceed 1, so the ramp only darkens. It
            // shrinks the contrast as well: a step of 22 under factor 0.7 becomes about 15.
            r.rampLeft = rnd->uniform(0.7, 1.0);
            r.rampRight = rnd->uniform(0.7, 1.0);
        }
    }
}

void addInverted(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("inverted", rnd);
        r.content.version = pickVersion(*rnd, 1, 14, 0.2);
        r.render.moduleSize = rnd->uniform(3.0, 7.0);
        r.render.invert = true;
        r.render.rotationDegrees = rnd->chance(0.4) ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.quietZone = rnd->uniform(2.0, 4.0);
    }
}

void addColoured(RecipeBook& book, int count) {
    // Pairs of module colours: dark, then light.
    const RgbColor pairs[][2] = {
        {{0, 0, 160}, {255, 240, 0}},  {{180, 0, 0}, {0, 200, 0}},   {{0, 90, 0}, {255, 200, 200}},
        {{90, 0, 120}, {200, 255, 220}}, {{200, 30, 30}, {255, 255, 255}}, {{0, 0, 0}, {0, 180, 255}},
        {{255, 0, 0}, {0, 0, 255}},    {{40, 40, 40}, {255, 128, 0}}, {{0, 120, 120}, {255, 230, 180}},
        {{120, 60, 0}, {180, 220, 255}},
    };
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("coloured", rnd);
        r.content.version = pickVersion(*rnd, 1, 14, 0.2);
        r.render.moduleSize = rnd->uniform(3.0, 7.0);
        // The first ten pictures use each pair as listed and the next ten use it with the colours
        // exchanged, so 3 and 13 share a pair. The 10 must match the number of pairs.
        const auto& pair = pairs[i % 10];
        const bool swap = i >= 10;
        r.render.foreground = pair[swap ? 1 : 0];
        r.render.background = pair[swap ? 0 : 1];
        r.render.rotationDegrees = rnd->chance(0.4) ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.quietZone = 3.0;
    }
}

void addSmallModules(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("smallmodule", rnd);
        r.content.version = pickVersion(*rnd, 1, 20, 0.2);
        const double sizes[] = {1.0, 1.5, 2.0, 1.25, 1.75};
        // The first ten pictures go through the five fixed sizes twice; the rest are random.
        r.render.moduleSize = i < 10 ? sizes[i % 5] : rnd->uniform(1.0, 2.0);
        // Sampling and rotation follow cycles of 3 and 4, so they mix in all combinations: picture
        // 3 has single sampling and rotation, picture 6 single sampling only, picture 7 rotation
        // only.
        r.render.supersampling = i % 3 == 0 ? 1 : 4;
        r.render.rotationDegrees = i % 4 == 3 ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.quietZone = rnd->uniform(2.0, 6.0);
    }
}

void addQuietPixel(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("quietpixel", rnd);
        r.content.version = pickVersion(*rnd, 1, 16, 0.25);
        r.render.moduleSize = rnd->between(2, 7);
        // The quiet zone is given in modules, so the reciprocal of the module size makes it one
        // pixel: 0.25 modules at size 4. The size has to be set first.
        r.render.quietZone = 1.0 / r.render.moduleSize;  // one pixel
        r.render.supersampling = 1;
    }
}

void addLarge(RecipeBook& book, int count) {
    const int sizes[][2] = {{2000, 2000}, {1920, 1080}, {1600, 1300}, {2048, 1536}};
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("large", rnd);
        r.content.version = pickVersion(*rnd, 3, 12, 0.2);
        r.render.moduleSize = rnd->uniform(3.0, 6.0);
        r.render.rotationDegrees = rnd->chance(0.5) ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.supersampling = 2;
        // Comes after the version and module size, which placeIn needs to keep the symbol off the
        // borders.
        placeIn(r, *rnd, sizes[i % 4][0], sizes[i % 4][1]);
        r.clutterShapes = rnd->between(40, 120);
        // Odd pictures get text, which pairs it with the 1920 x 1080 and 2048 x 1536 sizes.
        r.textLines = i % 2 == 1;
    }
}

void addDamage(RecipeBook& book, int count) {
    for (int i = 0; i < count; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("damage", rnd);
        r.content.version = pickVersion(*rnd, 4, 18, 0.2);
        r.render.moduleSize = rnd->uniform(3.0, 7.0);
        // Each flipped module spoils at most one codeword; a quarter of the
        // check codewords stays within what correction can repair.
        r.render.randomFlips = std::max(1, versionEccCodewords(r.content.version) / 4);
        r.render.rotationDegrees = rnd->chance(0.4) ? rnd->uniform(0.0, 360.0) : 0.0;
        r.render.quietZone = 3.0;
    }
}

void addNoSymbol(RecipeBook& book) {
    struct Scene {
        int width, height, shapes;
        bool text;
        int background;
        double noise;
    };
    // The scenes are listed by hand and cover flat, noisy, shape-filled and text-filled pictures.
    // Their number sets the size of the category, so no count is passed in.
    const Scene scenes[] = {
        {640, 480, 0, false, 255, 0.0},   {1000, 1000, 0, false, 128, 0.0},
        {300, 300, 0, false, 0, 0.0},     {400, 300, 0, false, 200, 12.0},
        {400, 300, 30, false, 255, 0.0},  {640, 480, 60, false, 230, 0.0},
        {500, 500, 40, false, 90, 6.0},   {800, 600, 80, false, 255, 0.0},
        {320, 240, 25, false, 255, 20.0}, {400, 300, 0, true, 255, 0.0},
        {640, 480, 0, true, 245, 4.0},    {500, 350, 0, true, 220, 0.0},
        {600, 400, 20, true, 255, 0.0},   {256, 1024, 15, true, 255, 0.0},
        {1024, 128, 10, true, 255, 0.0},  {64, 48, 4, false, 255, 0.0},
        {2000, 2000, 0, false, 255, 0.0},  // the whole grid of a large picture, cheaply
    };
    for (const Scene& s : scenes) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("nosymbol", rnd);
        // Sends makePicture down the branch that paints only a background, using the size, colour
        // and noise set below. The content that add has drawn goes unused.
        r.hasSymbol = false;
        r.render.pictureWidth = s.width;
        r.render.pictureHeight = s.height;
        r.render.background = grey(s.background);
        r.render.noiseSigma = s.noise;
        r.clutterShapes = s.shapes;
        r.textLines = s.text;
    }
}

}  // namespace

int versionRows(int version) { return info(version).rows; }
int versionCols(int version) { return info(version).cols; }
int versionDataCodewords(int version) { return info(version).data; }
int versionEccCodewords(int version) { return info(version).ecc; }

const std::vector<std::string>& corpusCategories() {
    // These names must match the strings passed to book.add, because the generator selects recipes
    // by comparing them. The order is that of the calls in corpusRecipes.
    static const std::vector<std::string> categories = {
        "clean",       "rotated",  "perspective", "blur",       "noise",
        "jpeg",        "lowcontrast", "inverted", "coloured",   "smallmodule",
        "quietpixel",  "large",    "damage",      "nosymbol"};
    return categories;
}

std::vector<PictureRecipe> corpusRecipes(uint64_t seed) {
    RecipeBook book(seed);
    // The counts and the 17 scenes without a symbol add up to 295 pictures. Raising a count
    // appends to its category and leaves the existing recipes unchanged.
    addClean(book, 46);
    addRotated(book, 36);
    addPerspective(book, 20);
    addBlur(book, 20);
    addNoise(book, 20);
    addJpeg(book, 20);
    addLowContrast(book, 16);
    addInverted(book, 16);
    addColoured(book, 20);
    addSmallModules(book, 20);
    addQuietPixel(book, 16);
    addLarge(book, 8);
    addDamage(book, 20);
    addNoSymbol(book);
    return book.take();
}

}  // namespace ecc200::bench
