/*
 * Makes patterned test pictures and turns them into GDI bitmaps. The pixels are first packed into
 * bottom-up DIB rows of the wanted depth, and the same rows then fill either a DIB section by
 * plain copy or a CreateBitmap bitmap through SetDIBits. One colour list serves the pattern, the
 * pixel indices and the bitmap's colour table, so its order ties the three together.
 */
#include "test_bitmaps.h"

#include <cstring>

namespace ecc200::wintest {
namespace {

// Black and white must stay first: two-colour pictures and the 1-bit colour table use just entries
// 0 and 1.
const uint8_t kColours[8][3] = {  // blue, green, red
    {0, 0, 0},     {255, 255, 255}, {0, 0, 255},   {0, 255, 0},
    {255, 0, 0},   {0, 255, 255},   {255, 0, 255}, {255, 255, 0},
};

// The product term makes the step between pixels change from row to row, so a shifted row does not
// simply match its neighbour. At x 3, y 2 the sum is 9 + 10 + 3 = 22, which gives colour 6, or 0
// (black) in a two-colour picture.
int colourIndex(int x, int y) { return (x * 3 + y * 5 + (x * y) / 2) % 8; }

// Index of a pixel's colour in the palette of the picture's colours.
int paletteIndex(const uint8_t* bgr) {
    for (int i = 0; i < 8; ++i) {
        if (std::memcmp(kColours[i], bgr, 3) == 0) return i;
    }
    // A colour outside the list becomes index 0, black.
    return 0;
}

TestPicture makePicture(int width, int height, int colourCount) {
    TestPicture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* colour = kColours[colourIndex(x, y) % colourCount];
            std::memcpy(&picture.bgr[(static_cast<size_t>(y) * width + x) * 3], colour, 3);
        }
    }
    return picture;
}

// Same layout as BITMAPINFO, header first and colour table right after, but with room for 256
// entries where BITMAPINFO declares one. makeBitmap casts it on that ground, so nothing may come
// between the two fields.
struct DibDescription {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// Bottom-up DIB rows of the picture at the given depth, 4-byte aligned.
std::vector<uint8_t> dibBits(const TestPicture& p, int bitsPerPixel) {
    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 units, so 16 bytes, of which the last is padding.
    const size_t stride = (static_cast<size_t>(p.width) * bitsPerPixel + 31) / 32 * 4;
    std::vector<uint8_t> bits(stride * p.height, 0);
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = &bits[stride * (p.height - 1 - y)];
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = p.at(x, y);
            switch (bitsPerPixel) {
                case 1:
                    // The leftmost pixel sits in the highest bit: x = 10 sets 0x20 in byte 1. The
                    // bits are only ORed in, which relies on the buffer starting as zeros.
                    if (paletteIndex(c) != 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                    break;
                case 4:
                    row[x / 2] |= static_cast<uint8_t>(paletteIndex(c) << (x % 2 == 0 ? 4 : 0));
                    break;
                case 8:
                    row[x] = static_cast<uint8_t>(paletteIndex(c));
                    break;
                case 16: {
                    // Five bits per component with red on top, the layout BI_RGB means at 16 bits.
                    // Pure red gives 31 << 10 = 0x7C00, stored low byte first as 00 7C.
                    const unsigned v = (c[2] >> 3) << 10 | (c[1] >> 3) << 5 | (c[0] >> 3);
                    row[2 * x] = static_cast<uint8_t>(v);
                    row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                    break;
                }
                case 24:
                    std::memcpy(&row[3 * x], c, 3);
                    break;
                case 32:
                    std::memcpy(&row[4 * x], c, 3);
                    row[4 * x + 3] = 0;
                    break;
            }
        }
    }
    return bits;
}

}  // namespace

TestPicture colourPicture(int width, int height) { return makePicture(width, height, 8); }
TestPicture blackWhitePicture(int width, int height) { return makePicture(width, height, 2); }

std::string kindName(BitmapKind kind) {
    return kind == BitmapKind::dibSection ? "CreateDIBSection" : "CreateBitmap";
}

// The caller owns the returned bitmap and has to release it with DeleteObject.
HBITMAP makeBitmap(const TestPicture& picture, int bitsPerPixel, BitmapKind kind) {
    DibDescription info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = picture.width;
    // A positive height declares the rows bottom-up, as dibBits lays them out. A negative one
    // would turn the picture upside down.
    info.header.biHeight = picture.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    if (bitsPerPixel <= 8) {
        const int count = bitsPerPixel == 1 ? 2 : 8;
        info.header.biClrUsed = static_cast<DWORD>(count);
        for (int i = 0; i < count; ++i) {
            info.colours[i].rgbBlue = kColours[i][0];
            info.colours[i].rgbGreen = kColours[i][1];
            info.colours[i].rgbRed = kColours[i][2];
        }
    }
    const std::vector<uint8_t> bits = dibBits(picture, bitsPerPixel);
    const BITMAPINFO* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(&info);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (screen == nullptr) return nullptr;
    HBITMAP bitmap = nullptr;
    if (kind == BitmapKind::dibSection) {
        void* sectionBits = nullptr;
        bitmap = CreateDIBSection(screen, bitmapInfo, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
        // GDI lays out the section with the same 4-byte row alignment, so one copy of the whole
        // buffer fits, padding included.
        if (bitmap != nullptr) std::memcpy(sectionBits, bits.data(), bits.size());
    } else {
        bitmap = CreateBitmap(picture.width, picture.height, 1, static_cast<UINT>(bitsPerPixel),
                              nullptr);
        // SetDIBits returns the number of rows it set. Anything but the full height counts as
        // failure, and the half-made bitmap is deleted so that the caller gets null and nothing
        // leaks.
        if (bitmap != nullptr &&
            SetDIBits(screen, bitmap, 0, static_cast<UINT>(picture.height), bits.data(),
                      bitmapInfo, DIB_RGB_COLORS) != picture.height) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    GdiFlush();
    DeleteDC(screen);
    return bitmap;
}

}  // namespace ecc200::wintest
