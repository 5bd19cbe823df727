// Fits a candidate's corners to the modules every symbol of a size has in
// the same place (finder, timing and alignment lines, the quiet zone next to
// them), to a fraction of a module: for symbols whose modules are only a
// pixel or two wide, where the located outline is off by up to about half a
// module and the centres of the even grid then miss the modules.
#pragma once

#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// The state that module (row, col) of size sizeIdx has in every symbol: 1
// on, 0 off (the quiet-zone ring, rows and columns -1 and rows / cols,
// included), -1 for a data module, a module beyond the ring or an unknown size.
int fixedModuleState(int sizeIdx, int row, int col);

// How well the colours at the module centres of size sizeIdx, under the
// region's transforms, follow that size's fixed modules: the correlation
// (-1 to 1) between their projections onto axis and the modules' states.
// -1 when the size is unknown or the colours do not vary.
double fixedPatternAgreement(const PixelImage& image, const SymbolRegion& region, int sizeIdx,
                             const ColorAxis& axis);

// The colour axis from off to on of a located outline: from the quiet zone
// beside the finder to the finder's solid lines, sampled for size sizeIdx.
// The length of the axis before normalising (the contrast); 0 when the
// colours do not differ.
double finderColorAxis(const PixelImage& image, const SymbolRegion& region, int sizeIdx, ColorAxis& axis);

// Moves the corners of region (with transforms) in steps of firstMove
// modules of size sizeIdx, halved `halvings` times, each move kept while the
// agreement rises and the outline stays plausible for context. Answers the
// final agreement (the region then has the fitted corners and transforms),
// or -1 when the region's transforms cannot be rebuilt.
double fitCornersToFixedPattern(const ScanContext& context, SymbolRegion& region, int sizeIdx,
                                const ColorAxis& axis, double firstMove, int halvings);

// Sets the region's size and its colour axis and contrast from the timing
// modules of that size, as the size detection does for the size it chooses.
// 0 when the timing modules show no contrast.
int regionTakeSize(const PixelImage& image, SymbolRegion& region, int sizeIdx);

}  // namespace ecc200
