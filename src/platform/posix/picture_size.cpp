// The size a picture file announces, from the header as its decoder reads it.
#include "platform/platform.h"
#include "platform/posix/picture_files.h"

namespace ecc200 {

bool pictureFileSize(const char* path, int32_t& width, int32_t& height) {
    return announcedPictureSize(path, width, height);
}

}  // namespace ecc200
