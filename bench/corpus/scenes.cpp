#include "bench/corpus/scenes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/symbol_renderer.h"

namespace ecc200::bench {

namespace {

constexpr double kTwoPi = 6.283185307179586;

uint8_t clampByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Every pixel from a function of its position (x right, y down from the top
// row), red, green and blue from 0 to 255.
template <class Shade>
void shadeAll(PixelImage& image, Shade shade) {
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = image.pixels + static_cast<size_t>(y) * image.width * 3;
        for (int x = 0; x < image.width; ++x) {
            double rgb[3];
            shade(x, y, rgb);
            row[x * 3] = clampByte(rgb[2]);
            row[x * 3 + 1] = clampByte(rgb[1]);
            row[x * 3 + 2] = clampByte(rgb[0]);
        }
    }
}

struct Blob {
    double x, y, radius, rgb[3], weight;
};

// Colours that change smoothly: a two-colour ramp at any angle plus soft
// Gaussian blobs, computed on a coarse grid and interpolated.
void paintSoftField(PixelImage& image, RandomSource& random, int blobs, double vignette) {
    const int w = image.width, h = image.height;
    double a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = random.uniform(40, 230);
        b[k] = random.uniform(40, 230);
    }
    const double angle = random.uniform(0, kTwoPi);
    std::vector<Blob> list(blobs);
    for (Blob& blob : list) {
        blob = {random.uniform(0, w), random.uniform(0, h), random.uniform(0.08, 0.4) * std::max(w, h),
                {random.uniform(0, 255), random.uniform(0, 255), random.uniform(0, 255)}, random.uniform(0.4, 0.9)};
    }
    const int step = 8, gw = w / step + 2, gh = h / step + 2;
    std::vector<double> grid(static_cast<size_t>(gw) * gh * 3);
    const double diag = std::hypot(w, h);
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
            const double x = gx * step, y = gy * step;
            const double t = std::clamp(0.5 + ((x - w / 2.0) * std::cos(angle) + (y - h / 2.0) * std::sin(angle)) / diag, 0.0, 1.0);
            double c[3];
            for (int k = 0; k < 3; ++k) c[k] = a[k] + (b[k] - a[k]) * t;
            for (const Blob& blob : list) {
                const double d2 = ((x - blob.x) * (x - blob.x) + (y - blob.y) * (y - blob.y)) / (blob.radius * blob.radius);
                const double f = blob.weight * std::exp(-d2);
                for (int k = 0; k < 3; ++k) c[k] += (blob.rgb[k] - c[k]) * f;
            }
            const double r2 = ((x - w / 2.0) * (x - w / 2.0) + (y - h / 2.0) * (y - h / 2.0)) / (0.25 * diag * diag);
            for (int k = 0; k < 3; ++k) grid[(static_cast<size_t>(gy) * gw + gx) * 3 + k] = c[k] * (1.0 - vignette * r2);
        }
    shadeAll(image, [&](int x, int y, double rgb[3]) {
        const int gx = x / step, gy = y / step;
        const double fx = (x % step) / double(step), fy = (y % step) / double(step);
        for (int k = 0; k < 3; ++k) {
            auto at = [&](int i, int j) { return grid[(static_cast<size_t>(gy + j) * gw + gx + i) * 3 + k]; };
            rgb[k] = (1 - fy) * ((1 - fx) * at(0, 0) + fx * at(1, 0)) + fy * ((1 - fx) * at(0, 1) + fx * at(1, 1));
        }
    });
}

void paintPaper(PixelImage& image, RandomSource& random, double gradient) {
    const double base = random.uniform(228, 252);
    const double warm = random.uniform(0, 8);
    const double angle = random.uniform(0, kTwoPi);
    const double w = image.width, h = image.height, diag = std::hypot(w, h);
    shadeAll(image, [&](int x, int y, double rgb[3]) {
        const double t = ((x - w / 2) * std::cos(angle) + (y - h / 2) * std::sin(angle)) / diag;
        const double v = base + gradient * t;
        rgb[0] = v;
        rgb[1] = v - warm * 0.4;
        rgb[2] = v - warm;
    });
}

