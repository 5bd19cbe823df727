#include "bench/corpus/wide_pictures.h"

#include <algorithm>
#include <cstring>

#include "bench/corpus/code_sheets.h"
#include "bench/corpus/corpus_generator.h"
#include "bench/corpus/manifest.h"
#include "bench/corpus/random_source.h"

namespace ecc200::bench {

namespace {

using testing::OwnedImage;

// Where each symbol goes: its top-left pixel from the picture's top-left
// corner, for a symbol picture of the given size. Racks and sheets paint the
// tube end or the label under it first.
struct Slot {
    int left, top;
};

Slot placeSymbol(const PictureRecipe& r, int index, const PixelImage& symbol, PixelImage& image,
                 RandomSource& random) {
    const int w = image.width, h = image.height;
    if (r.symbolCount <= 1) {
        const int margin = 4;
        return {random.between(margin, std::max(margin, w - symbol.width - margin)),
                random.between(margin, std::max(margin, h - symbol.height - margin))};
    }
    const bool rack = r.scene == SceneKind::rack;
    const int cols = rack ? 6 : 5, rows = (r.symbolCount + cols - 1) / cols;
    const int cellW = w / cols, cellH = h / rows;
    const int cx = (index % cols) * cellW + cellW / 2, cy = (index / cols) * cellH + cellH / 2;
    const int cyUp = h - 1 - cy;  // drawing counts y up from the bottom row
    const testing::RgbColor& label = r.render.background;
    const Rgb face = {label.red, label.green, label.blue};
    if (rack) {
        const int radius = std::min(cellW, cellH) * 45 / 100;
        fillEllipse(image, {cx - radius - 3, cyUp - radius - 3, cx + radius + 3, cyUp + radius + 3}, {20, 22, 25});
        fillEllipse(image, {cx - radius, cyUp - radius, cx + radius, cyUp + radius}, face);
        return {cx - symbol.width / 2, cy - symbol.height / 2};
    }
    const int x0 = cx - cellW / 2 + 8, x1 = cx + cellW / 2 - 8;
    const int y0 = cyUp - cellH / 2 + 8, y1 = cyUp + cellH / 2 - 8;
    fillBox(image, {x0 - 1, y0 - 1, x1 + 1, y1 + 1}, {150, 150, 150});
    fillBox(image, {x0, y0, x1, y1}, face);
    const int textLeft = x0 + symbol.width + 10;
    if (textLeft + 20 < x1) paintPrintedLines(image, random, {textLeft, y0 + 6, x1 - 6, y1 - 6}, 9, {20, 20, 20});
    return {x0 + 4, cy - symbol.height / 2};
}

}  // namespace

void pastePicture(PixelImage& image, const PixelImage& from, int left, int top) {
    // Both store the top row first.
    const int x0 = std::max(0, left), x1 = std::min(image.width, left + from.width);
    if (x1 <= x0) return;
    for (int row = std::max(0, top); row < std::min(image.height, top + from.height); ++row)
        std::memcpy(image.pixels + (static_cast<size_t>(row) * image.width + x0) * 3,
                    from.pixels + (static_cast<size_t>(row - top) * from.width + (x0 - left)) * 3,
                    static_cast<size_t>(x1 - x0) * 3);
}

bool composeWidePicture(const PictureRecipe& r, const std::string& folder, OwnedImage& image,
                        std::vector<std::vector<uint8_t>>& messages, std::string* error) {
    messages.clear();
    RandomSource random(r.clutterSeed);
    image.reset(paintScene(r.scene, r.sceneVariant, r.render.pictureWidth, r.render.pictureHeight, random));
    if (image == nullptr) {
        if (error) *error = r.name + ": no memory";
        return false;
    }
    if (r.scene == SceneKind::codes) {
        std::string why;
        if (!paintOtherCodes(*image, r.sceneVariant, random, joinPath(folder, r.name + "_zint_"), &why)) {
            if (error) *error = r.name + ": " + why;
            return false;
        }
    }
    for (int i = 0; r.hasSymbol && i < std::max(1, r.symbolCount); ++i) {
        SymbolContent content = r.content;
        content.seed = RandomSource::forPicture(r.content.seed, std::to_string(i)).next();
        testing::ModuleMatrix matrix;
        std::vector<uint8_t> message;
        std::string why;
        if (!encodeContent(content, matrix, message, &why)) {
            if (error) *error = r.name + ": zint: " + why;
            return false;
        }
        testing::RenderOptions o = r.render;
        o.pictureWidth = o.pictureHeight = 0;
        o.hasCenter = false;
        o.blurSigma = o.noiseSigma = 0.0;
        o.seed = r.render.seed + static_cast<uint32_t>(i);
        if (r.symbolCount > 1) o.rotationDegrees = random.uniform(0, 360);
        const OwnedImage symbol(testing::renderSymbol(matrix, o).image);
        if (symbol == nullptr) {
            if (error) *error = r.name + ": render failed";
            return false;
        }
        const Slot slot = placeSymbol(r, i, *symbol, *image, random);
        pastePicture(*image, *symbol, slot.left, slot.top);
        messages.push_back(std::move(message));
    }
    testing::blurPicture(*image, r.photoBlur);
    testing::addPictureNoise(*image, r.photoNoise, r.render.seed ^ 0x5bd1e995u);
    return true;
}

}  // namespace ecc200::bench
