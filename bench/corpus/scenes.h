// Backgrounds of the wide set: paper, photo-like scenes, textures, grids and
// printed pages, painted as a pure function of size, variant and random
// source. Symbols and other codes are pasted over them afterwards.
#pragma once

#include "bench/corpus/clutter.h"
#include "bench/corpus/random_source.h"
#include "image/pixel_image.h"

namespace ecc200::bench {

enum class SceneKind {
    plain,    // the default set's background colour, noise and clutter
    blank,    // 0 paper, 1 faint gradient, 2 scanner noise, 3 a few specks
    smooth,   // 0 gradients, 1 soft blobs, 2 blobs with vignetting, 3 a dim room
    texture,  // 0 random noise, 1 fabric, 2 wood grain, 3 fine grain
    grid,     // 0 fine checkerboard, 1 coarse checkerboard, 2 graph paper, 3 table, 4 bricks
    text,     // 0 a printed page, 1 a page with a table, 2 a screen
    codes,    // paper; the codes are drawn by code_sheets.h
    rack,     // a dark tube rack, the symbols on light tube ends
    sheet,    // a white sheet of labels
};

// A new picture of the scene, or null without memory.
PixelImage* paintScene(SceneKind kind, int variant, int width, int height, RandomSource& random);

// Lines of glyph-like strokes (letters of glyphHeight pixels) inside box,
// like printed text; words of 2 to 9 letters, a ragged right end.
void paintPrintedLines(PixelImage& image, RandomSource& random, const PixelBox& box, int glyphHeight, Rgb ink);

}  // namespace ecc200::bench