void paintSpecks(PixelImage& image, RandomSource& random, int count) {
    for (int i = 0; i < count; ++i) {
        const int x = random.between(0, image.width - 1), y = random.between(0, image.height - 1);
        const int r = random.between(0, 3);
        const uint8_t v = static_cast<uint8_t>(random.between(40, 170));
        fillEllipse(image, {x - r, y - r, x + r, y + r}, {v, v, v});
    }
}

void paintNoiseTexture(PixelImage& image, RandomSource& random, bool coloured) {
    shadeAll(image, [&](int, int, double rgb[3]) {
        const double v = random.uniform(0, 255);
        for (int k = 0; k < 3; ++k) rgb[k] = coloured ? random.uniform(0, 255) : v;
    });
}

void paintFabric(PixelImage& image, RandomSource& random) {
    const double period = random.uniform(3, 9);
    double warp[3], weft[3];
    for (int k = 0; k < 3; ++k) {
        warp[k] = random.uniform(30, 220);
        weft[k] = random.uniform(30, 220);
    }
    shadeAll(image, [&](int x, int y, double rgb[3]) {
        const int cx = static_cast<int>(x / period), cy = static_cast<int>(y / period);
        const bool over = ((cx + cy) & 1) != 0;  // plain weave
        const double fx = x / period - cx, fy = y / period - cy;
        const double shade = 0.7 + 0.3 * std::sin(3.14159 * (over ? fy : fx));
        for (int k = 0; k < 3; ++k) rgb[k] = (over ? warp[k] : weft[k]) * shade;
    });
}

void paintWood(PixelImage& image, RandomSource& random) {
    const double rings = random.uniform(0.05, 0.2), cx = random.uniform(-0.5, 1.5) * image.width;
    const double cy = random.uniform(2.0, 6.0) * image.height;  // centre far off: long grain
    const double p1 = random.uniform(0, kTwoPi), p2 = random.uniform(0, kTwoPi);
    shadeAll(image, [&](int x, int y, double rgb[3]) {
        const double wobble = 6 * std::sin(y * 0.011 + p1) + 3 * std::sin(x * 0.037 + y * 0.005 + p2);
        const double d = std::hypot(x - cx, y - cy) + wobble;
        const double g = 0.5 + 0.5 * std::sin(d * rings);
        const double fine = 0.08 * std::sin(y * 1.7 + x * 0.05);
        const double v = 0.65 + 0.25 * g * g + fine;
        rgb[0] = 200 * v;
        rgb[1] = 140 * v;
        rgb[2] = 80 * v;
    });
}

void paintChecker(PixelImage& image, double cell, uint8_t dark, uint8_t light) {
    shadeAll(image, [&](int x, int y, double rgb[3]) {
        const bool on = ((static_cast<int>(x / cell) + static_cast<int>(y / cell)) & 1) != 0;
        rgb[0] = rgb[1] = rgb[2] = on ? dark : light;
    });
}

void paintGraphPaper(PixelImage& image, RandomSource& random) {
    const int minor = random.between(8, 20), major = minor * 5;
    shadeAll(image, [&](int x, int y, double rgb[3]) {
        const bool majorLine = x % major < 2 || y % major < 2;
        const bool minorLine = x % minor == 0 || y % minor == 0;
        rgb[0] = majorLine ? 90 : minorLine ? 160 : 248;
        rgb[1] = majorLine ? 150 : minorLine ? 200 : 250;
        rgb[2] = majorLine ? 200 : minorLine ? 225 : 245;
    });
}

void paintBricks(PixelImage& image, RandomSource& random) {
    const int bh = random.between(20, 60), bw = bh * random.between(2, 3), mortar = std::max(2, bh / 8);
    const double base[3] = {random.uniform(140, 190), random.uniform(50, 90), random.uniform(30, 60)};
    shadeAll(image, [&](int x, int y, double rgb[3]) {
        const int row = y / bh;
        const int xs = x + (row & 1) * bw / 2;
        const bool joint = y % bh < mortar || xs % bw < mortar;
        // Each brick a little lighter or darker than the next.
        const uint32_t id = static_cast<uint32_t>(row * 7919 + xs / bw * 104729);
        const double tone = 0.8 + 0.4 * ((id * 2654435761u) >> 24) / 255.0;
        for (int k = 0; k < 3; ++k) rgb[k] = joint ? 200 : base[k] * tone;
    });
}

