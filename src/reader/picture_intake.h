// The three inputs of the full reader turned into a PixelImage: a pixel view
// in the caller's memory, a picture file, a bitmap. Sizes are checked against
// the pixel limit before anything of the picture is allocated.
#pragma once

#include <cstdint>

#include "ecc200.h"
#include "image/pixel_image.h"

namespace ecc200 {

struct PictureIntake {
    int status;         // ECC200_STATUS_DECODED (0) when image is set
    PixelImage* image;  // the caller's to destroy; null on failure
};

// A view of any ECC200_* format and stride; alpha is composited on white.
PictureIntake pictureFromView(const ecc200_image* view, int64_t maxPixels);

// Loaded exactly as DataMatrixDecodeImageFile loads it.
PictureIntake pictureFromFile(const char* path, int64_t maxPixels);

// Captured exactly as DataMatrixDecodeBitmap captures it.
PictureIntake pictureFromBitmap(HBITMAP bitmap, int64_t maxPixels);

// Bytes per pixel of a format; 0 for one that is not an ECC200_* format.
int viewBytesPerPixel(int format);

}  // namespace ecc200
