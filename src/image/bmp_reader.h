// Reads an uncompressed bottom-up 24-bit BMP file and binarises it.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"

namespace ecc200 {

// threshold > 0: fixed grey threshold; <= 0: adaptive. Null on any failure;
// "can't open PATH" on standard error when the file cannot be opened.
PixelImage* readBmpFile(const char* path, int32_t threshold);

// Replaces each grey value (stored order) by 0 or 255. Returns 0 and changes
// nothing when the width is below 4.
int binarizeAdaptive(uint8_t* grey, int32_t width, int32_t height);

}  // namespace ecc200
