// Device contexts of the screen, and display-compatible bitmaps drawn through
// a memory device context.
#pragma once

#include <windows.h>

namespace ecc200 {

// The screen device context ("DISPLAY"); null on failure. Delete with DeleteDC.
HDC createScreenDc();

// Draws into a callback-provided picture.
using CanvasPainter = bool (*)(HDC memoryDc, int width, int height, void* context);

// A bitmap compatible with the screen, width x height, filled white and then
// handed to paint through a memory device context. Null when any GDI step or
// paint fails; every device context is deleted and every object selected back.
HBITMAP paintScreenBitmap(int width, int height, CanvasPainter paint, void* context);

}  // namespace ecc200
