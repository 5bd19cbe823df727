// Turns one stored row of a bitmap object into blue, green, red bytes, the
// way a copy into a 24-bit DIB section converts it.
#pragma once

#include <cstdint>

struct Ecc200Bitmap;

namespace ecc200 {

// The 8-bit value of a 5-bit channel of a 5-5-5 pixel.
uint8_t expandFiveBits(unsigned value);

// Writes width * 3 bytes for stored row storedRow (0 = first row in memory).
void convertBitmapRow(const Ecc200Bitmap& bitmap, int storedRow, uint8_t* out);

}  // namespace ecc200
