// gdk-pixbuf, loaded the first time a picture needs it. It reads the formats
// that the library's own decoders leave to it (GIF, TIFF, ICO, TGA, XBM, the
// rarer BMPs, ...). Neither the library nor its callers link it, so a
// program that reads PNG, JPEG and common BMP files never loads GLib.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace ecc200 {

// The functions used, typed after the installed header's declarations.
struct PixbufLibrary {
    decltype(&gdk_pixbuf_new_from_file) newFromFile;
    decltype(&gdk_pixbuf_get_file_info) getFileInfo;
    decltype(&gdk_pixbuf_format_get_name) formatGetName;
    decltype(&gdk_pixbuf_get_width) getWidth;
    decltype(&gdk_pixbuf_get_height) getHeight;
    decltype(&gdk_pixbuf_get_n_channels) getChannels;
    decltype(&gdk_pixbuf_get_has_alpha) getHasAlpha;
    decltype(&gdk_pixbuf_get_rowstride) getRowstride;
    decltype(&gdk_pixbuf_get_colorspace) getColorspace;
    decltype(&gdk_pixbuf_get_bits_per_sample) getBitsPerSample;
    decltype(&gdk_pixbuf_read_pixels) readPixels;
    decltype(&g_free) free;
    decltype(&g_error_free) errorFree;
    decltype(&g_object_unref) objectUnref;
};

// The library, loaded once for the whole process (on any thread, once);
// null when it is not installed or lacks a function.
const PixbufLibrary* pixbufLibrary();

}  // namespace ecc200
