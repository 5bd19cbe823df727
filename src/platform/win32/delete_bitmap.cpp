/*
 * Deletes a GDI bitmap, reporting false for a null handle or a failed DeleteObject.
 */
#include <windows.h>

#include "platform/platform.h"

namespace ecc200 {

bool deleteBitmap(HBITMAP bitmap) { return bitmap != nullptr && DeleteObject(bitmap) != 0; }

}  // namespace ecc200
