// Picture files through gdk-pixbuf: whatever its loaders read (PNG, JPEG,
// GIF, BMP, TIFF, ICO, ...) becomes a 32-bit bitmap object of the picture's
// natural size, transparent parts composited on white.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>

#include "platform/platform.h"
#include "platform/posix/bitmap_object.h"

namespace ecc200 {
namespace {

// One 8-bit channel of colour c with opacity a (0-255) over white, rounded.
uint8_t overWhite(unsigned c, unsigned a) {
    return static_cast<uint8_t>((c * a + 255u * (255u - a) + 127u) / 255u);
}

// The same for a channel already multiplied by its opacity.
uint8_t premultipliedOverWhite(unsigned c, unsigned a) {
    const unsigned sum = c + (255u - a);
    return static_cast<uint8_t>(sum > 255u ? 255u : sum);
}

// gdk-pixbuf reads TIFF through libtiff's RGBA interface, which multiplies
// the colour by the alpha, and hands the result on unchanged although a
// pixbuf's colours are otherwise never premultiplied.
bool loaderPremultipliesAlpha(const char* path) {
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path, nullptr, nullptr);
    if (format == nullptr) return false;
    gchar* name = gdk_pixbuf_format_get_name(format);
    const bool tiff = name != nullptr && g_strcmp0(name, "tiff") == 0;
    g_free(name);
    return tiff;
}

// Copies an 8-bit RGB or RGBA pixbuf into a new bottom-up 32-bit bitmap
// (blue, green, red, 0); null for any other layout.
HBITMAP bitmapFromPixbuf(const GdkPixbuf* pixbuf, bool premultiplied) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels != (alpha ? 4 : 3) ||
        width < 1 || height < 1 ||
        static_cast<int64_t>(rowstride) < static_cast<int64_t>(width) * channels)
        return nullptr;

    Ecc200Bitmap* bitmap = createBlankBitmapObject(width, height, 32, false);
    if (bitmap == nullptr) return nullptr;
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        // The pixbuf's first row is the top row; the bitmap stores the bottom row first.
        const guint8* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(rowstride);
        uint8_t* to = bitmap->bits + static_cast<size_t>(height - 1 - y) * bitmap->stride;
        for (int x = 0; x < width; ++x, from += channels, to += 4) {
            if (!alpha) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            } else if (premultiplied) {
                to[0] = premultipliedOverWhite(from[2], from[3]);
                to[1] = premultipliedOverWhite(from[1], from[3]);
                to[2] = premultipliedOverWhite(from[0], from[3]);
            } else {
                to[0] = overWhite(from[2], from[3]);
                to[1] = overWhite(from[1], from[3]);
                to[2] = overWhite(from[0], from[3]);
            }
            to[3] = 0;
        }
    }
    return bitmap;
}

// Whether the file's header announces more pixels than a bitmap object can
// hold (see allocateBitmap). Such a picture is refused before gdk-pixbuf
// allocates it: a few hundred bytes of GIF or PNG can claim gigabytes.
bool announcesTooManyPixels(const char* path) {
    int width = 0;
    int height = 0;
    if (gdk_pixbuf_get_file_info(path, &width, &height) == nullptr) return false;
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height > INT32_MAX;
}

}  // namespace

HBITMAP loadPictureFile(const char* path) {
    if (path == nullptr) return nullptr;
    // Only regular files: a directory cannot be read, and a pipe or a device
    // could block the call or never end.
    struct stat status {};
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    if (announcesTooManyPixels(path)) return nullptr;
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path, &error);
    HBITMAP bitmap = nullptr;
    // A loader that reports an error but still hands out a partial picture
    // counts as a failed load.
    if (pixbuf != nullptr && error == nullptr) {
        const bool premultiplied = gdk_pixbuf_get_has_alpha(pixbuf) && loaderPremultipliesAlpha(path);
        bitmap = bitmapFromPixbuf(pixbuf, premultiplied);
    }
    if (error != nullptr) g_error_free(error);
    if (pixbuf != nullptr) g_object_unref(pixbuf);
    return bitmap;
}

}  // namespace ecc200
