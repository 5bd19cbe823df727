// Capture of a bitmap object into a PixelImage: every depth becomes blue,
// green, red, with the picture's top row stored first.
#include <mutex>

#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/posix/bitmap_object.h"
#include "platform/posix/bitmap_registry.h"
#include "platform/posix/bitmap_row_conversion.h"

namespace ecc200 {

PixelImage* captureBitmap(HBITMAP bitmap) {
    try {
        // Held for the whole copy so that no other thread deletes the bitmap under it.
        std::lock_guard<std::mutex> guard(bitmapRegistryMutex());
        if (!bitmapIsLive(bitmap)) return nullptr;
        PixelImage* image = createPixelImage(bitmap->width, bitmap->height);
        if (image == nullptr) return nullptr;
        const int rows = bitmap->height;
        for (int i = 0; i < rows; ++i) {
            // Image row i is the i-th row from the top.
            const int storedRow = bitmap->topDown ? i : rows - 1 - i;
            convertBitmapRow(*bitmap, storedRow,
                             image->pixels + static_cast<size_t>(i) * bitmap->width * 3);
        }
        return image;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace ecc200