// A word's glyphs: two or three strokes each, from the edges, middles and
// diagonals of the glyph's box.
void paintGlyph(PixelImage& image, RandomSource& random, int left, int top, int gw, int gh, Rgb ink) {
    const double pen = std::max(1.0, gh / 7.0);
    const double l = left, r = left + gw, t = top, b = top - gh, m = top - gh / 2.0, c = left + gw / 2.0;
    const double strokes[8][4] = {{l, t, l, b}, {r, t, r, b}, {c, t, c, b}, {l, t, r, t},
                                  {l, m, r, m}, {l, b, r, b}, {l, t, r, b}, {l, b, r, t}};
    const PixelBox box{left - 1, top - gh - 1, left + gw + 1, top + 1};
    const int n = random.between(2, 3);
    for (int i = 0; i < n; ++i) {
        const auto& s = strokes[random.between(0, 7)];
        drawLine(image, s[0], s[1], s[2], s[3], pen, box, ink);
    }
}

void paintTable(PixelImage& image, RandomSource& random, const PixelBox& box, int glyphHeight) {
    const Rgb line = {60, 60, 60}, ink = {20, 20, 30};
    const int rowH = glyphHeight * 2, cols = random.between(3, 7);
    const int colW = std::max(glyphHeight * 3, (box.x1 - box.x0) / cols);
    for (int x = box.x0; x <= box.x1; x += colW) fillBox(image, {x, box.y0, x + 1, box.y1}, line);
    for (int y = box.y1; y >= box.y0; y -= rowH) {
        fillBox(image, {box.x0, y - 1, box.x1, y}, line);
        for (int x = box.x0; x + colW <= box.x1 + 1; x += colW)
            paintPrintedLines(image, random, {x + glyphHeight / 2, y - rowH + 2, x + colW - glyphHeight / 2, y - 3},
                              glyphHeight, ink);
    }
}

void paintPage(PixelImage& image, RandomSource& random, bool withTable) {
    paintPaper(image, random, random.uniform(0, 6));
    const int w = image.width, h = image.height;
    const int glyph = std::max(6, static_cast<int>(h / random.uniform(90, 140)));
    const int margin = w / 10;
    const Rgb ink = {static_cast<uint8_t>(random.between(0, 40)), static_cast<uint8_t>(random.between(0, 40)),
                     static_cast<uint8_t>(random.between(0, 50))};
    int top = h - margin;
    // A heading, then paragraphs (and a table in the middle).
    paintPrintedLines(image, random, {margin, top - 2 * glyph, w / 2, top}, 2 * glyph, ink);
    top -= 4 * glyph;
    while (top > margin) {
        const int lines = random.between(3, 9);
        const int bottom = std::max(margin, top - lines * glyph * 2);
        if (withTable && top < h / 2 + glyph * 10 && top > h / 2 - glyph * 10) {
            const int tableBottom = std::max(margin, top - glyph * 20);
            paintTable(image, random, {margin, tableBottom, w - margin, top}, glyph);
            top = tableBottom - 2 * glyph;
            continue;
        }
        paintPrintedLines(image, random, {margin, bottom, w - margin, top}, glyph, ink);
        top = bottom - 2 * glyph;
    }
}

