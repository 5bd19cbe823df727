/*
 * Serialises a picture into a byte vector, headers first and then padded pixel rows, and writes
 * that vector to disk in one call. The header fields go through two little-endian helpers, and
 * their order is the file layout, so none can be moved.
 */
#include "support/bmp_writer.h"

#include <cstdio>

namespace ecc200::testing {

namespace {

// Low byte first; the casts drop whatever lies above 16 bits.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFFu);
    putU16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> encodeBmp24(const PixelImage& image) {
    const uint32_t width = static_cast<uint32_t>(image.width);
    const uint32_t height = static_cast<uint32_t>(image.height);
    // Rounds the row up to a multiple of 4: 5 pixels take 15 bytes and are stored as 16, while 4
    // pixels take 12 and need no padding.
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * height;
    const uint32_t headerSize = 14 + 40;

    std::vector<uint8_t> out;
    out.reserve(headerSize + dataSize);
    out.push_back('B');
    out.push_back('M');
    putU32(out, headerSize + dataSize);
    putU32(out, 0);  // reserved
    putU32(out, headerSize);
    putU32(out, 40);
    putU32(out, width);
    putU32(out, height);
    putU16(out, 1);   // planes
    putU16(out, 24);  // bits per pixel
    putU32(out, 0);   // no compression
    putU32(out, dataSize);
    putU32(out, 2835);  // 72 dpi
    putU32(out, 2835);
    putU32(out, 0);  // colours used
    putU32(out, 0);  // important colours

    for (int32_t y = 0; y < image.height; ++y) {
        // Picture row y is stored row pageHeight - 1 - y.
        const uint8_t* row = image.pixels + static_cast<size_t>(image.pageHeight - 1 - y) * width * 3;
        out.insert(out.end(), row, row + static_cast<size_t>(width) * 3);
        for (uint32_t pad = width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

bool writeBmp24(const PixelImage& image, const std::string& path) {
    const std::vector<uint8_t> bytes = encodeBmp24(image);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression so that the file is closed after a short write too,
    // and a failure while flushing counts as a failed write.
    return std::fclose(f) == 0 && written;
}

}  // namespace ecc200::testing
