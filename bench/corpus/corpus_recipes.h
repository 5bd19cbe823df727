// What each corpus picture is made of: the symbol's content and size, how it
// is drawn, what surrounds it and how the file is written. The recipes are a
// pure function of the seed; corpus_generator.h turns them into files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/corpus/scenes.h"
#include "support/symbol_renderer.h"

namespace ecc200::bench {

enum class ContentKind { text, digits, binary };

struct SymbolContent {
    int version = 1;  // zint's --vers: 1..24 squares 10x10..144x144, 25..30 rectangles
    ContentKind kind = ContentKind::text;
    double fill = 0.7;  // share of the symbol's data capacity to use
    uint64_t seed = 0;  // draws the characters
};

struct PictureRecipe {
    std::string name;      // category_NNN
    std::string category;
    bool hasSymbol = true;
    SymbolContent content;
    testing::RenderOptions render;  // also used for pictures without a symbol (size, colours, noise)
    int clutterShapes = 0;          // shapes painted around the symbol
    bool textLines = false;         // rows of glyph-like marks around the symbol
    double rampLeft = 1.0, rampRight = 1.0;  // lighting ramp, 1 = none
    int jpegQuality = 0;            // > 0: the picture file is a JPEG of this quality
    uint64_t clutterSeed = 0;
    // The wide set (wide_pictures.h): the scene under the symbols, how many
    // symbols (each its own message), and what a camera adds to the whole
    // picture afterwards. render then describes each symbol (auto-fit, on a
    // label of its background colour) and pictureWidth / pictureHeight the
    // picture.
    SceneKind scene = SceneKind::plain;
    int sceneVariant = 0;
    int symbolCount = 1;
    double photoBlur = 0.0;
    double photoNoise = 0.0;
};

// Rows and columns of a zint version (1..30).
int versionRows(int version);
int versionCols(int version);
// Data codewords of a zint version (1..30).
int versionDataCodewords(int version);
// Error-correction codewords of a zint version (1..30), all blocks together.
int versionEccCodewords(int version);

// Every picture of the corpus for a seed, in a fixed order.
std::vector<PictureRecipe> corpusRecipes(uint64_t seed);

// The categories in the order the corpus lists them.
const std::vector<std::string>& corpusCategories();

// The wide set (`ecc200_corpus --set wide`): pictures without a symbol from
// 0.3 to 12 megapixels, symbols on pages, grids and photos, photographed
// large pictures and sheets of many symbols. Kept apart from the corpus
// above, whose pictures and manifest the golden file records.
std::vector<PictureRecipe> wideRecipes(uint64_t seed);
const std::vector<std::string>& wideCategories();

}  // namespace ecc200::bench
