#include "platform/posix/picture_target.h"

#include "ecc200.h"
#include "image/pixel_image.h"
#include "platform/posix/bitmap_object.h"

namespace ecc200 {
namespace {

// One 8-bit channel of colour c with opacity a (0-255) over white, rounded.
uint8_t overWhite(unsigned c, unsigned a) {
    return static_cast<uint8_t>((c * a + 255u * (255u - a) + 127u) / 255u);
}

// The same for a channel already multiplied by its opacity.
uint8_t premultipliedOverWhite(unsigned c, unsigned a) {
    const unsigned sum = c + (255u - a);
    return static_cast<uint8_t>(sum > 255u ? 255u : sum);
}

// Red, green, blue and alpha pixels composited on white by mix.
template <uint8_t (*mix)(unsigned, unsigned)>
void convertAlphaRow(const uint8_t* from, int32_t width, uint8_t* to, int step) {
    for (int32_t x = 0; x < width; ++x, from += 4, to += step) {
        to[0] = mix(from[2], from[3]);
        to[1] = mix(from[1], from[3]);
        to[2] = mix(from[0], from[3]);
    }
}

}  // namespace

int rowLayoutBytes(RowLayout layout) {
    switch (layout) {
        case RowLayout::grey: return 1;
        case RowLayout::rgb:
        case RowLayout::bgr: return 3;
        default: return 4;
    }
}

void convertRowToBgr(const uint8_t* from, RowLayout layout, int32_t width, uint8_t* to, int step) {
    switch (layout) {
        case RowLayout::grey:
            for (int32_t x = 0; x < width; ++x, from += 1, to += step) to[0] = to[1] = to[2] = from[0];
            break;
        case RowLayout::rgb:
            for (int32_t x = 0; x < width; ++x, from += 3, to += step) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
            break;
        case RowLayout::bgr:
        case RowLayout::bgrx: {
            const int bytes = rowLayoutBytes(layout);
            for (int32_t x = 0; x < width; ++x, from += bytes, to += step) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
            break;
        }
        case RowLayout::rgba: convertAlphaRow<overWhite>(from, width, to, step); break;
        case RowLayout::premultipliedRgba: convertAlphaRow<premultipliedOverWhite>(from, width, to, step); break;
    }
}

BitmapTarget::~BitmapTarget() {
    if (bitmap_ != nullptr) destroyBitmapObject(bitmap_);
}

bool BitmapTarget::begin(int32_t width, int32_t height) {
    if (bitmap_ != nullptr) return false;
    bitmap_ = createBlankBitmapObject(width, height, 32, false);
    return bitmap_ != nullptr;
}

void BitmapTarget::putRow(int32_t y, const uint8_t* pixels, RowLayout layout) {
    // The bitmap stores the bottom row first.
    uint8_t* to = bitmap_->bits + static_cast<size_t>(bitmap_->height - 1 - y) * bitmap_->stride;
    convertRowToBgr(pixels, layout, bitmap_->width, to, 4);
}

Ecc200Bitmap* BitmapTarget::release() {
    Ecc200Bitmap* bitmap = bitmap_;
    bitmap_ = nullptr;
    return bitmap;
}

ImageTarget::~ImageTarget() {
    if (image_ != nullptr) destroyPixelImage(image_);
}

bool ImageTarget::begin(int32_t width, int32_t height) {
    if (image_ != nullptr) return false;
    refusal_ = admit_(width, height, user_);
    if (refusal_ != ECC200_STATUS_DECODED) return false;
    image_ = createPixelImage(width, height);
    if (image_ == nullptr) refusal_ = ECC200_STATUS_OUT_OF_MEMORY;
    return image_ != nullptr;
}

void ImageTarget::putRow(int32_t y, const uint8_t* pixels, RowLayout layout) {
    const size_t rowBytes = static_cast<size_t>(image_->width) * 3;
    convertRowToBgr(pixels, layout, image_->width, image_->pixels + static_cast<size_t>(y) * rowBytes, 3);
}

PixelImage* ImageTarget::release() {
    PixelImage* image = image_;
    image_ = nullptr;
    return image;
}

}  // namespace ecc200
