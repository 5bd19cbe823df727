/*
 * Opens screen device contexts and uses them to create display-compatible bitmaps that a callback
 * paints. The bitmap passes to the caller only if both the white fill and the callback succeed;
 * otherwise it is deleted here.
 */
#include "platform/win32/gdi_screen.h"

namespace ecc200 {

HDC createScreenDc() { return CreateDCA("DISPLAY", nullptr, nullptr, nullptr); }

HBITMAP paintScreenBitmap(int width, int height, CanvasPainter paint, void* context) {
    if (width < 1 || height < 1) return nullptr;
    HDC screen = createScreenDc();
    if (screen == nullptr) return nullptr;
    HBITMAP bitmap = nullptr;
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with that would be monochrome too.
    if (memory != nullptr) bitmap = CreateCompatibleBitmap(screen, width, height);
    bool painted = false;
    if (bitmap != nullptr) {
        HGDIOBJ kept = SelectObject(memory, bitmap);
        if (kept != nullptr && kept != HGDI_ERROR) {
            painted = PatBlt(memory, 0, 0, width, height, WHITENESS) != 0 &&
                      paint(memory, width, height, context);
            GdiFlush();
            // The bitmap must leave the memory context before it can be deleted or selected
            // elsewhere.
            SelectObject(memory, kept);
        }
    }
    if (memory != nullptr) DeleteDC(memory);
    DeleteDC(screen);
    if (!painted && bitmap != nullptr) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

}  // namespace ecc200
