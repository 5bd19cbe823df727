// Samples every data module of a located, sized candidate into the mapping matrix.
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Largest data region side of any size: the vote array is this square.
constexpr int kMaxRegionSide = 24;

// Largest side of any symbol, in modules.
constexpr int kMaxSymbolSide = 144;

// Measured module centres in fit coordinates: column c of the symbol has its
// centre line at u = u[c], row r at v = v[r] (indices from the finder corner).
struct ModuleCentres {
    int rows;
    int cols;
    double u[kMaxSymbolSide];
    double v[kMaxSymbolSide];
};

// The four passes over a data region, named by the border they start from.
enum SamplingPass {
    passFromSolidRow = 1,         // columns, upwards from the solid row below
    passFromAlternatingCol = 2,   // rows, leftwards from the alternating column on the right
    passFromAlternatingRow = 4,   // columns, downwards from the alternating row above
    passFromSolidCol = 8,         // rows, rightwards from the solid column on the left
};

// Fills message.array (0x17 on, 0x10 off) for the region's size. 1, or 0 when
// the region has no valid size or the array is too small for it.
int sampleModules(DecodedMessage& message, const PixelImage& image, const SymbolRegion& region);

// Projection onto the region's colour axis of the colour at fit point (u, v);
// a point that does not map is sampled like one far outside the picture.
double fitPointProjection(const PixelImage& image, const SymbolRegion& region, double u, double v);

// The same sampling with the module centres given; 0 also when the centres
// are not of the region's size.
int sampleModulesAt(DecodedMessage& message, const PixelImage& image, const SymbolRegion& region,
                    const ModuleCentres& centres);

// Adds one pass over the data region whose lower left module is symbol
// (rowStart, colStart), regionRows x regionCols modules, to votes (stride
// kMaxRegionSide, indexed by region row and column from the solid borders).
void voteAlongLines(const PixelImage& image, const SymbolRegion& region, int32_t* votes,
                    int colStart, int rowStart, int regionCols, int regionRows, int pass);

}  // namespace ecc200
