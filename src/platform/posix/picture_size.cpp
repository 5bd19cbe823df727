// The size a picture file announces, from gdk-pixbuf's reading of its header.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include "platform/platform.h"

namespace ecc200 {

bool pictureFileSize(const char* path, int32_t& width, int32_t& height) {
    if (path == nullptr) return false;
    // Only regular files, as loadPictureFile reads them.
    struct stat status {};
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    int w = 0;
    int h = 0;
    if (gdk_pixbuf_get_file_info(path, &w, &h) == nullptr || w < 1 || h < 1) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace ecc200
