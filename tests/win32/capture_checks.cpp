// Bitmap capture (ecc200::captureBitmap): every depth and kind of bitmap
// copies to the same 24-bit pixels, top row first, without shear; the
// caller's bitmap stays usable; handles of other kinds give no image; no GDI
// object is left behind.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "check.h"
#include "check_groups.h"
#include "gdi_headroom.h"
#include "image/pixel_image.h"
#include "platform/platform.h"
#include "test_bitmaps.h"

namespace ecc200::wintest {
namespace {

const int kDepths[] = {1, 4, 8, 16, 24, 32};
const BitmapKind kKinds[] = {BitmapKind::dibSection, BitmapKind::createBitmap};

// Empty when the image holds exactly the picture; otherwise where it differs.
std::string compareImage(const PixelImage* image, const TestPicture& picture) {
    if (image == nullptr) return "no image";
    if (image->width != picture.width || image->height != picture.height) {
        return "size " + std::to_string(image->width) + "x" + std::to_string(image->height);
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Picture row y from the top is image row height - 1 - y from the bottom.
            uint8_t got[3] = {1, 2, 3};
            readPixel(*image, x, picture.height - 1 - y, got);
            const uint8_t* want = picture.at(x, y);
            if (std::memcmp(got, want, 3) != 0) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d,%d) is %d,%d,%d, expected %d,%d,%d", x,
                              y, got[0], got[1], got[2], want[0], want[1], want[2]);
                return text;
            }
        }
    }
    return "";
}

std::string describe(const char* what, int width, int height, int depth, BitmapKind kind) {
    return std::string(what) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
           std::to_string(depth) + "-bit " + kindName(kind);
}

void checkOneCapture(const TestPicture& picture, int depth, BitmapKind kind, const char* what) {
    const std::string name = describe(what, picture.width, picture.height, depth, kind);
    HBITMAP bitmap = makeBitmap(picture, depth, kind);
    if (!check(bitmap != nullptr, name + ": test bitmap made")) return;
    PixelImage* image = captureBitmap(bitmap);
    const std::string difference = compareImage(image, picture);
    check(difference.empty(), name + " captures exactly" + (difference.empty() ? "" : ": " + difference));
    destroyPixelImage(image);
    DeleteObject(bitmap);
}

void checkDepths() {
    // Width 5: 15 pixel bytes in 16-byte section rows; width 1: a single column.
    const int sizes[][2] = {{5, 3}, {1, 4}, {13, 7}};
    for (const auto& size : sizes) {
        const TestPicture blackWhite = blackWhitePicture(size[0], size[1]);
        const TestPicture colour = colourPicture(size[0], size[1]);
        for (BitmapKind kind : kKinds) {
            for (int depth : kDepths) {
                checkOneCapture(blackWhite, depth, kind, "black/white");
                // 1 bit holds two colours only.
                if (depth == 1) continue;
                checkOneCapture(colour, depth, kind, "colour");
            }
        }
    }
}

// A 5-5-5 pixel's channels widen to 8 bits by repeating their top bits,
// (v << 3) | (v >> 2): 0 -> 0, 1 -> 8, 16 -> 132, 31 -> 255. The bitmap
// objects outside Windows convert 16-bit pixels with the same rule.
void checkSixteenBitLevels() {
    const int width = 32;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    DeleteDC(screen);
    if (!check(bitmap != nullptr && bits != nullptr, "16-bit levels: section made")) return;
    // Pixel x: blue level x, green 31 - x, red (7x) mod 32; bit 15 set, to be ignored.
    auto level = [](int x, int channel) { return channel == 0 ? x : channel == 1 ? 31 - x : 7 * x % 32; };
    auto* words = static_cast<uint8_t*>(bits);
    for (int x = 0; x < width; ++x) {
        const unsigned word = 0x8000u | level(x, 0) | level(x, 1) << 5 | level(x, 2) << 10;
        words[2 * x] = static_cast<uint8_t>(word);
        words[2 * x + 1] = static_cast<uint8_t>(word >> 8);
    }
    GdiFlush();
    PixelImage* image = captureBitmap(bitmap);
    std::string first;
    for (int x = 0; image != nullptr && first.empty() && x < width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
            const int v = level(x, channel);
            const int want = (v << 3) | (v >> 2);
            const int got = image->pixels[3 * x + channel];
            if (got != want) {
                first = ": level " + std::to_string(v) + " of channel " + std::to_string(channel) +
                        " gives " + std::to_string(got) + ", expected " + std::to_string(want);
                break;
            }
        }
    }
    check(image != nullptr && first.empty(),
          "16-bit levels widen by repeating their top bits" + (image == nullptr ? ": no image" : first));
    destroyPixelImage(image);
    DeleteObject(bitmap);
}

// A 1-bit DIB section copies through its own colour table, not as black and
// white; the bitmap objects outside Windows read their palette the same way.
void checkMonochromeSectionColours() {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 9;
    info.header.biHeight = 1;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 2;
    info.colours[0] = {200, 10, 20, 0};
    info.colours[1] = {30, 220, 40, 0};
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    DeleteDC(screen);
    if (!check(bitmap != nullptr && bits != nullptr, "1-bit colours: section made")) return;
    // Pixels 0-3 and 8 are index 1, pixels 4-7 index 0.
    static_cast<uint8_t*>(bits)[0] = 0xF0;
    static_cast<uint8_t*>(bits)[1] = 0x80;
    GdiFlush();
    PixelImage* image = captureBitmap(bitmap);
    bool match = image != nullptr;
    for (int x = 0; match && x < 9; ++x) {
        const RGBQUAD& c = info.colours[(x < 4 || x == 8) ? 1 : 0];
        const uint8_t* got = image->pixels + 3 * x;
        match = got[0] == c.rgbBlue && got[1] == c.rgbGreen && got[2] == c.rgbRed;
    }
    check(match, "a 1-bit section captures the colours of its colour table");
    destroyPixelImage(image);
    DeleteObject(bitmap);
}

