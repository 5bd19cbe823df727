// Test pictures and the GDI bitmaps made from them at every depth.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ecc200::wintest {

// A picture as blue, green, red bytes, top row first.
struct TestPicture {
    int width;
    int height;
    std::vector<uint8_t> bgr;

    const uint8_t* at(int x, int y) const { return &bgr[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Eight colours whose components are 0 or 255, so that every depth from 8 to
// 32 bits holds them exactly; an irregular pattern, so that flips, shear and
// swapped channels show.
TestPicture colourPicture(int width, int height);
// Black and white only, which a 1-bit bitmap holds exactly.
TestPicture blackWhitePicture(int width, int height);

enum class BitmapKind { dibSection, createBitmap };

// The picture as a GDI bitmap of the given depth (1, 4, 8, 16, 24 or 32): a DIB
// section, or a device-dependent bitmap from CreateBitmap filled with SetDIBits.
// Depths 1, 4 and 8 use a colour table of the picture's colours. Null on failure.
HBITMAP makeBitmap(const TestPicture& picture, int bitsPerPixel, BitmapKind kind);

std::string kindName(BitmapKind kind);

}  // namespace ecc200::wintest
