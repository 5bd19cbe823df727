/*
 * Converts between the corpus's packed blue-green-red pixels and the red-green-blue ones of
 * gdk-pixbuf, in both directions. Writing saves a swapped copy as a JPEG; reading decodes a file
 * and swaps it into a new PixelImage that the caller must destroy. Failure comes back as false or
 * null, without a reason.
 */
#include "bench/corpus/jpeg_files.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <vector>

namespace ecc200::bench {

bool writeJpeg(const PixelImage& image, const std::string& path, int quality) {
    const int w = image.width, h = image.height;
    // PixelImage stores the top row first, like a pixbuf; bytes are blue, green, red.
    std::vector<guint8> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = image.pixels[i + 2];
        rgb[i + 1] = image.pixels[i + 1];
        rgb[i + 2] = image.pixels[i];
    }
    // The pixbuf borrows rgb and has no destroy callback, so the vector must stay alive and
    // unresized until the unref below.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, w, h,
                                                 w * 3, nullptr, nullptr);
    if (pixbuf == nullptr) return false;
    const std::string q = std::to_string(quality);
    GError* error = nullptr;
    const gboolean ok =
        gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", &error, "quality", q.c_str(), nullptr);
    if (error != nullptr) g_error_free(error);
    g_object_unref(pixbuf);
    return ok;
}

PixelImage* readPictureWithPixbuf(const std::string& path) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    if (pixbuf == nullptr) return nullptr;
    PixelImage* image = nullptr;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && channels >= 3) {
        const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
        image = createPixelImage(w, h);
        if (image != nullptr)
            for (int row = 0; row < h; ++row)
                for (int x = 0; x < w; ++x) {
                    // Source rows may be padded, so they advance by stride, while the destination
                    // is packed: 5 pixels of 3 channels fill 15 bytes, yet the stride may be 16. A
                    // fourth channel is stepped over and dropped.
                    const guint8* from = pixels + static_cast<size_t>(row) * stride + x * channels;
                    uint8_t* to = image->pixels + (static_cast<size_t>(row) * w + x) * 3;
                    to[0] = from[2];
                    to[1] = from[1];
                    to[2] = from[0];
                }
    }
    g_object_unref(pixbuf);
    return image;
}

}  // namespace ecc200::bench
