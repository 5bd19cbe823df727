#include "platform/posix/pixbuf_library.h"

#include <dlfcn.h>

#include <mutex>

namespace ecc200 {
namespace {

// Looks up every function; false when one is missing.
template <typename Function>
bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

bool bindAll(void* handle, PixbufLibrary& library) {
    // GLib's functions are found through gdk-pixbuf, which depends on it.
    return bind(handle, "gdk_pixbuf_new_from_file", library.newFromFile) &&
           bind(handle, "gdk_pixbuf_get_file_info", library.getFileInfo) &&
           bind(handle, "gdk_pixbuf_format_get_name", library.formatGetName) &&
           bind(handle, "gdk_pixbuf_get_width", library.getWidth) &&
           bind(handle, "gdk_pixbuf_get_height", library.getHeight) &&
           bind(handle, "gdk_pixbuf_get_n_channels", library.getChannels) &&
           bind(handle, "gdk_pixbuf_get_has_alpha", library.getHasAlpha) &&
           bind(handle, "gdk_pixbuf_get_rowstride", library.getRowstride) &&
           bind(handle, "gdk_pixbuf_get_colorspace", library.getColorspace) &&
           bind(handle, "gdk_pixbuf_get_bits_per_sample", library.getBitsPerSample) &&
           bind(handle, "gdk_pixbuf_read_pixels", library.readPixels) &&
           bind(handle, "g_free", library.free) &&
           bind(handle, "g_error_free", library.errorFree) &&
           bind(handle, "g_object_unref", library.objectUnref);
}

std::once_flag loadOnce;
PixbufLibrary loaded{};
const PixbufLibrary* available = nullptr;

void load() {
    // Kept for the life of the process: GLib cannot be unloaded safely.
    void* handle = dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return;
    if (bindAll(handle, loaded)) {
        available = &loaded;
    } else {
        dlclose(handle);
    }
}

}  // namespace

const PixbufLibrary* pixbufLibrary() {
    try {
        std::call_once(loadOnce, load);
    } catch (...) {
        return nullptr;
    }
    return available;
}

}  // namespace ecc200
