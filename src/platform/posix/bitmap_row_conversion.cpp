#include "platform/posix/bitmap_row_conversion.h"

#include "platform/posix/bitmap_object.h"

namespace ecc200 {
namespace {

void writePaletteColor(const Ecc200Bitmap& bitmap, unsigned index, uint8_t* out) {
    // Entries past those the creator gave stay zero, so such indices read black.
    const uint8_t* quad = bitmap.palette[index & 0xFF];
    out[0] = quad[0];
    out[1] = quad[1];
    out[2] = quad[2];
}

}  // namespace

// The five bits become the top five of the byte and are repeated in its low
// three bits, (v << 3) | (v >> 2): 0 stays 0, 31 becomes 255, and the steps
// in between are as even as eight bits allow (1 -> 8, 16 -> 132, 30 -> 247).
uint8_t expandFiveBits(unsigned value) {
    value &= 31u;
    return static_cast<uint8_t>((value << 3) | (value >> 2));
}

void convertBitmapRow(const Ecc200Bitmap& bitmap, int storedRow, uint8_t* out) {
    const uint8_t* row = bitmap.bits + static_cast<size_t>(storedRow) * bitmap.stride;
    const int width = bitmap.width;
    switch (bitmap.bitsPerPixel) {
        case 1:
            // The most significant bit is the leftmost pixel.
            for (int x = 0; x < width; ++x)
                writePaletteColor(bitmap, (row[x >> 3] >> (7 - (x & 7))) & 1u, out + 3 * x);
            break;
        case 4:
            // The high nibble is the left pixel of each byte.
            for (int x = 0; x < width; ++x)
                writePaletteColor(bitmap, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu, out + 3 * x);
            break;
        case 8:
            for (int x = 0; x < width; ++x) writePaletteColor(bitmap, row[x], out + 3 * x);
            break;
        case 16:
            // Little-endian words: blue in bits 0-4, green 5-9, red 10-14; bit 15 unused.
            for (int x = 0; x < width; ++x) {
                const unsigned word = row[2 * x] | (static_cast<unsigned>(row[2 * x + 1]) << 8);
                out[3 * x] = expandFiveBits(word);
                out[3 * x + 1] = expandFiveBits(word >> 5);
                out[3 * x + 2] = expandFiveBits(word >> 10);
            }
            break;
        case 24:
            for (int x = 0; x < 3 * width; ++x) out[x] = row[x];
            break;
        case 32:
            // Blue, green, red and an unused fourth byte.
            for (int x = 0; x < width; ++x) {
                out[3 * x] = row[4 * x];
                out[3 * x + 1] = row[4 * x + 1];
                out[3 * x + 2] = row[4 * x + 2];
            }
            break;
        default:
            break;
    }
}

}  // namespace ecc200
