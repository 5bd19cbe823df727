// Reflectance read from the picture: grey levels as percent (255 = 100 %),
// at a point, interpolated, and averaged over a synthetic circular aperture.
#pragma once

#include <vector>

#include "geometry/vec2.h"
#include "image/pixel_image.h"

namespace ecc200 {

// The grey level of pixel (x, y) in percent, from its luma (0.299 R +
// 0.587 G + 0.114 B); -1 outside the picture.
double pixelReflectance(const PixelImage& picture, int x, int y);

// Bilinear reflectance at a real point (pixel centres on integers);
// -1 when a pixel it needs lies outside the picture.
double reflectanceAt(const PixelImage& picture, const Vec2& p);

// The mean reflectance of the pixels whose centres lie in a disc of the
// given diameter, the stand-in for the measuring aperture of a verifier.
class ApertureSampler {
public:
    ApertureSampler(const PixelImage& picture, double diameter);
    // The mean over the disc around centre; -1 when part of the disc lies
    // outside the picture.
    double sample(const Vec2& centre) const;
    size_t pixelCount() const { return offsets_.size(); }

private:
    struct Offset {
        int dx;
        int dy;
    };
    const PixelImage& picture_;
    std::vector<Offset> offsets_;
};

}  // namespace ecc200
