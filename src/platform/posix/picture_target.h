// Where a picture decoder puts a picture: it announces the size once, before
// any pixel memory is allocated, and then hands over every row from the top,
// in the layout its library produces. The target turns each row into its own
// blue/green/red storage, transparent parts composited on white.
#pragma once

#include <cstdint>

struct Ecc200Bitmap;

namespace ecc200 {

struct PixelImage;

enum class RowLayout {
    grey,                // one byte a pixel
    rgb,                 // red, green, blue
    rgba,                // red, green, blue and a straight alpha
    premultipliedRgba,   // the same with the colours multiplied by the alpha
    bgr,                 // blue, green, red
    bgrx,                // blue, green, red and a byte that is not read
};

// Bytes a pixel of the layout takes.
int rowLayoutBytes(RowLayout layout);

class PictureTarget {
public:
    virtual ~PictureTarget() = default;
    // Called once with the decoded size (both >= 1). False stops the decoding:
    // the target refuses the size or cannot hold it.
    virtual bool begin(int32_t width, int32_t height) = 0;
    // Row y (0 = top) of width pixels; only after begin returned true.
    virtual void putRow(int32_t y, const uint8_t* pixels, RowLayout layout) = 0;
};

// Converts width pixels of the layout to blue, green, red, writing every
// step bytes (3 or 4; a fourth byte is left as it is).
void convertRowToBgr(const uint8_t* from, RowLayout layout, int32_t width, uint8_t* to, int step);

// A 32-bit bottom-up bitmap object, as loadPictureFile hands out.
class BitmapTarget final : public PictureTarget {
public:
    BitmapTarget() = default;
    BitmapTarget(const BitmapTarget&) = delete;
    BitmapTarget& operator=(const BitmapTarget&) = delete;
    ~BitmapTarget() override;  // destroys a bitmap not released
    bool begin(int32_t width, int32_t height) override;
    void putRow(int32_t y, const uint8_t* pixels, RowLayout layout) override;
    // The finished bitmap, now the caller's; null when begin never succeeded.
    Ecc200Bitmap* release();

private:
    Ecc200Bitmap* bitmap_ = nullptr;
};

// A 24-bit PixelImage, top row first. admit decides on the size first: a
// nonzero status from it refuses the picture.
class ImageTarget final : public PictureTarget {
public:
    using Admit = int (*)(int32_t width, int32_t height, void* user);
    ImageTarget(Admit admit, void* user) : admit_(admit), user_(user) {}
    ImageTarget(const ImageTarget&) = delete;
    ImageTarget& operator=(const ImageTarget&) = delete;
    ~ImageTarget() override;  // destroys a picture not released
    bool begin(int32_t width, int32_t height) override;
    void putRow(int32_t y, const uint8_t* pixels, RowLayout layout) override;
    // Why begin refused: admit's status, or ECC200_STATUS_OUT_OF_MEMORY; 0 otherwise.
    int refusal() const { return refusal_; }
    PixelImage* release();

private:
    Admit admit_;
    void* user_;
    PixelImage* image_ = nullptr;
    int refusal_ = 0;
};

}  // namespace ecc200
