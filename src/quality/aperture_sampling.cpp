#include "quality/aperture_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ecc200 {

namespace {

bool usable(double v) { return std::isfinite(v) && std::fabs(v) < kFarOutside; }

}  // namespace

ReflectanceView::ReflectanceView(const PixelImage& picture, bool lightOnDark)
    : picture_(picture),
      pixels_(picture.pixels),
      direct_(picture.scale == 1 && picture.pageHeight == picture.height && picture.pageWidth == picture.width),
      width_(picture.width),
      height_(picture.height),
      x0_(picture.xMinScaled),
      x1_(picture.xMaxScaled),
      y0_(picture.yMinScaled),
      y1_(picture.yMaxScaled),
      lightOnDark_(lightOnDark) {
    if (direct_) {
        // Straight reads need the addressable rectangle inside the stored one.
        if (x0_ < 0) x0_ = 0;
        if (y0_ < 0) y0_ = 0;
        if (x1_ > width_ - 1) x1_ = width_ - 1;
        if (y1_ > height_ - 1) y1_ = height_ - 1;
    }
}

double ReflectanceView::slowAt(int x, int y) const {
    uint8_t bgr[3];
    if (readPixel(picture_, x, y, bgr) == 0) return -1.0;
    return lumaOf(bgr);
}

double ReflectanceView::meanAround(int x, int y, const std::vector<int>& dx, const std::vector<int>& dy,
                                   const std::vector<ptrdiff_t>& byteOffsets, int reach) const {
    if (!contains(x - reach, y - reach) || !contains(x + reach, y + reach)) return -1.0;
    if (direct_) {
        // Channel sums first, one luma of their means: the same mean, fewer products.
        const uint8_t* centre = pixels_ + offset(x, y);
        uint32_t blue = 0, green = 0, red = 0;
        for (ptrdiff_t o : byteOffsets) {
            blue += centre[o];
            green += centre[o + 1];
            red += centre[o + 2];
        }
        const double n = static_cast<double>(byteOffsets.size());
        return polarised((0.114 * blue + 0.587 * green + 0.299 * red) * (100.0 / 255.0) / n);
    }
    double sum = 0.0;
    for (size_t k = 0; k < dx.size(); ++k) sum += slowAt(x + dx[k], y + dy[k]);
    return polarised(sum / static_cast<double>(dx.size()));
}

ApertureSampler::ApertureSampler(const ReflectanceView& view, double diameter) : view_(view) {
    // Pixels within the radius of the disc's centre pixel; at least that one.
    const double radius = diameter / 2.0;
    const int bound = static_cast<int>(std::ceil(radius));
    // reach_: how far the disc's pixels actually extend, which the test that
    // the disc lies in the picture uses (a disc of radius 2.4 reaches 2
    // pixels, not 3).
    reach_ = 0;
    for (int dy = -bound; dy <= bound; ++dy) {
        for (int dx = -bound; dx <= bound; ++dx) {
            if (dx * dx + dy * dy <= radius * radius) {
                dx_.push_back(dx);
                dy_.push_back(dy);
                reach_ = std::max(reach_, std::max(std::abs(dx), std::abs(dy)));
            }
        }
    }
    if (dx_.empty()) {
        dx_.push_back(0);
        dy_.push_back(0);
    }
    // y grows upward, rows are stored from the top: one row up is one row back.
    for (size_t k = 0; k < dx_.size(); ++k) {
        byteOffsets_.push_back((static_cast<ptrdiff_t>(-dy_[k]) * view.storedWidth() + dx_[k]) * 3);
    }
}

double ApertureSampler::sample(const Vec2& centre) const {
    if (!usable(centre.x) || !usable(centre.y)) return -1.0;
    const int cx = static_cast<int>(std::floor(centre.x + 0.5));
    const int cy = static_cast<int>(std::floor(centre.y + 0.5));
    return view_.meanAround(cx, cy, dx_, dy_, byteOffsets_, reach_);
}

}  // namespace ecc200
