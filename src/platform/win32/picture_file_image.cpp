// A picture file as a picture: the loaded bitmap is captured and deleted.
#include "image/pixel_image.h"
#include "platform/platform.h"

namespace ecc200 {

PictureFileImage loadPictureFileImage(const char* path, AdmitPictureSize admit, void* user) {
    HBITMAP bitmap = loadPictureFile(path);
    int32_t width = 0;
    int32_t height = 0;
    if (bitmap == nullptr || !bitmapSize(bitmap, width, height)) {
        if (bitmap != nullptr) deleteBitmap(bitmap);
        return PictureFileImage{ECC200_STATUS_CANNOT_LOAD, nullptr};
    }
    const int admitted = admit(width, height, user);
    // The handle was described, so what fails now is the copy: memory or the
    // graphics system's resources ran out.
    PixelImage* image = admitted == ECC200_STATUS_DECODED ? captureBitmap(bitmap) : nullptr;
    deleteBitmap(bitmap);
    if (admitted != ECC200_STATUS_DECODED) return PictureFileImage{admitted, nullptr};
    if (image == nullptr) return PictureFileImage{ECC200_STATUS_OUT_OF_MEMORY, nullptr};
    return PictureFileImage{ECC200_STATUS_DECODED, image};
}

}  // namespace ecc200
