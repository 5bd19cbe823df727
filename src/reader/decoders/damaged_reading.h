// Reads a candidate that the exact search located but rejected late (at the
// right or top edge calibration or the size checks): a symbol with a few
// wrong modules on its finder or timing lines, or a strong taper.
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/size_families.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// The size from detectSizeAmidDamage, then the modules on the even grid and,
// should that not decode, on the centres measured along the timing edges.
// A candidate that the size checks rejected is tried as it is first; with
// refit, one whose sides refitSides measures again (a wider corner and
// side-ratio tolerance than the search's) next, its finder corner looked for
// at each of the four corners of the measured outline. The message, or null when
// nothing decodes. The region needs its transforms; with a message it holds
// the size and corners that read it. Above 0, minModulePixels leaves out the
// sizes of narrower modules along the measured outline's sides
// (decode/size_detection.h); 0 tries every size.
DecodedMessage* decodeAmidDamage(const PixelImage& image, SymbolRegion& region, uint32_t families, bool refit,
                                 double minModulePixels = 0.0);

}  // namespace ecc200
