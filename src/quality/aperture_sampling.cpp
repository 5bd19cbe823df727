#include "quality/aperture_sampling.h"

#include <cmath>

namespace ecc200 {

double pixelReflectance(const PixelImage& picture, int x, int y) {
    uint8_t bgr[3];
    if (readPixel(picture, x, y, bgr) == 0) return -1.0;
    const double luma = 0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2];
    return luma * (100.0 / 255.0);
}

double reflectanceAt(const PixelImage& picture, const Vec2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return -1.0;
    const double fx = std::floor(p.x);
    const double fy = std::floor(p.y);
    if (fx < -1e6 || fx > 1e6 || fy < -1e6 || fy > 1e6) return -1.0;
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const double ax = p.x - fx;
    const double ay = p.y - fy;
    const double r00 = pixelReflectance(picture, x0, y0);
    const double r10 = pixelReflectance(picture, x0 + 1, y0);
    const double r01 = pixelReflectance(picture, x0, y0 + 1);
    const double r11 = pixelReflectance(picture, x0 + 1, y0 + 1);
    if (r00 < 0 || r10 < 0 || r01 < 0 || r11 < 0) return -1.0;
    return (1 - ay) * ((1 - ax) * r00 + ax * r10) + ay * ((1 - ax) * r01 + ax * r11);
}

ApertureSampler::ApertureSampler(const PixelImage& picture, double diameter) : picture_(picture) {
    // Pixels within the radius of the disc's centre pixel; at least that one.
    const double radius = diameter / 2.0;
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy <= radius * radius) offsets_.push_back(Offset{dx, dy});
        }
    }
    if (offsets_.empty()) offsets_.push_back(Offset{0, 0});
}

double ApertureSampler::sample(const Vec2& centre) const {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return -1.0;
    if (std::fabs(centre.x) > 1e6 || std::fabs(centre.y) > 1e6) return -1.0;
    const int cx = static_cast<int>(std::lround(centre.x));
    const int cy = static_cast<int>(std::lround(centre.y));
    double sum = 0.0;
    for (const Offset& o : offsets_) {
        const double r = pixelReflectance(picture_, cx + o.dx, cy + o.dy);
        if (r < 0) return -1.0;
        sum += r;
    }
    return sum / static_cast<double>(offsets_.size());
}

}  // namespace ecc200
