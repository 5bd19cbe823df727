#include "platform/wasm/picture_file.h"

#include <stb_image.h>
#include <sys/stat.h>

namespace ecc200 {

PictureFile::PictureFile(const char* path) {
    struct stat status {};
    if (path != nullptr && stat(path, &status) == 0 && S_ISREG(status.st_mode)) file_ = std::fopen(path, "rb");
}

PictureFile::~PictureFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool PictureFile::headerSize(int& width, int& height) const {
    int channels = 0;
    return file_ != nullptr && stbi_info_from_file(file_, &width, &height, &channels) && width >= 1 && height >= 1;
}

}  // namespace ecc200
