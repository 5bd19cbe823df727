// Writes a PixelImage as an uncompressed 24-bit bottom-up BMP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/pixel_image.h"

namespace ecc200::testing {

// The whole file in memory: 14-byte file header, 40-byte info header
// (positive height = bottom-up, 24 bits, no compression, 2835 pixels per
// metre), then the rows from picture row y = 0 upwards, each pixel's three
// bytes as stored (blue, green, red), each row padded to a multiple of 4.
std::vector<uint8_t> encodeBmp24(const PixelImage& image);

// false when the file cannot be written completely.
bool writeBmp24(const PixelImage& image, const std::string& path);

}  // namespace ecc200::testing
