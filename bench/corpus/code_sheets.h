// Other symbologies drawn by zint (QR Code, Aztec, PDF417, Code 128,
// MaxiCode) on a picture: a single code, or a sheet of several.
#pragma once

#include <string>

#include "bench/corpus/random_source.h"
#include "image/pixel_image.h"

namespace ecc200::bench {

// variant 0 QR Code, 1 Aztec, 2 PDF417, 3 Code 128, 4 MaxiCode (one code
// each), 5 a sheet of mixed codes, 6 a sheet of QR Codes, 7 a shipping label
// (Code 128, PDF417, MaxiCode and text). scratch names zint's temporary
// files (scratch + a number + ".png"), removed again.
bool paintOtherCodes(PixelImage& image, int variant, RandomSource& random, const std::string& scratch,
                     std::string* error);

}  // namespace ecc200::bench