void paintScreen(PixelImage& image, RandomSource& random) {
    const int w = image.width, h = image.height;
    const bool dark = random.chance(0.5);
    const uint8_t desk = dark ? 35 : 225;
    fillBox(image, {0, 0, w - 1, h - 1}, {desk, desk, static_cast<uint8_t>(desk + 10)});
    const int windows = random.between(2, 5);
    for (int i = 0; i < windows; ++i) {
        const int ww = random.between(w / 4, w * 3 / 4), wh = random.between(h / 4, h * 3 / 4);
        const int x0 = random.between(0, w - ww), y0 = random.between(0, h - wh);
        const uint8_t face = dark ? static_cast<uint8_t>(random.between(40, 70)) : 250;
        fillBox(image, {x0, y0, x0 + ww, y0 + wh}, {face, face, face});
        fillBox(image, {x0, y0 + wh - 24, x0 + ww, y0 + wh}, {40, 90, static_cast<uint8_t>(random.between(150, 220))});
        const uint8_t text = dark ? 220 : 30;
        paintPrintedLines(image, random, {x0 + 10, y0 + 10, x0 + ww - 10, y0 + wh - 34}, random.between(8, 13),
                          {text, text, text});
        // A row of icons along the bottom edge of the window.
        for (int x = x0 + 10; x + 16 < x0 + ww; x += 28)
            fillBox(image, {x, y0 + 4, x + 16, y0 + 20}, {static_cast<uint8_t>(random.between(0, 255)), 120, 200});
    }
}

}  // namespace

void paintPrintedLines(PixelImage& image, RandomSource& random, const PixelBox& box, int glyphHeight, Rgb ink) {
    const int gw = std::max(2, glyphHeight * 3 / 5), gap = std::max(1, glyphHeight / 5);
    const int lineStep = glyphHeight * 2;
    for (int top = box.y1; top - glyphHeight >= box.y0; top -= lineStep) {
        const int end = box.x1 - random.between(0, std::max(0, (box.x1 - box.x0) / 5));
        for (int x = box.x0; x + gw <= end;) {
            const int letters = random.between(2, 9);
            for (int i = 0; i < letters && x + gw <= end; ++i, x += gw + gap)
                paintGlyph(image, random, x, top, gw, glyphHeight, ink);
            x += gw;  // the space between words
        }
    }
}

PixelImage* paintScene(SceneKind kind, int variant, int width, int height, RandomSource& random) {
    PixelImage* image = createPixelImage(width, height);
    if (image == nullptr) return nullptr;
    PixelImage& im = *image;
    switch (kind) {
        case SceneKind::plain:
        case SceneKind::codes:
        case SceneKind::sheet:
            paintPaper(im, random, 0);
            break;
        case SceneKind::blank:
            paintPaper(im, random, variant == 1 ? random.uniform(8, 20) : 0);
            if (variant == 2) testing::addPictureNoise(im, random.uniform(1.5, 4), static_cast<uint32_t>(random.next()));
            if (variant == 3) paintSpecks(im, random, random.between(3, 30));
            break;
        case SceneKind::smooth:
            paintSoftField(im, random, variant == 0 ? 0 : random.between(4, 10), variant >= 2 ? 0.5 : 0.0);
            if (variant == 3)  // dim: the whole scene darker, with sensor noise
                shadeAll(im, [&](int x, int y, double rgb[3]) {
                    const uint8_t* p = im.pixels + (static_cast<size_t>(y) * im.width + x) * 3;
                    for (int k = 0; k < 3; ++k) rgb[k] = p[2 - k] * 0.35;
                });
            testing::addPictureNoise(im, random.uniform(1, 4), static_cast<uint32_t>(random.next()));
            break;
        case SceneKind::texture:
            if (variant == 0 || variant == 3) paintNoiseTexture(im, random, random.chance(0.5));
            if (variant == 1) paintFabric(im, random);
            if (variant == 2) paintWood(im, random);
            if (variant == 3) testing::blurPicture(im, random.uniform(0.7, 1.5));
            break;
        case SceneKind::grid:
            if (variant == 0) paintChecker(im, random.between(2, 4), 0, 255);
            if (variant == 1) paintChecker(im, random.between(40, 90), 20, 235);
            if (variant == 2) paintGraphPaper(im, random);
            if (variant == 3) {
                paintPaper(im, random, 0);
                paintTable(im, random, {width / 20, height / 20, width - width / 20, height - height / 20},
                           std::max(7, height / 80));
            }
            if (variant == 4) paintBricks(im, random);
            break;
        case SceneKind::text:
            if (variant <= 1) paintPage(im, random, variant == 1);
            else paintScreen(im, random);
            break;
        case SceneKind::rack:
            fillBox(im, {0, 0, width - 1, height - 1}, {45, 48, 55});
            break;
    }
    return image;
}

}  // namespace ecc200::bench
