// The size of a live bitmap object.
#include <mutex>

#include "platform/platform.h"
#include "platform/posix/bitmap_object.h"
#include "platform/posix/bitmap_registry.h"

namespace ecc200 {

bool bitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height) {
    try {
        std::lock_guard<std::mutex> guard(bitmapRegistryMutex());
        if (!bitmapIsLive(bitmap)) return false;
        width = bitmap->width;
        // Positive for top-down bitmaps too, unlike the signed height from
        // DataMatrixGetBitmapInfo. On false, neither output has been changed.
        height = bitmap->height;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ecc200
