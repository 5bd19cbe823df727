// Picture files through stb_image (PNG, JPEG, GIF, BMP): a 32-bit bitmap
// object of the picture's natural size, transparent parts composited on white.
#include <stb_image.h>

#include <climits>
#include <cstdint>

#include "platform/platform.h"
#include "platform/posix/bitmap_object.h"
#include "platform/wasm/over_white.h"
#include "platform/wasm/picture_file.h"

namespace ecc200 {
namespace {

// Frees stb_image's pixels on every way out.
struct DecodedPixels {
    stbi_uc* pixels;
    ~DecodedPixels() { stbi_image_free(pixels); }
};

}  // namespace

HBITMAP loadPictureFile(const char* path) {
    PictureFile in(path);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header's size is checked before stb_image allocates: a few hundred
    // bytes of GIF or PNG can claim gigabytes.
    if (!in.headerSize(width, height) || static_cast<int64_t>(width) * height > INT32_MAX / 4) return nullptr;
    DecodedPixels decoded{stbi_load_from_file(in.get(), &width, &height, &channels, 4)};
    if (decoded.pixels == nullptr) return nullptr;

    Ecc200Bitmap* bitmap = createBlankBitmapObject(width, height, 32, false);
    if (bitmap == nullptr) return nullptr;
    for (int y = 0; y < height; ++y) {
        // stb_image's first row is the top row; the bitmap stores the bottom row first.
        const stbi_uc* from = decoded.pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        uint8_t* to = bitmap->bits + static_cast<size_t>(height - 1 - y) * bitmap->stride;
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            to[0] = overWhite(from[2], from[3]);
            to[1] = overWhite(from[1], from[3]);
            to[2] = overWhite(from[0], from[3]);
            to[3] = 0;
        }
    }
    return bitmap;
}

}  // namespace ecc200
