/*
 * Builds the whole BMP in memory, headers first and then the padded rows, and writes it to disk in
 * one call.
 */
#include "bmp_writer.h"

#include <cstdio>

namespace ecc200::wintest {
namespace {

// Appends the low byte first: 184 in 4 bytes becomes B8 00 00 00.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool writeBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& bgr) {
    if (width < 1 || height < 1 || bgr.size() != static_cast<size_t>(width) * height * 3) return false;
    // BMP rows end on a 4-byte boundary: width 61 gives 183 bytes, rounded up to 184.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    // Pixels start at 54, after the 14-byte file header and the 40-byte info header.
    putLe(file, 54 + pixelBytes, 4);
    putLe(file, 0, 4);
    putLe(file, 54, 4);
    putLe(file, 40, 4);
    putLe(file, static_cast<uint32_t>(width), 4);
    putLe(file, static_cast<uint32_t>(height), 4);
    putLe(file, 1, 2);
    putLe(file, 24, 2);
    putLe(file, 0, 4);
    putLe(file, pixelBytes, 4);
    putLe(file, 2835, 4);
    putLe(file, 2835, 4);
    putLe(file, 0, 4);
    putLe(file, 0, 4);
    // A positive height in the header means bottom row first.
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* src = bgr.data() + static_cast<size_t>(row) * width * 3;
        file.insert(file.end(), src, src + static_cast<size_t>(width) * 3);
        file.resize(file.size() + (rowBytes - static_cast<uint32_t>(width) * 3), 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first in the expression so that the file is closed even after a short write; it
    // can also report a failed flush.
    return std::fclose(f) == 0 && written;
}

}  // namespace ecc200::wintest
