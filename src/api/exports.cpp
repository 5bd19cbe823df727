// The five exported functions. Each turns its input into a picture (BMP
// reader, or the platform layer's bitmap capture and picture loading) and
// hands it to the decode loop; nothing thrown inside ever crosses this
// boundary.
#include "ecc200.h"

#include <cstdint>
#include <utility>

#include "api/decode_driver.h"
#include "image/bmp_reader.h"
#include "platform/platform.h"

namespace ecc200 {
namespace {

// Process-wide count of corrected errors; nothing feeds it, so it stays 0.
const int32_t fixedErrorCount = 0;

int decodeBitmap(HBITMAP bitmap, unsigned char* output, int* outputLength, int timeLimitMs) {
    if (bitmap == nullptr) return 0;
    return runDecodeLoop(ImagePtr(captureBitmap(bitmap)), output, outputLength, timeLimitMs);
}

}  // namespace
}  // namespace ecc200

extern "C" {

ECC200_API int ECC200_CALL DataMatrixDecodeBitmap(HBITMAP bitmap, unsigned char* output,
                                                  int* outputLength, int timeLimitMs) {
    if (output == nullptr || outputLength == nullptr) return 0;
    try {
        return ecc200::decodeBitmap(bitmap, output, outputLength, timeLimitMs);
    } catch (...) {
        return 0;
    }
}

ECC200_API int ECC200_CALL DataMatrixDecodeBitmapFile(const char* path, unsigned char* output,
                                                      int* outputLength, int threshold,
                                                      int timeLimitMs) {
    if (path == nullptr || output == nullptr || outputLength == nullptr) return 0;
    try {
        return ecc200::runDecodeLoop(ecc200::ImagePtr(ecc200::readBmpFile(path, threshold)), output, outputLength,
                                     timeLimitMs);
    } catch (...) {
        return 0;
    }
}

ECC200_API int ECC200_CALL DataMatrixDecodeImageFile(const char* path, unsigned char* output,
                                                     int* outputLength, int timeLimitMs) {
    if (path == nullptr || output == nullptr || outputLength == nullptr) return 0;
    HBITMAP bitmap = nullptr;
    ecc200::ImagePtr image;
    try {
        bitmap = ecc200::loadPictureFile(path);
        if (bitmap == nullptr) return 0;
        image.reset(ecc200::captureBitmap(bitmap));
    } catch (...) {
        image.reset();
    }
    // The loaded bitmap is not needed once captured: freed before the search,
    // so that the call never holds both copies of the picture and the cache.
    if (bitmap != nullptr) {
        try {
            ecc200::deleteBitmap(bitmap);
        } catch (...) {
        }
    }
    if (image == nullptr) return 0;
    try {
        return ecc200::runDecodeLoop(std::move(image), output, outputLength, timeLimitMs);
    } catch (...) {
        return 0;
    }
}

ECC200_API HBITMAP ECC200_CALL LoadImageEx(const char* path) {
    if (path == nullptr) return nullptr;
    try {
        return ecc200::loadPictureFile(path);
    } catch (...) {
        return nullptr;
    }
}

ECC200_API int ECC200_CALL GetFixedError(void) { return ecc200::fixedErrorCount; }
}
