/*
 * Paints a seeded pile of turned rectangles over a grey picture. The renderer draws the parameters
 * of one patch at a time from a single generator and paints it at once, so later patches cover
 * earlier ones. The sequence of draws determines the picture: adding, dropping or reordering one
 * changes what a seed gives.
 */
#include "support/clutter_picture.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ecc200::testing {

namespace {

struct Patch {
    double cx, cy;      // centre
    double halfW, halfH;
    double cosA, sinA;  // turn
    double stripe;      // stripe width in pixels; 0 for a plain patch
    uint8_t colour[2][3];
};

void paintPatch(PixelImage& image, const Patch& p) {
    // Half the diagonal is the farthest a corner can lie from the centre at whatever turn; the
    // extra pixel makes up for the truncation to int.
    const double reach = std::hypot(p.halfW, p.halfH) + 1;
    const int x0 = std::max(0, static_cast<int>(p.cx - reach));
    const int x1 = std::min(image.width - 1, static_cast<int>(p.cx + reach));
    const int y0 = std::max(0, static_cast<int>(p.cy - reach));
    const int y1 = std::min(image.height - 1, static_cast<int>(p.cy + reach));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x - p.cx, dy = y - p.cy;
            // Turns the offset back into the patch's own axes, where the inside test is a plain
            // comparison with the half sizes.
            const double u = dx * p.cosA + dy * p.sinA;
            const double v = -dx * p.sinA + dy * p.cosA;
            if (std::fabs(u) > p.halfW || std::fabs(v) > p.halfH) continue;
            int shade = 0;
            // u + halfW starts at 0 on the left edge, so with stripes of 4 pixels 0 to 3.9 takes
            // the first colour and 4 to 7.9 the second.
            if (p.stripe > 0) shade = static_cast<int>(std::floor((u + p.halfW) / p.stripe)) & 1;
            // Rows are stored top first; y counts upward.
            uint8_t* px = image.pixels + (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 3;
            std::copy(p.colour[shade], p.colour[shade] + 3, px);
        }
    }
}

}  // namespace

PixelImage* renderClutter(int width, int height, uint32_t seed) {
    PixelImage* image = createPixelImage(width, height);
    if (image == nullptr) return nullptr;
    std::fill(image->pixels, image->pixels + static_cast<size_t>(width) * height * 3, uint8_t{128});
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // One patch per 1500 pixels, at least one: 300 by 200 gives 40.
    const int patches = std::max(1, width * height / 1500);
    for (int k = 0; k < patches; ++k) {
        Patch p{};
        p.cx = unit(rng) * width;
        p.cy = unit(rng) * height;
        p.halfW = 4 + unit(rng) * 36;
        p.halfH = 4 + unit(rng) * 36;
        const double angle = unit(rng) * 3.14159265358979323846;
        p.cosA = std::cos(angle);
        p.sinA = std::sin(angle);
        // About three patches in ten get stripes, 2 to 7 whole pixels wide. The width is drawn for
        // striped patches alone, so the number of draws differs between patches.
        p.stripe = unit(rng) < 0.3 ? 2 + std::floor(unit(rng) * 6) : 0;
        for (auto& colour : p.colour) {
            for (uint8_t& channel : colour) channel = static_cast<uint8_t>(rng() & 0xFF);
        }
        paintPatch(*image, p);
    }
    return image;
}

}  // namespace ecc200::testing
