#include "platform/posix/pixbuf_decoding.h"

#include <climits>
#include <cstring>

#include "platform/posix/pixbuf_library.h"

namespace ecc200 {
namespace {

// gdk-pixbuf reads TIFF through libtiff's RGBA interface, which multiplies
// the colour by the alpha, and hands the result on unchanged although a
// pixbuf's colours are otherwise never premultiplied.
bool loaderPremultipliesAlpha(const PixbufLibrary& gdk, const char* path) {
    GdkPixbufFormat* format = gdk.getFileInfo(path, nullptr, nullptr);
    if (format == nullptr) return false;
    gchar* name = gdk.formatGetName(format);
    const bool tiff = name != nullptr && std::strcmp(name, "tiff") == 0;
    gdk.free(name);
    return tiff;
}

// Whether the file's header announces more pixels than a bitmap object can
// hold. Such a picture is refused before gdk-pixbuf allocates it: a few
// hundred bytes of GIF can claim gigabytes.
bool announcesTooManyPixels(const PixbufLibrary& gdk, const char* path) {
    int width = 0;
    int height = 0;
    if (gdk.getFileInfo(path, &width, &height) == nullptr) return false;
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height > INT32_MAX;
}

// Hands an 8-bit RGB or RGBA pixbuf's rows to the target; failed for any
// other layout.
DecodeOutcome deliver(const PixbufLibrary& gdk, const GdkPixbuf* pixbuf, bool premultiplied,
                      PictureTarget& target) {
    const int width = gdk.getWidth(pixbuf);
    const int height = gdk.getHeight(pixbuf);
    const int channels = gdk.getChannels(pixbuf);
    const bool alpha = gdk.getHasAlpha(pixbuf);
    const int rowstride = gdk.getRowstride(pixbuf);
    if (gdk.getColorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk.getBitsPerSample(pixbuf) != 8 ||
        channels != (alpha ? 4 : 3) || width < 1 || height < 1 ||
        static_cast<int64_t>(rowstride) < static_cast<int64_t>(width) * channels)
        return DecodeOutcome::failed;
    if (!target.begin(width, height)) return DecodeOutcome::refused;
    const RowLayout layout =
        !alpha ? RowLayout::rgb : premultiplied ? RowLayout::premultipliedRgba : RowLayout::rgba;
    const guint8* pixels = gdk.readPixels(pixbuf);
    for (int y = 0; y < height; ++y)
        target.putRow(y, pixels + static_cast<size_t>(y) * static_cast<size_t>(rowstride), layout);
    return DecodeOutcome::decoded;
}

}  // namespace

DecodeOutcome decodeWithPixbuf(const char* path, PictureTarget& target) {
    const PixbufLibrary* gdk = pixbufLibrary();
    if (gdk == nullptr || announcesTooManyPixels(*gdk, path)) return DecodeOutcome::failed;
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk->newFromFile(path, &error);
    DecodeOutcome outcome = DecodeOutcome::failed;
    // A loader that reports an error but still hands out a partial picture
    // counts as a failed load.
    if (pixbuf != nullptr && error == nullptr) {
        const bool premultiplied = gdk->getHasAlpha(pixbuf) && loaderPremultipliesAlpha(*gdk, path);
        outcome = deliver(*gdk, pixbuf, premultiplied, target);
    }
    if (error != nullptr) gdk->errorFree(error);
    if (pixbuf != nullptr) gdk->objectUnref(pixbuf);
    return outcome;
}

bool pixbufHeaderSize(const char* path, int32_t& width, int32_t& height) {
    const PixbufLibrary* gdk = pixbufLibrary();
    int w = 0;
    int h = 0;
    if (gdk == nullptr || gdk->getFileInfo(path, &w, &h) == nullptr || w < 1 || h < 1) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace ecc200
