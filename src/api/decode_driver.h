// The time-limited loop behind the three decode exports.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"

namespace ecc200 {

// Takes ownership of image (may be null: returns 0) and frees it before returning.
int runDecodeLoop(PixelImage* image, unsigned char* output, int32_t* outputLength,
                  int32_t timeLimitMs);

}  // namespace ecc200
