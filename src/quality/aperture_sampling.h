// Reflectance read from the picture: grey levels as percent (255 = 100 %),
// at a point, interpolated, and averaged over a synthetic circular aperture.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/vec2.h"
#include "image/pixel_image.h"

namespace ecc200 {

// Far enough outside any picture to mean "not a pixel".
constexpr double kFarOutside = 1e6;

// The picture's pixels as reflectance: the luma (0.299 R + 0.587 G +
// 0.114 B) of pixel (x, y) in percent. Pictures of one pixel per stored
// pixel are read straight from memory, others through readPixel. A view of
// a light-on-dark symbol reads 100 minus the luma, so that the symbol's dark
// modules read dark as in the usual polarity and every figure is measured
// the same way in both (the reported reflectances are turned back).
class ReflectanceView {
public:
    explicit ReflectanceView(const PixelImage& picture, bool lightOnDark = false);

    bool lightOnDark() const { return lightOnDark_; }

    int storedWidth() const { return width_; }
    bool contains(int x, int y) const { return x >= x0_ && x <= x1_ && y >= y0_ && y <= y1_; }
    // -1 outside the picture.
    double at(int x, int y) const {
        if (!contains(x, y)) return -1.0;
        return polarised(direct_ ? lumaOf(pixels_ + offset(x, y)) : slowAt(x, y));
    }
    // Bilinear reflectance at a real point (pixel centres on integers); -1
    // when a pixel it needs lies outside the picture. Inline: the grid
    // measurement reads every profile through it.
    double interpolated(const Vec2& p) const {
        if (!(std::fabs(p.x) < kFarOutside) || !(std::fabs(p.y) < kFarOutside)) return -1.0;
        const double fx = std::floor(p.x);
        const double fy = std::floor(p.y);
        const int x = static_cast<int>(fx);
        const int y = static_cast<int>(fy);
        if (!contains(x, y) || !contains(x + 1, y + 1)) return -1.0;
        const double ax = p.x - fx;
        const double ay = p.y - fy;
        double r00, r10, r01, r11;
        if (direct_) {
            // Pixel (x, y + 1) is stored one row before pixel (x, y).
            const uint8_t* q = pixels_ + offset(x, y);
            const ptrdiff_t up = -static_cast<ptrdiff_t>(width_) * 3;
            r00 = lumaOf(q);
            r10 = lumaOf(q + 3);
            r01 = lumaOf(q + up);
            r11 = lumaOf(q + up + 3);
        } else {
            r00 = slowAt(x, y);
            r10 = slowAt(x + 1, y);
            r01 = slowAt(x, y + 1);
            r11 = slowAt(x + 1, y + 1);
        }
        return polarised((1 - ay) * ((1 - ax) * r00 + ax * r10) + ay * ((1 - ax) * r01 + ax * r11));
    }
    // The mean over the pixels at offsets (in pixels) from (x, y), all
    // inside; -1 when one is outside.
    double meanAround(int x, int y, const std::vector<int>& dx, const std::vector<int>& dy,
                      const std::vector<ptrdiff_t>& byteOffsets, int reach) const;

private:
    static double lumaOf(const uint8_t* bgr) {
        return (0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2]) * (100.0 / 255.0);
    }
    ptrdiff_t offset(int x, int y) const {
        return (static_cast<ptrdiff_t>(height_ - 1 - y) * width_ + x) * 3;
    }
    double slowAt(int x, int y) const;
    double polarised(double luma) const { return lightOnDark_ ? 100.0 - luma : luma; }

    const PixelImage& picture_;
    const uint8_t* pixels_;
    bool direct_;
    int width_;
    int height_;
    int x0_, x1_, y0_, y1_;
    bool lightOnDark_;
};

// The mean reflectance of the pixels whose centres lie in a disc of the
// given diameter, the stand-in for the measuring aperture of a verifier.
class ApertureSampler {
public:
    ApertureSampler(const ReflectanceView& view, double diameter);
    // The mean over the disc around centre; -1 when some of the disc lies
    // outside the picture.
    double sample(const Vec2& centre) const;
    size_t pixelCount() const { return dx_.size(); }

private:
    const ReflectanceView& view_;
    std::vector<int> dx_;
    std::vector<int> dy_;
    std::vector<ptrdiff_t> byteOffsets_;  // for pictures read straight from memory
    int reach_ = 0;
};

}  // namespace ecc200
