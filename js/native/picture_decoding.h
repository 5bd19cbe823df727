// Encoded pictures (PNG, JPEG, GIF, BMP) from memory, through stb_image.
#pragma once

#include <memory>

namespace ecc200js {

struct DecodedPicture {
    int status;  // ECC200_STATUS_DECODED when pixels holds the picture
    int width;
    int height;
    // width x height red, green, blue, alpha quads (ECC200_RGBA32).
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, nullptr};
};

// The picture's size is taken from its header first: more than maxPixels
// pixels is TOO_LARGE, before anything is allocated; bytes that are no
// picture, or a truncated one, are CANNOT_LOAD; memory running out during the
// decode is OUT_OF_MEMORY.
DecodedPicture decodePicture(const unsigned char* bytes, int length, long long maxPixels);

}  // namespace ecc200js
