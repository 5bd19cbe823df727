#include "picture_decoding.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

#include "ecc200.h"

namespace ecc200js {

DecodedPicture decodePicture(const unsigned char* bytes, int length, long long maxPixels) {
    DecodedPicture picture{ECC200_STATUS_CANNOT_LOAD, 0, 0};
    if (bytes == nullptr || length <= 0) return picture;
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image itself refuses a header whose pixels would take a gigabyte
    // or more: that is a picture it cannot load.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels) || width < 1 || height < 1)
        return picture;
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels > maxPixels || pixels > INT32_MAX / 4) {
        picture.status = ECC200_STATUS_TOO_LARGE;
        return picture;
    }
    stbi_uc* rgba = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (rgba == nullptr) {
        const char* reason = stbi_failure_reason();
        if (reason != nullptr && std::strcmp(reason, "outofmem") == 0) picture.status = ECC200_STATUS_OUT_OF_MEMORY;
        return picture;
    }
    picture.status = ECC200_STATUS_DECODED;
    picture.width = width;
    picture.height = height;
    picture.pixels = std::unique_ptr<unsigned char, void (*)(void*)>(rgba, stbi_image_free);
    return picture;
}

}  // namespace ecc200js
