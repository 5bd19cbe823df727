// Writes small uncompressed 24-bit BMP files for the Windows tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ecc200::wintest {

// bgr holds width * height * 3 bytes, top row first; the file is bottom-up.
bool writeBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& bgr);

}  // namespace ecc200::wintest
