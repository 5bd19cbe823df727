#include <algorithm>
#include <cstddef>

#include "reader/strategy_pictures.h"

namespace ecc200 {

bool derivedPictureCreate(DerivedPicture& out, int32_t width, int32_t height) {
    out = DerivedPicture{};
    out.scale = 1.0;
    out.image = createPixelImage(width, height);
    return out.image != nullptr;
}

Vec2 derivedPointToSource(const DerivedPicture& picture, const PixelImage& source, Vec2 point) {
    Vec2 p{(point.x - picture.offsetX) / picture.scale, (point.y - picture.offsetY) / picture.scale};
    // Mirrored last, as the source's width applies only once offset and scale are undone.
    if (picture.mirrored) p.x = (source.width - 1) - p.x;
    return p;
}

void borderLightColor(const PixelImage& image, bool inverted, uint8_t out[3]) {
    // Grey histogram of the outermost ring, then the mean colour of the
    // pixels at or above its 90th percentile.
    const int32_t w = image.width;
    const int32_t h = image.height;
    int64_t histogram[256] = {};
    int64_t ring = 0;
    auto visit = [&](auto&& use) {
        for (int32_t x = 0; x < w; ++x) {
            use(image.pixels + 3 * static_cast<size_t>(x));
            if (h > 1) use(image.pixels + 3 * (static_cast<size_t>(h - 1) * w + x));
        }
        // The corners are already counted, so the sides skip the first and last rows.
        for (int32_t y = 1; y + 1 < h; ++y) {
            use(image.pixels + 3 * static_cast<size_t>(y) * w);
            if (w > 1) use(image.pixels + 3 * (static_cast<size_t>(y) * w + w - 1));
        }
    };
    auto greyOf = [inverted](const uint8_t* p) { return inverted ? 255 - pixelGrey(p) : pixelGrey(p); };
    visit([&](const uint8_t* p) {
        ++histogram[greyOf(p)];
        ++ring;
    });
    int level = 255;
    // A 10 x 10 picture has 36 ring pixels, so the walk down stops once 4 are counted; ties at
    // that level all join the mean.
    for (int64_t above = 0; level > 0; --level) {
        above += histogram[level];
        if (above * 10 >= ring) break;
    }
    int64_t sum[3] = {0, 0, 0};
    int64_t count = 0;
    visit([&](const uint8_t* p) {
        if (greyOf(p) < level) return;
        for (int k = 0; k < 3; ++k) sum[k] += inverted ? 255 - p[k] : p[k];
        ++count;
    });
    for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(count > 0 ? (sum[k] + count / 2) / count : 255);
}

double noisyPixelShare(const PixelImage& image) {
    // Twice the grey level against the sum of the neighbours: noise of a
    // standard deviation of 8 levels or more exceeds it at most pixels.
    constexpr int kNoisyDifference = 2 * 12;
    int64_t noisy = 0;
    int64_t counted = 0;
    const size_t row = 3 * static_cast<size_t>(image.width);
    for (int32_t y = 0; y < image.height; y += 4) {
        const uint8_t* p = image.pixels + static_cast<size_t>(y) * row;
        for (int32_t x = 1; x + 1 < image.width; ++x) {
            const int d = 2 * pixelGrey(p + 3 * x) - pixelGrey(p + 3 * (x - 1)) - pixelGrey(p + 3 * (x + 1));
            noisy += d > kNoisyDifference || d < -kNoisyDifference;
            ++counted;
        }
    }
    return counted > 0 ? static_cast<double>(noisy) / counted : 0.0;
}

}  // namespace ecc200
