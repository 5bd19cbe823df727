// PNG files through gdk-pixbuf's PNG saver.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "image/pixel_image.h"
#include "platform/platform.h"

namespace ecc200 {

bool savePngFile(const PixelImage& image, const char* path) {
    if (path == nullptr || image.pixels == nullptr || image.width < 1 || image.height < 1)
        return false;
    // Without alpha, at 8 bits a sample, each pixel takes three bytes, which is why both pointers
    // below advance by 3.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
    if (pixbuf == nullptr) return false;
    guint8* rows = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int32_t y = 0; y < image.height; ++y) {
        // Both store the top row first; the picture's bytes are blue, green, red.
        const uint8_t* from = image.pixels + static_cast<size_t>(y) * image.width * 3;
        // The pixbuf may pad its rows, so its own rowstride locates each one, while the image's
        // rows follow each other at exactly width * 3 bytes.
        guint8* to = rows + static_cast<size_t>(y) * rowstride;
        for (int32_t x = 0; x < image.width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    GError* error = nullptr;
    // The null at the end closes the list of saver options, which is empty here. The error is
    // released without being reported; callers see only the result.
    const gboolean saved = gdk_pixbuf_save(pixbuf, path, "png", &error, nullptr);
    if (error != nullptr) g_error_free(error);
    g_object_unref(pixbuf);
    return saved != FALSE;
}

}  // namespace ecc200
