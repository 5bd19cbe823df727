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

const int kDepths[] = {1, 8, 16, 24, 32};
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
    checkTopLeftIsPixelZero();
    checkCallerBitmapStaysUsable();
    checkOtherHandles();
    checkBitmapSelectedElsewhere();
    checkNoHandlesLeft();
}

}  // namespace ecc200::wintest
