#include "reader/picture_intake.h"

#include "platform/platform.h"
#include "reader/reader_memory.h"

namespace ecc200 {
namespace {

PictureIntake failed(int status) { return PictureIntake{status, nullptr}; }

// TOO_LARGE for more pixels than the limit or than a PixelImage can address.
int sizeStatus(int64_t width, int64_t height, int64_t maxPixels) {
    const int64_t pixels = width * height;
    if (pixels > maxPixels || pixels > INT32_MAX) return ECC200_STATUS_TOO_LARGE;
    return ECC200_STATUS_DECODED;
}

// One channel c of opacity a (0-255) over white, rounded.
uint8_t overWhite(unsigned c, unsigned a) {
    return static_cast<uint8_t>((c * a + 255u * (255u - a) + 127u) / 255u);
}

// One view pixel as blue, green, red.
void viewPixelToBgr(const unsigned char* p, int format, uint8_t* out) {
    switch (format) {
        case ECC200_GRAY8:
            out[0] = out[1] = out[2] = p[0];
            break;
        case ECC200_RGB24:
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            break;
        case ECC200_BGR24:
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            break;
        case ECC200_RGBA32:
            out[0] = overWhite(p[2], p[3]);
            out[1] = overWhite(p[1], p[3]);
            out[2] = overWhite(p[0], p[3]);
            break;
        default:  // ECC200_BGRA32
            out[0] = overWhite(p[0], p[3]);
            out[1] = overWhite(p[1], p[3]);
            out[2] = overWhite(p[2], p[3]);
            break;
    }
}

}  // namespace

int viewBytesPerPixel(int format) {
    switch (format) {
        case ECC200_GRAY8: return 1;
        case ECC200_RGB24:
        case ECC200_BGR24: return 3;
        case ECC200_RGBA32:
        case ECC200_BGRA32: return 4;
        default: return 0;
    }
}

PictureIntake pictureFromView(const ecc200_image* view, int64_t maxPixels) {
    if (view == nullptr || view->pixels == nullptr || view->width < 1 || view->height < 1)
        return failed(ECC200_STATUS_INVALID_ARGUMENT);
    const int bytes = viewBytesPerPixel(view->format);
    if (bytes == 0) return failed(ECC200_STATUS_INVALID_ARGUMENT);
    const int64_t rowBytes = static_cast<int64_t>(view->width) * bytes;
    const int64_t stride = view->stride == 0 ? rowBytes : view->stride;
    if (stride < rowBytes) return failed(ECC200_STATUS_INVALID_ARGUMENT);
    const int sized = sizeStatus(view->width, view->height, maxPixels);
    if (sized != ECC200_STATUS_DECODED) return failed(sized);

    PixelImage* image = readerCreatePixelImage(view->width, view->height);
    if (image == nullptr) return failed(ECC200_STATUS_OUT_OF_MEMORY);
    for (int32_t y = 0; y < view->height; ++y) {
        // Both store the top row first.
        const unsigned char* from = view->pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        uint8_t* to = image->pixels + static_cast<size_t>(y) * static_cast<size_t>(view->width) * 3;
        for (int32_t x = 0; x < view->width; ++x, from += bytes, to += 3)
            viewPixelToBgr(from, view->format, to);
    }
    return PictureIntake{ECC200_STATUS_DECODED, image};
}

PictureIntake pictureFromBitmap(HBITMAP bitmap, int64_t maxPixels) {
    int32_t width = 0;
    int32_t height = 0;
    if (bitmap == nullptr || !bitmapSize(bitmap, width, height))
        return failed(ECC200_STATUS_INVALID_ARGUMENT);
    const int sized = sizeStatus(width, height, maxPixels);
    if (sized != ECC200_STATUS_DECODED) return failed(sized);
    PixelImage* image = hookedAllocationFails() ? nullptr : captureBitmap(bitmap);
    // The handle was described, so what fails now is the copy: memory (or,
    // on Windows, the graphics system's resources) ran out.
    if (image == nullptr) return failed(ECC200_STATUS_OUT_OF_MEMORY);
    return PictureIntake{ECC200_STATUS_DECODED, image};
}

namespace {

// The size of the decoded picture, checked before its pixels are allocated.
int admitDecodedSize(int32_t width, int32_t height, void* maxPixels) {
    const int sized = sizeStatus(width, height, *static_cast<const int64_t*>(maxPixels));
    if (sized != ECC200_STATUS_DECODED) return sized;
    return hookedAllocationFails() ? ECC200_STATUS_OUT_OF_MEMORY : ECC200_STATUS_DECODED;
}

}  // namespace

PictureIntake pictureFromFile(const char* path, int64_t maxPixels) {
    if (path == nullptr || path[0] == '\0') return failed(ECC200_STATUS_INVALID_ARGUMENT);
    // A size the header announces is checked before the picture is decoded.
    // Where the header cannot be read, the loader decides (on Windows the
    // HTML image decoder may read formats that the size query does not).
    int32_t width = 0;
    int32_t height = 0;
    if (pictureFileSize(path, width, height)) {
        const int sized = sizeStatus(width, height, maxPixels);
        if (sized != ECC200_STATUS_DECODED) return failed(sized);
    }
    // The decoded size is checked again before the pixels are allocated.
    const PictureFileImage loaded = loadPictureFileImage(path, admitDecodedSize, &maxPixels);
    return PictureIntake{loaded.status, loaded.image};
}

}  // namespace ecc200
