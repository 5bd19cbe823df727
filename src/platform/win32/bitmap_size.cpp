/*
 * Reads a bitmap's dimensions from its GDI description and hands them out only after the handle,
 * the description and both sizes have passed, so a false result leaves width and height untouched.
 */
#include <windows.h>

#include "platform/platform.h"

namespace ecc200 {

// The same description the capture reads.
bool bitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height) {
    if (bitmap == nullptr || GetObjectType(bitmap) != OBJ_BITMAP) return false;
    BITMAP description{};
    if (GetObjectA(bitmap, sizeof description, &description) != static_cast<int>(sizeof description))
        return false;
    if (description.bmWidth < 1 || description.bmHeight < 1) return false;
    width = description.bmWidth;
    height = description.bmHeight;
    return true;
}

}  // namespace ecc200
