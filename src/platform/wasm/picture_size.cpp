// The size a picture file announces, from stb_image's reading of its header.
#include "platform/platform.h"
#include "platform/wasm/picture_file.h"

namespace ecc200 {

bool pictureFileSize(const char* path, int32_t& width, int32_t& height) {
    int w = 0;
    int h = 0;
    if (!PictureFile(path).headerSize(w, h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace ecc200
