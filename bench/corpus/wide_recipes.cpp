// The wide set: see wideRecipes in corpus_recipes.h.
#include <algorithm>

#include "bench/corpus/corpus_recipes.h"
#include "bench/corpus/recipe_book.h"

namespace ecc200::bench {

namespace {

struct Backdrop {
    int width, height;
    SceneKind scene;
    int variant;
    int jpegQuality;  // 0: a BMP file
};

// A picture without a symbol.
void addEmpty(RecipeBook& book, const std::string& category, const Backdrop& b) {
    RandomSource* rnd;
    PictureRecipe& r = book.add(category, rnd);
    r.hasSymbol = false;
    r.render.pictureWidth = b.width;
    r.render.pictureHeight = b.height;
    r.scene = b.scene;
    r.sceneVariant = b.variant;
    r.jpegQuality = b.jpegQuality;
}

void addWithoutSymbols(RecipeBook& book) {
    using S = SceneKind;
    const Backdrop blank[] = {{640, 480, S::blank, 0, 0},    {1024, 768, S::blank, 1, 0},
                              {1600, 1200, S::blank, 2, 0},  {800, 600, S::blank, 3, 0},
                              {2480, 3508, S::blank, 2, 0},  {4000, 3000, S::blank, 3, 85}};
    const Backdrop smooth[] = {{640, 480, S::smooth, 0, 0},    {1024, 768, S::smooth, 1, 0},
                               {1280, 960, S::smooth, 2, 80},  {1600, 1200, S::smooth, 3, 0},
                               {800, 800, S::smooth, 1, 60},   {1920, 1080, S::smooth, 2, 0},
                               {3280, 2464, S::smooth, 1, 88}};
    const Backdrop texture[] = {{640, 480, S::texture, 0, 0},   {800, 600, S::texture, 1, 0},
                                {1024, 768, S::texture, 2, 0},  {1200, 900, S::texture, 3, 0},
                                {1600, 1200, S::texture, 1, 75}, {1000, 1000, S::texture, 0, 0},
                                {4000, 3000, S::texture, 2, 90}};
    const Backdrop grid[] = {{800, 600, S::grid, 0, 0},    {1024, 768, S::grid, 1, 0},
                             {1200, 900, S::grid, 2, 0},   {1600, 1200, S::grid, 3, 0},
                             {1024, 768, S::grid, 4, 0},   {640, 640, S::grid, 0, 0},
                             {1500, 1000, S::grid, 1, 80}, {3000, 3000, S::grid, 3, 0}};
    const Backdrop text[] = {{2480, 3508, S::text, 0, 0}, {1240, 1754, S::text, 0, 0},
                             {1240, 1754, S::text, 1, 0}, {1920, 1080, S::text, 2, 0},
                             {1366, 768, S::text, 2, 85}, {800, 1100, S::text, 1, 0},
                             {600, 800, S::text, 0, 70}};
    const Backdrop codes[] = {{640, 480, S::codes, 0, 0},   {640, 480, S::codes, 1, 0},
                              {800, 600, S::codes, 2, 0},   {800, 400, S::codes, 3, 0},
                              {640, 640, S::codes, 4, 0},   {1600, 1200, S::codes, 5, 0},
                              {1200, 1200, S::codes, 6, 80}, {1240, 1754, S::codes, 7, 0}};
    for (const Backdrop& b : blank) addEmpty(book, "blank", b);
    for (const Backdrop& b : smooth) addEmpty(book, "smooth", b);
    for (const Backdrop& b : texture) addEmpty(book, "texture", b);
    for (const Backdrop& b : grid) addEmpty(book, "grid", b);
    for (const Backdrop& b : text) addEmpty(book, "text", b);
    for (const Backdrop& b : codes) addEmpty(book, "codes", b);
}

// A symbol on a label over the backdrop.
PictureRecipe& addOnBackdrop(RecipeBook& book, const std::string& category, const Backdrop& b, RandomSource*& rnd) {
    PictureRecipe& r = book.add(category, rnd);
    r.render.pictureWidth = b.width;
    r.render.pictureHeight = b.height;
    r.scene = b.scene;
    r.sceneVariant = b.variant;
    r.jpegQuality = b.jpegQuality;
    r.content.version = pickVersion(*rnd, 1, 14, 0.2);
    r.render.moduleSize = rnd->uniform(3.0, 7.0);
    r.render.rotationDegrees = rnd->chance(0.5) ? rnd->uniform(0.0, 360.0) : 0.0;
    r.render.quietZone = rnd->uniform(2.0, 4.0);
    r.render.supersampling = 2;
    const uint8_t paper = static_cast<uint8_t>(rnd->between(225, 255));
    r.render.background = {paper, paper, paper};
    return r;
}

void addOnBackdrops(RecipeBook& book) {
    using S = SceneKind;
    const Backdrop pages[] = {{1240, 1754, S::text, 0, 0}, {1240, 1754, S::text, 1, 0}, {800, 1100, S::text, 0, 0},
                              {800, 1100, S::text, 1, 75}, {2480, 3508, S::text, 0, 0}, {1920, 1080, S::text, 2, 0},
                              {1240, 1754, S::grid, 3, 0}, {1000, 1400, S::text, 0, 60}};
    const Backdrop grids[] = {{800, 600, S::grid, 0, 0},  {1024, 768, S::grid, 1, 0}, {1200, 900, S::grid, 2, 0},
                              {1024, 768, S::grid, 4, 0}, {640, 640, S::grid, 0, 0},  {1500, 1000, S::grid, 1, 80}};
    const Backdrop photos[] = {{1024, 768, S::smooth, 1, 85}, {1280, 960, S::smooth, 2, 70}, {800, 600, S::smooth, 3, 0},
                               {1024, 768, S::texture, 1, 0}, {1200, 900, S::texture, 2, 80}, {800, 600, S::texture, 3, 60},
                               {1600, 1200, S::smooth, 0, 0},  {640, 480, S::texture, 0, 0}};
    RandomSource* rnd;
    for (const Backdrop& b : pages) addOnBackdrop(book, "onpage", b, rnd);
    for (const Backdrop& b : grids) addOnBackdrop(book, "ongrid", b, rnd);
    for (const Backdrop& b : photos) {
        PictureRecipe& r = addOnBackdrop(book, "onphoto", b, rnd);
        r.photoBlur = rnd->uniform(0.4, 1.2);
        r.photoNoise = rnd->uniform(2.0, 6.0);
    }
}

// Large photographs: big modules, blurred, noisy, JPEG; half of them with
// round dots that do not touch.
void addPhotoLarge(RecipeBook& book) {
    using S = SceneKind;
    const Backdrop photos[] = {{3280, 2464, S::smooth, 2, 88}, {4000, 3000, S::texture, 2, 85},
                               {3840, 2160, S::text, 0, 90},   {4032, 3024, S::smooth, 1, 80},
                               {3280, 2464, S::texture, 1, 85}, {4000, 3000, S::smooth, 3, 90}};
    for (int i = 0; i < 6; ++i) {
        RandomSource* rnd;
        PictureRecipe& r = addOnBackdrop(book, "photo_large", photos[i], rnd);
        r.content.version = pickVersion(*rnd, 1, 10, 0.2);
        r.render.moduleSize = rnd->uniform(8.0, 20.0);
        r.render.rotationDegrees = rnd->uniform(0.0, 360.0);
        if (i % 2 == 1) r.render.dotDiameter = rnd->uniform(0.6, 0.85);
        r.photoBlur = r.render.moduleSize * rnd->uniform(0.08, 0.18);
        r.photoNoise = rnd->uniform(3.0, 8.0);
    }
}

// Thirty symbols a picture: tube ends in a rack, a sheet of labels.
void addMany(RecipeBook& book) {
    struct Layout {
        int width, height;
        SceneKind scene;
        double moduleSize, dots, blur, noise;
        int jpeg;
    };
    const Layout layouts[] = {{1800, 1500, SceneKind::rack, 5.0, 0.0, 0.0, 0.0, 0},
                              {2000, 2400, SceneKind::sheet, 4.0, 0.0, 0.0, 0.0, 0},
                              {2400, 2000, SceneKind::rack, 6.0, 0.75, 1.0, 4.0, 85}};
    for (const Layout& l : layouts) {
        RandomSource* rnd;
        PictureRecipe& r = book.add("many", rnd);
        r.render.pictureWidth = l.width;
        r.render.pictureHeight = l.height;
        r.scene = l.scene;
        r.symbolCount = 30;
        r.content.version = rnd->between(2, 4);  // 12 x 12 to 16 x 16
        r.content.kind = ContentKind::digits;
        r.content.fill = 0.9;
        r.render.moduleSize = l.moduleSize;
        r.render.dotDiameter = l.dots;
        r.render.quietZone = 1.5;
        r.render.supersampling = 2;
        r.render.background = l.scene == SceneKind::rack ? testing::RgbColor{215, 215, 210}
                                                         : testing::RgbColor{252, 252, 252};
        r.photoBlur = l.blur;
        r.photoNoise = l.noise;
        r.jpegQuality = l.jpeg;
    }
}

}  // namespace

const std::vector<std::string>& wideCategories() {
    static const std::vector<std::string> categories = {"blank",  "smooth", "texture", "grid",        "text",
                                                        "codes",  "onpage", "ongrid",  "onphoto",     "photo_large",
                                                        "many"};
    return categories;
}

std::vector<PictureRecipe> wideRecipes(uint64_t seed) {
    RecipeBook book(seed);
    addWithoutSymbols(book);
    addOnBackdrops(book);
    addPhotoLarge(book);
    addMany(book);
    return book.take();
}

}  // namespace ecc200::bench
