// Bitmap capture and picture loading are not built yet on this platform:
// every call answers failure (null), so the decode exports that use them
// return 0.
#include "platform/platform.h"

namespace ecc200 {

PixelImage* captureBitmap(HBITMAP) { return nullptr; }

HBITMAP loadPictureFile(const char*) { return nullptr; }

bool deleteBitmap(HBITMAP) { return false; }

}  // namespace ecc200
