// Picture files as a 32-bit bitmap object of the picture's natural size
// (loadPictureFile), or straight into a 24-bit picture with the same pixels
// (loadPictureFileImage), transparent parts composited on white.
#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/posix/bitmap_object.h"
#include "platform/posix/picture_files.h"

namespace ecc200 {

HBITMAP loadPictureFile(const char* path) {
    BitmapTarget target;
    if (decodePictureFile(path, target) != DecodeOutcome::decoded) return nullptr;
    return target.release();
}

PictureFileImage loadPictureFileImage(const char* path, AdmitPictureSize admit, void* user) {
    ImageTarget target(admit, user);
    switch (decodePictureFile(path, target)) {
        case DecodeOutcome::decoded: return PictureFileImage{ECC200_STATUS_DECODED, target.release()};
        case DecodeOutcome::refused: return PictureFileImage{target.refusal(), nullptr};
        default: return PictureFileImage{ECC200_STATUS_CANNOT_LOAD, nullptr};
    }
}

}  // namespace ecc200
