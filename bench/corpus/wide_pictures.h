// Makes the pixels of a wide-set picture: its scene, other codes drawn by
// zint, the symbols on labels (one, a rack or a sheet of them), then the
// blur and noise of a camera over everything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/corpus/corpus_recipes.h"
#include "support/owned_image.h"

namespace ecc200::bench {

// messages: each symbol's message, in drawing order (empty without a
// symbol). folder takes zint's temporary files.
bool composeWidePicture(const PictureRecipe& recipe, const std::string& folder, testing::OwnedImage& image,
                        std::vector<std::vector<uint8_t>>& messages, std::string* error);

// Copies from into image with its top-left pixel at (left, top), counted
// from the picture's top-left corner; what falls outside is left out.
void pastePicture(PixelImage& image, const PixelImage& from, int left, int top);

}  // namespace ecc200::bench
