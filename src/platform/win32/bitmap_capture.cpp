// Any GDI bitmap copied into a PixelImage as 24-bit blue, green, red: BitBlt
// from the caller's bitmap into a 24-bit bottom-up DIB section converts every
// depth and palette, and the section's rows are then stored top row first.
// Every DC is deleted and every object selected back on every path.
#include <windows.h>

#include <cstring>

#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/win32/gdi_screen.h"

namespace ecc200 {
namespace {

bool selected(HGDIOBJ previous) { return previous != nullptr && previous != HGDI_ERROR; }

// Section row height - 1 - i (rows padded to 4 bytes) becomes stored row i.
PixelImage* imageFromBottomUpSection(const uint8_t* bits, int32_t width, int32_t height) {
    PixelImage* image = createPixelImage(width, height);
    if (image == nullptr) return nullptr;
    const size_t pixelBytes = static_cast<size_t>(width) * 3;
    const size_t stride = (pixelBytes + 3) / 4 * 4;
    for (int32_t i = 0; i < height; ++i) {
        const uint8_t* row = bits + static_cast<size_t>(height - 1 - i) * stride;
        std::memcpy(image->pixels + static_cast<size_t>(i) * pixelBytes, row, pixelBytes);
    }
    return image;
}

// 24 bits a pixel, bottom-up, no colour table.
BITMAPINFOHEADER sectionHeader(int32_t width, int32_t height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return header;
}

// A device-dependent bitmap whose format is neither monochrome nor the
// screen's (CreateBitmap at another depth) cannot be selected into any
// screen-compatible DC, so BitBlt can never read it.
bool selectableNowhere(const BITMAP& description, HDC screen) {
    const int screenBits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    const int bitmapBits = description.bmBitsPixel * description.bmPlanes;
    return description.bmBits == nullptr && bitmapBits != 1 && bitmapBits != screenBits;
}

}  // namespace

PixelImage* captureBitmap(HBITMAP bitmap) {
    // A handle of another kind (pen, brush, font) could still fill the record.
    if (bitmap == nullptr || GetObjectType(bitmap) != OBJ_BITMAP) return nullptr;
    BITMAP description{};
    if (GetObjectA(bitmap, sizeof description, &description) != static_cast<int>(sizeof description))
        return nullptr;
    const int32_t width = description.bmWidth;
    const int32_t height = description.bmHeight;
    if (width < 1 || height < 1) return nullptr;

    HDC screen = createScreenDc();
    if (screen == nullptr) return nullptr;
    PixelImage* image = nullptr;
    HDC target = CreateCompatibleDC(screen);
    HDC source = nullptr;
    HBITMAP section = nullptr;
    HGDIOBJ keptTarget = nullptr;
    HGDIOBJ keptSource = nullptr;
    void* bits = nullptr;
    if (target != nullptr) {
        BITMAPINFO info{};
        info.bmiHeader = sectionHeader(width, height);
        section = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (section != nullptr && bits != nullptr) {
        keptTarget = SelectObject(target, section);
        if (!selected(keptTarget)) keptTarget = nullptr;
    }
    bool copied = false;
    if (keptTarget != nullptr) {
        source = CreateCompatibleDC(screen);
        if (source != nullptr) {
            keptSource = SelectObject(source, bitmap);
            if (!selected(keptSource)) keptSource = nullptr;
        }
        if (keptSource != nullptr) {
            copied = BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
        } else if (selectableNowhere(description, screen)) {
            // Rather than fail on such a bitmap, read it with GetDIBits,
            // which converts it exactly as BitBlt would.
            GdiFlush();
            BITMAPINFO info{};
            info.bmiHeader = sectionHeader(width, height);
            copied = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), bits, &info,
                               DIB_RGB_COLORS) == height;
        }
    }
    if (copied) {
        // The copy may still be queued: finish it before reading the section.
        GdiFlush();
        image = imageFromBottomUpSection(static_cast<const uint8_t*>(bits), width, height);
    }

    if (keptSource != nullptr) SelectObject(source, keptSource);
    if (keptTarget != nullptr) SelectObject(target, keptTarget);
    if (section != nullptr) DeleteObject(section);
    if (source != nullptr) DeleteDC(source);
    if (target != nullptr) DeleteDC(target);
    DeleteDC(screen);
    return image;
}

}  // namespace ecc200
