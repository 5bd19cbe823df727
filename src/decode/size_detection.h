// Chooses a candidate's size from its timing edges and sets its colour axis.
#pragma once

#include <cstdint>

#include "geometry/color.h"
#include "image/pixel_image.h"
#include "locate/size_families.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Directions of a line of modules for countTransitions.
enum ModuleLineDirection {
    lineAlongColumn = 1,  // row + 1 each step
    lineAlongRow = 8,     // column + 1 each step
};

// Tries the sizes of the given families (SizeFamily bits; by default the thirty
// ISO/IEC 16022 sizes); on 1 the region's size, colour axis and contrast are set
// and the finder, timing and quiet-zone lines agree with the chosen size.
// Above 0, minModulePixels leaves out the sizes whose modules would be
// narrower than that many pixels along both of the region's sides in a
// direction (the sparse search); 0 (the exact search) tries every size.
int detectSymbolSize(const PixelImage& image, SymbolRegion& region,
                     uint32_t families = kExactSizeFamilies, double minModulePixels = 0.0);

// The first part of detectSymbolSize: the size whose timing edges show the
// strongest contrast between even and odd modules (at least 20), set with
// its colour axis and contrast; 0 when no size reaches it. The lines are not
// checked.
int chooseSizeByContrast(const PixelImage& image, SymbolRegion& region,
                         uint32_t families = kExactSizeFamilies, double minModulePixels = 0.0);

// Mean colour of the odd timing modules of size sizeIdx (odd) and the mean
// even colour minus it (diff), the top timing row and the right timing column
// together; answers the length of diff, the contrast, or -1 for an unknown size.
double timingColors(const PixelImage& image, const SymbolRegion& region, int sizeIdx, ColorVec& odd,
                    ColorVec& diff);

// Sets the region's size, and its colour axis from odd along diff (made a
// unit vector here) with contrast as the on level and 0 as the off level.
void regionSetSize(SymbolRegion& region, int sizeIdx, const ColorVec& odd, ColorVec diff, double contrast);

// Colour at the centre of module (row, col) of size sizeIdx, rows and columns
// counted from the finder corner; rows and columns just outside the symbol
// (-1, or the row and column count) are the quiet zone. A centre that does
// not map into the plane is sampled like any point far outside the picture.
ColorVec& sampleModuleColor(ColorVec& out, const PixelImage& image, const SymbolRegion& region,
                            int row, int col, int sizeIdx);

// Colour changes along the line of modules of the region's size that starts at
// (row, col) and runs to the last row or column. A line in the quiet zone
// starts off, any other on.
int countTransitions(const PixelImage& image, const SymbolRegion& region, int col, int row,
                     int direction);

}  // namespace ecc200