void checkTopLeftIsPixelZero() {
    TestPicture picture = colourPicture(6, 4);
    HBITMAP bitmap = makeBitmap(picture, 24, BitmapKind::dibSection);
    PixelImage* image = bitmap != nullptr ? captureBitmap(bitmap) : nullptr;
    check(image != nullptr && pixelIndex(*image, 0, 3) == 0 &&
              std::memcmp(image->pixels, picture.at(0, 0), 3) == 0,
          "GDI pixel (0,0) is image pixel (0, height-1), pixel number 0");
    destroyPixelImage(image);
    if (bitmap != nullptr) DeleteObject(bitmap);
}

int screenDepth() {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    DeleteDC(screen);
    return depth;
}

// The caller's own DC takes the bitmaps a screen-compatible DC can hold: DIB
// sections, monochrome bitmaps and bitmaps of the screen's depth.
void checkCallerBitmapStaysUsable() {
    const struct {
        int depth;
        BitmapKind kind;
    } cases[] = {{24, BitmapKind::dibSection}, {1, BitmapKind::createBitmap},
                 {screenDepth(), BitmapKind::createBitmap}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.depth) + "-bit " + kindName(c.kind);
        HBITMAP bitmap = makeBitmap(blackWhitePicture(8, 5), c.depth, c.kind);
        if (!check(bitmap != nullptr, "usable after capture: " + name + " made")) continue;
        PixelImage* image = captureBitmap(bitmap);
        check(image != nullptr, "usable after capture: " + name + " captured");
        destroyPixelImage(image);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ kept = SelectObject(dc, bitmap);
        const bool selected = kept != nullptr && kept != HGDI_ERROR;
        check(selected && GetPixel(dc, 0, 0) == RGB(0, 0, 0),
              "after capture the caller selects its " + name + " into its own DC and reads it");
        if (selected) SelectObject(dc, kept);
        DeleteDC(dc);
        check(DeleteObject(bitmap) != 0, "after capture the caller deletes its " + name);
    }
}

void checkOtherHandles() {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    const struct {
        const char* name;
        HGDIOBJ handle;
    } handles[] = {
        {"a pen", pen},
        {"a brush", brush},
        {"a font", GetStockObject(SYSTEM_FONT)},
        {"a palette", GetStockObject(DEFAULT_PALETTE)},
        {"a null handle", nullptr},
    };
    for (const auto& h : handles) {
        PixelImage* image = captureBitmap(static_cast<HBITMAP>(h.handle));
        check(image == nullptr, std::string("capturing ") + h.name + " gives no image");
        destroyPixelImage(image);
    }
    HBITMAP deleted = makeBitmap(colourPicture(3, 3), 24, BitmapKind::dibSection);
    DeleteObject(deleted);
    PixelImage* image = captureBitmap(deleted);
    check(image == nullptr, "capturing a deleted bitmap gives no image");
    destroyPixelImage(image);
    DeleteObject(pen);
    DeleteObject(brush);
}

// A bitmap selected into the caller's DC cannot be selected into the source
// DC; where the system refuses that, the capture fails cleanly and the
// caller's selection is untouched.
void checkBitmapSelectedElsewhere() {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ kept = SelectObject(dc, bitmap);
    HDC probe = CreateCompatibleDC(nullptr);
    HGDIOBJ second = SelectObject(probe, bitmap);
    const bool systemRefuses = second == nullptr || second == HGDI_ERROR;
    if (!systemRefuses) SelectObject(probe, second);
    DeleteDC(probe);
    if (systemRefuses) {
        PixelImage* image = captureBitmap(bitmap);
        check(image == nullptr, "a bitmap selected into the caller's DC gives no image");
        destroyPixelImage(image);
        check(GetCurrentObject(dc, OBJ_BITMAP) == bitmap,
              "the caller's DC still holds its bitmap after the failed capture");
    } else {
        std::printf("note: this system selects one bitmap into two DCs; skipped\n");
    }
    SelectObject(dc, kept);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// With only 1000 GDI handles free, 3000 captures (and 3000 refused pens) all
// succeed only if none leaves a DC or the section behind.
void checkNoHandlesLeft() {
    HBITMAP bitmap = makeBitmap(colourPicture(5, 3), 16, BitmapKind::dibSection);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    int captured = 0;
    bool penRefused = true;
    {
        GdiHeadroom headroom(1000);
        if (!check(headroom.filled(), "GDI handle table filled up to 1000 free handles")) return;
        for (int i = 0; i < 3000; ++i) {
            PixelImage* image = captureBitmap(bitmap);
            if (image != nullptr) ++captured;
            destroyPixelImage(image);
            image = captureBitmap(reinterpret_cast<HBITMAP>(pen));
            penRefused = penRefused && image == nullptr;
            destroyPixelImage(image);
        }
    }
    check(captured == 3000 && penRefused,
          "3000 captures with 1000 GDI handles free leave no GDI object behind (" +
              std::to_string(captured) + " captured)");
    DeleteObject(pen);
    DeleteObject(bitmap);
}

}  // namespace

void runCaptureChecks() {
    checkDepths();
    checkSixteenBitLevels();
    checkMonochromeSectionColours();
    checkTopLeftIsPixelZero();
    checkCallerBitmapStaysUsable();
    checkOtherHandles();
    checkBitmapSelectedElsewhere();
    checkNoHandlesLeft();
}

}  // namespace ecc200::wintest
