// Print-quality grading of the symbols a read reports, on the picture they
// were read from.
#pragma once

#include <vector>

#include "image/pixel_image.h"
#include "reader/found_symbol.h"

namespace ecc200 {

// Grades each symbol once on source, the picture the caller gave (outlines
// are in its coordinates), by the method of an ECC200_QUALITY_* value other
// than off, and keeps the figures in its quality. May throw std::bad_alloc.
void gradeFoundSymbols(const PixelImage& source, std::vector<FoundSymbol>& symbols, int qualityMethod);

}  // namespace ecc200
