// Turns the corpus recipes into files: a 24-bit BMP per picture (and a JPEG
// where the recipe asks for one) and the manifest that lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/corpus/corpus_recipes.h"
#include "bench/corpus/manifest.h"

namespace ecc200::bench {

struct CorpusOptions {
    uint64_t seed = 1;
    std::string folder;                   // created if missing
    std::string set = "default";          // "default" (the golden file's corpus) or "wide"
    std::vector<std::string> categories;  // empty: all of the set
    int jobs = 1;                         // pictures made at once
};

// Makes one picture's files in folder and describes them in entry.
bool makePicture(const PictureRecipe& recipe, const std::string& folder, ManifestEntry& entry,
                 std::string* error);

// Makes every picture of the selected categories and writes
// folder/manifest.txt; entries come back in corpus order.
bool generateCorpus(const CorpusOptions& options, std::vector<ManifestEntry>& entries,
                    std::string* error);

// The message a recipe's content stands for, before fitting it to the symbol.
std::vector<uint8_t> contentBytes(const SymbolContent& content, size_t length);

// Encodes the content with zint at its version, shortening the message
// until it fits; message is what the symbol holds.
bool encodeContent(const SymbolContent& content, testing::ModuleMatrix& matrix,
                   std::vector<uint8_t>& message, std::string* error);

// The recipes of a set ("default" or "wide"); empty for an unknown name.
std::vector<PictureRecipe> setRecipes(const std::string& set, uint64_t seed);

}  // namespace ecc200::bench
