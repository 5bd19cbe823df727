#include "support/symbol_renderer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

namespace ecc200::testing {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Checked on the fitted box before it becomes an int, and again on the final size, ahead of
// allocating the buffer.
constexpr int kMaxPictureSide = 16384;

using Mat = double[3][3];

// Homography of the unit square onto the quadrilateral q[0..3] (fit corners
// (0,0), (1,0), (1,1), (0,1)), column-vector form. False when degenerate.
bool squareToQuad(const Vec2 q[4], Mat h) {
    // Both sums are zero for a parallelogram; g and k then vanish and the mapping is affine. For
    // the square (0,0), (6,0), (6,6), (0,6) the matrix just scales by 6.
    const double sx = q[0].x - q[1].x + q[2].x - q[3].x;
    const double sy = q[0].y - q[1].y + q[2].y - q[3].y;
    const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x;
    const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
    const double den = dx1 * dy2 - dx2 * dy1;
    // A zero denominator means that the two sides meeting at q[2] are parallel, so no mapping
    // exists.
    if (std::fabs(den) < 1e-12) return false;
    const double g = (sx * dy2 - dx2 * sy) / den;
    const double k = (dx1 * sy - sx * dy1) / den;
    h[0][0] = q[1].x - q[0].x + g * q[1].x;
    h[0][1] = q[3].x - q[0].x + k * q[3].x;
    h[0][2] = q[0].x;
    h[1][0] = q[1].y - q[0].y + g * q[1].y;
    h[1][1] = q[3].y - q[0].y + k * q[3].y;
    h[1][2] = q[0].y;
    h[2][0] = g;
    h[2][1] = k;
    h[2][2] = 1.0;
    return true;
}

// Cofactors divided by the determinant. The division matters although a homography has no fixed
// scale: apply reads the sign of w, and a true inverse gives 1/w, which stays positive for points
// in front of the horizon.
bool invert3(const Mat m, Mat out) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (std::fabs(det) < 1e-15) return false;
    const double s = 1.0 / det;
    out[0][0] = c00 * s;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * s;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * s;
    out[1][0] = c01 * s;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * s;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * s;
    out[2][0] = c02 * s;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * s;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * s;
    return true;
}

// Applies h to (a, b); false when the point lies on or behind the horizon.
bool apply(const Mat h, double a, double b, double& x, double& y) {
    const double w = h[2][0] * a + h[2][1] * b + h[2][2];
    // Written as a negated comparison so that a NaN is refused too.
    if (!(w > 1e-12)) return false;
    x = (h[0][0] * a + h[0][1] * b + h[0][2]) / w;
    y = (h[1][0] * a + h[1][1] * b + h[1][2]) / w;
    return std::isfinite(x) && std::isfinite(y);
}

// The outline must be a convex quadrilateral turning counter-clockwise
// (reading position, y up), so that the fit square maps onto it one to one.
bool isConvexCounterClockwise(const Vec2 q[4]) {
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = q[i];
        const Vec2& b = q[(i + 1) % 4];
        const Vec2& c = q[(i + 2) % 4];
        // Twice the signed area of the triangle a, b, c, positive for a left turn. Three corners
        // in a line give 0 and are refused, as is a clockwise outline.
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (!(cross > 1e-9)) return false;
    }
    return true;
}

// Doubles, so that supersampling, blur and noise add up without rounding in between.
struct ColorSum {
    double c[3];  // blue, green, red as stored
};

ColorSum toStored(const RgbColor& rgb) { return {{double(rgb.blue), double(rgb.green), double(rgb.red)}}; }

// Everything needed to draw one symbol once its corners are known.
struct PlacedSymbol {
    const ModuleMatrix* matrix = nullptr;
    RenderedSymbol geometry;
    std::vector<uint8_t> dark;  // matrix after damage
    ColorSum on{}, off{};
    Mat pictureToFit{};
    double dotRadius = 0.0;  // in modules; 0: square modules
    double growth = 0.0;     // dark squares grow by half of it a side (modules)
};

// Module boundaries 0, 1, ..., n moved by a smooth random drift of at most
// amplitude modules (none at the two ends), every module keeping at least a
// fifth of its width.
std::vector<double> driftedEdges(int n, double amplitude, uint32_t seed) {
    std::vector<double> edges(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) edges[i] = i;
    // Without drift, or with a single module and hence no inner edge, the boundaries stay at whole
    // numbers.
    if (!(amplitude > 0.0) || n < 2) return edges;
    // A sum of two sine waves that vanish at both ends.
    std::mt19937 gen(seed);
    // Whole numbers of half waves, 1 or 2 and 2 to 4, make both sines zero at t = 0 and t = 1.
    const int wave1 = 1 + static_cast<int>(gen() % 2), wave2 = 2 + static_cast<int>(gen() % 3);
    const double phase = (gen() % 1000) / 1000.0, mix = 0.3 + 0.4 * ((gen() % 1000) / 1000.0);
    std::vector<double> drift(static_cast<size_t>(n) + 1, 0.0);
    double largest = 0.0;
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        drift[i] = (1 - mix) * std::sin(kPi * wave1 * t) + mix * std::sin(kPi * wave2 * t) * std::cos(kPi * phase);
        largest = std::max(largest, std::fabs(drift[i]));
    }
    // Guards the division below when the waves cancel at each inner edge.
    if (largest <= 0.0) return edges;
    // Scales the drift so that its largest value is the amplitude: with a peak of 0.8 and an
    // amplitude of 0.4, a drift of 0.4 becomes 0.2.
    for (int i = 1; i < n; ++i) edges[i] = i + drift[i] * amplitude / largest;
    for (int i = 1; i <= n; ++i) edges[i] = std::max(edges[i], edges[i - 1] + 0.2);
    for (int i = n - 1; i >= 1; --i) edges[i] = std::min(edges[i], edges[i + 1] - 0.2);
    return edges;
}

// Index of the module that position x (in modules) lies in.
int moduleAt(const std::vector<double>& edges, double x) {
    const int last = static_cast<int>(edges.size()) - 2;
    // upper_bound finds the first edge beyond x, so the module starts one before it. With edges 0,
    // 1, 2, 3 a position of exactly 1 lies in module 1; the clamp puts 3 into module 2.
    const int i = static_cast<int>(std::upper_bound(edges.begin(), edges.end(), x) - edges.begin()) - 1;
    return std::clamp(i, 0, last);
}

// Corners run bottom-left, bottom-right, top-right, top-left, the order squareToQuad expects. Ten
// modules of 6 pixels reach 30 to either side of the centre. Positive angles turn
// counter-clockwise, and the corner offsets are added after the turn, so they are in picture axes.
void cornersBeforeFit(const ModuleMatrix& m, const RenderOptions& o, Vec2 out[4]) {
    const double hx = 0.5 * m.cols * o.moduleSize;
    const double hy = 0.5 * m.rows * o.moduleSize;
    const double local[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    const double a = o.rotationDegrees * kPi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const Vec2 c = o.hasCenter ? o.center : Vec2{0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        out[i].x = c.x + ca * local[i][0] - sa * local[i][1] + o.cornerOffsets[i].x;
        out[i].y = c.y + sa * local[i][0] + ca * local[i][1] + o.cornerOffsets[i].y;
    }
}

// Applies the listed and the random flips; records every flipped module.
void applyDamage(PlacedSymbol& s, const RenderOptions& o) {
    const ModuleMatrix& m = *s.matrix;
    s.dark = m.dark;
    std::set<std::pair<int, int>> flipped;
    for (const ModuleCell& cell : o.flippedModules) {
        if (cell.row < 0 || cell.col < 0 || cell.row >= m.rows || cell.col >= m.cols) continue;
        if (flipped.insert({cell.row, cell.col}).second) s.geometry.flipped.push_back(cell);
    }
    const size_t total = static_cast<size_t>(m.rows) * m.cols;
    const size_t wanted = std::min(total, flipped.size() + static_cast<size_t>(std::max(0, o.randomFlips)));
    std::mt19937 gen(o.seed);
    while (flipped.size() < wanted) {
        const size_t index = gen() % total;
        const int row = static_cast<int>(index / m.cols), col = static_cast<int>(index % m.cols);
        if (flipped.insert({row, col}).second) s.geometry.flipped.push_back({row, col});
    }
    for (const ModuleCell& cell : s.geometry.flipped) {
        uint8_t& d = s.dark[static_cast<size_t>(cell.row) * m.cols + cell.col];
        d = d ? 0 : 1;
    }
    if (o.mirrored) {
        for (int row = 0; row < m.rows; ++row)
            std::reverse(s.dark.begin() + static_cast<long>(row) * m.cols, s.dark.begin() + static_cast<long>(row + 1) * m.cols);
    }
    s.geometry.columnEdges = driftedEdges(m.cols, o.columnDrift, o.seed * 7919u + 1u);
    s.geometry.rowEdges = driftedEdges(m.rows, o.rowDrift, o.seed * 104729u + 2u);
    if (o.columnEdges.size() == static_cast<size_t>(m.cols) + 1) s.geometry.columnEdges = o.columnEdges;
    if (o.rowEdges.size() == static_cast<size_t>(m.rows) + 1) s.geometry.rowEdges = o.rowEdges;
}

// Builds both matrices from the corners, and has to run again whenever the corners move. After a
// false the symbol is only partly filled in and must not be drawn.
bool finishGeometry(PlacedSymbol& s, const Vec2 corners[4]) {
    for (int i = 0; i < 4; ++i) s.geometry.corners[i] = corners[i];
    if (!isConvexCounterClockwise(corners)) return false;
    if (!squareToQuad(corners, s.geometry.fitToPicture)) return false;
    return invert3(s.geometry.fitToPicture, s.pictureToFit);
}

// Bounding box of the symbol grown by the quiet zone, in picture coordinates.
bool grownBounds(const PlacedSymbol& s, double quietZone, double box[4]) {
    // The quiet zone is in modules and the fit square is 1 wide: 2 modules beside 10 columns are
    // 0.2. Under perspective the grown corners may cross the horizon, and the box then fails.
    const double du = quietZone / s.matrix->cols, dv = quietZone / s.matrix->rows;
    const double fit[4][2] = {{-du, -dv}, {1 + du, -dv}, {1 + du, 1 + dv}, {-du, 1 + dv}};
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (const auto& f : fit) {
        double x, y;
        if (!apply(s.geometry.fitToPicture, f[0], f[1], x, y)) return false;
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    }
    return true;
}

// Whether a point (in modules) lies within the round dot of its module,
// the dot centred between the module's edges.
bool insideDot(const PlacedSymbol& s, double x, double y, int col, int rowFromBottom) {
    const std::vector<double>& ce = s.geometry.columnEdges;
    const std::vector<double>& re = s.geometry.rowEdges;
    const double dx = x - 0.5 * (ce[col] + ce[col + 1]);
    const double dy = y - 0.5 * (re[rowFromBottom] + re[rowFromBottom + 1]);
    return dx * dx + dy * dy <= s.dotRadius * s.dotRadius;
}

// Whether a point (x, y in modules) of module (col, rowFromBottom) is dark
// once the dark squares have grown (or shrunk) by half the growth a side.
bool darkWithGrowth(const PlacedSymbol& s, double x, double y, int col, int rowFromBottom) {
    const std::vector<double>& ce = s.geometry.columnEdges;
    const std::vector<double>& re = s.geometry.rowEdges;
    const int rows = s.matrix->rows, cols = s.matrix->cols;
    auto darkAt = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= cols || r >= rows) return false;
        return s.dark[static_cast<size_t>(rows - 1 - r) * cols + c] != 0;
    };
    const double half = 0.5 * std::fabs(s.growth);
    const double left = x - ce[col], right = ce[col + 1] - x;
    const double below = y - re[rowFromBottom], above = re[rowFromBottom + 1] - y;
    if (s.growth < 0) {
        return darkAt(col, rowFromBottom) && left >= half && right >= half && below >= half && above >= half;
    }
    // The point is dark when a dark square grown by half reaches it: its own
    // module or a neighbour (diagonal ones too) within half of it.
    for (int dc = -1; dc <= 1; ++dc) {
        const double gapX = dc < 0 ? left : dc > 0 ? right : 0.0;
        if (gapX >= half && dc != 0) continue;
        for (int dr = -1; dr <= 1; ++dr) {
            const double gapY = dr < 0 ? below : dr > 0 ? above : 0.0;
            if (gapY >= half && dr != 0) continue;
            if (darkAt(col + dc, rowFromBottom + dr)) return true;
        }
    }
    return false;
}

// Composites one symbol over the picture buffer, supersampled.
void drawSymbol(const PlacedSymbol& s, int width, int height, int samples, std::vector<ColorSum>& buffer) {
    const Vec2* q = s.geometry.corners;
    double minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x);
        maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxY = std::max(maxY, q[i].y);
    }
    // Clamped before the conversion: a symbol placed far outside the picture
    // must not overflow an int.
    auto toPixel = [](double v, int limit) { return static_cast<int>(std::clamp(v, -2.0, limit + 2.0)); };
    const int x0 = std::max(0, toPixel(std::floor(minX), width) - 1);
    const int x1 = std::min(width - 1, toPixel(std::ceil(maxX), width) + 1);
    const int y0 = std::max(0, toPixel(std::floor(minY), height) - 1);
    const int y1 = std::min(height - 1, toPixel(std::ceil(maxY), height) + 1);
    const int rows = s.matrix->rows, cols = s.matrix->cols;
    const double perSample = 1.0 / (samples * samples);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int covered = 0;
            double sum[3] = {0, 0, 0};
            for (int j = 0; j < samples; ++j) {
                const double py = y - 0.5 + (j + 0.5) / samples;
                for (int i = 0; i < samples; ++i) {
                    const double px = x - 0.5 + (i + 0.5) / samples;
                    double u, v;
                    if (!apply(s.pictureToFit, px, py, u, v)) continue;
                    if (u < 0.0 || u >= 1.0 || v < 0.0 || v >= 1.0) continue;
                    const int col = moduleAt(s.geometry.columnEdges, u * cols);
                    const int rowFromBottom = moduleAt(s.geometry.rowEdges, v * rows);
                    const int row = rows - 1 - rowFromBottom;
                    bool dark = s.dark[static_cast<size_t>(row) * cols + col] != 0;
                    if (dark && s.dotRadius > 0.0)
                        dark = insideDot(s, u * cols, v * rows, col, rowFromBottom);
                    else if (s.growth != 0.0)
                        dark = darkWithGrowth(s, u * cols, v * rows, col, rowFromBottom);
                    const ColorSum& c = dark ? s.on : s.off;
                    for (int k = 0; k < 3; ++k) sum[k] += c.c[k];
                    ++covered;
                }
            }
            if (covered == 0) continue;
            ColorSum& p = buffer[static_cast<size_t>(y) * width + x];
            const double keep = 1.0 - covered * perSample;
            for (int k = 0; k < 3; ++k) p.c[k] = keep * p.c[k] + sum[k] * perSample;
        }
    }
}

// Separable Gaussian blur; pixels beyond the border repeat the border.
void blur(std::vector<ColorSum>& buffer, int width, int height, double sigma) {
    // Cut off at three sigma: 0.5 gives a radius of 2 and five weights.
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    if (radius < 1) return;
    std::vector<double> kernel(2 * radius + 1);
    double total = 0;
    for (int i = -radius; i <= radius; ++i) total += kernel[i + radius] = std::exp(-0.5 * i * i / (sigma * sigma));
    // With weights that sum to 1, an even area keeps its colour.
    for (double& k : kernel) k /= total;
    std::vector<ColorSum> tmp(buffer.size());
    for (int pass = 0; pass < 2; ++pass) {
        const bool horizontal = pass == 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ColorSum acc{{0, 0, 0}};
                for (int i = -radius; i <= radius; ++i) {
                    const int sx = horizontal ? std::clamp(x + i, 0, width - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + i, 0, height - 1);
                    const ColorSum& p = buffer[static_cast<size_t>(sy) * width + sx];
                    for (int k = 0; k < 3; ++k) acc.c[k] += kernel[i + radius] * p.c[k];
                }
                tmp[static_cast<size_t>(y) * width + x] = acc;
            }
        }
        // Each pass reads one buffer and writes the other, so blurred values never feed their own
        // pass; after the second swap the result is back in the caller's buffer.
        buffer.swap(tmp);
    }
}

// Standard normal numbers from mt19937's fixed sequence (Box-Muller), so the
// noise is the same with every standard library.
struct NormalSource {
    std::mt19937 gen;
    bool hasSpare = false;
    double spare = 0;
    explicit NormalSource(uint32_t seed) : gen(seed) {}
    double next() {
        // One pair of uniform numbers yields two normal ones; the second waits here for the next
        // call.
        if (hasSpare) {
            hasSpare = false;
            return spare;
        }
        // The half keeps u1 strictly between 0 and 1, so its logarithm is finite.
        const double u1 = (gen() + 0.5) / 4294967296.0;
        const double u2 = (gen() + 0.5) / 4294967296.0;
        const double r = std::sqrt(-2.0 * std::log(u1));
        spare = r * std::sin(2.0 * kPi * u2);
        hasSpare = true;
        return r * std::cos(2.0 * kPi * u2);
    }
};

// Writes the buffer (row 0 = the bottom row) into the image, with Gaussian
// noise of the given spread added.
void storePixels(const std::vector<ColorSum>& buffer, double noiseSigma, uint32_t seed, PixelImage& image) {
    const int width = image.width, height = image.height;
    NormalSource noise(seed * 2654435761u + 12345u);
    const bool noisy = noiseSigma > 0.0 && std::isfinite(noiseSigma);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.pixels + static_cast<size_t>(image.pageHeight - 1 - y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const ColorSum& p = buffer[static_cast<size_t>(y) * width + x];
            for (int k = 0; k < 3; ++k) {
                double v = p.c[k];
                if (noisy) v += noiseSigma * noise.next();
                row[x * 3 + k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
            }
        }
    }
}

std::vector<ColorSum> loadPixels(const PixelImage& image) {
    const int width = image.width, height = image.height;
    std::vector<ColorSum> buffer(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = image.pixels + static_cast<size_t>(image.pageHeight - 1 - y) * width * 3;
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) buffer[static_cast<size_t>(y) * width + x].c[k] = row[x * 3 + k];
    }
    return buffer;
}

}  // namespace

void blurPicture(PixelImage& image, double sigma) {
    if (!(sigma > 0.0) || !std::isfinite(sigma)) return;
    std::vector<ColorSum> buffer = loadPixels(image);
    blur(buffer, image.width, image.height, sigma);
    storePixels(buffer, 0.0, 0, image);
}

void addPictureNoise(PixelImage& image, double sigma, uint32_t seed) {
    if (!(sigma > 0.0) || !std::isfinite(sigma)) return;
    storePixels(loadPixels(image), sigma, seed, image);
}

RenderedPicture renderSymbols(const std::vector<SymbolInPicture>& symbols, const RenderOptions& picture) {
    RenderedPicture result;
    if (symbols.empty()) return result;
    if ((picture.pictureWidth == 0) != (picture.pictureHeight == 0)) return result;
    if (picture.pictureWidth < 0 || picture.pictureHeight < 0) return result;
    const bool autoFit = picture.pictureWidth == 0;

    std::vector<PlacedSymbol> placed(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) {
        const ModuleMatrix* m = symbols[i].matrix;
        const RenderOptions& o = symbols[i].options;
        if (!m || m->rows <= 0 || m->cols <= 0 || m->dark.size() != static_cast<size_t>(m->rows) * m->cols)
            return result;
        if (!(o.moduleSize > 0.0) || !std::isfinite(o.moduleSize)) return result;
        PlacedSymbol& s = placed[i];
        s.matrix = m;
        s.geometry.rows = m->rows;
        s.geometry.cols = m->cols;
        s.on = toStored(o.invert ? o.background : o.foreground);
        s.off = toStored(o.invert ? o.foreground : o.background);
        if (o.dotDiameter > 0.0 && std::isfinite(o.dotDiameter)) s.dotRadius = 0.5 * o.dotDiameter;
        if (std::isfinite(o.darkGrowth)) s.growth = o.darkGrowth;
        applyDamage(s, o);
        Vec2 corners[4];
        cornersBeforeFit(*m, o, corners);
        if (!autoFit && !o.hasCenter) {
            for (Vec2& c : corners) {
                c.x += 0.5 * (picture.pictureWidth - 1);
                c.y += 0.5 * (picture.pictureHeight - 1);
            }
        }
        if (!finishGeometry(s, corners)) return result;
    }

    int width = picture.pictureWidth, height = picture.pictureHeight;
    if (autoFit) {
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        for (const PlacedSymbol& s : placed) {
            double b[4];
            if (!grownBounds(s, std::max(0.0, picture.quietZone), b)) return result;
            box[0] = std::min(box[0], b[0]);
            box[1] = std::min(box[1], b[1]);
            box[2] = std::max(box[2], b[2]);
            box[3] = std::max(box[3], b[3]);
        }
        if (!(box[2] - box[0] < kMaxPictureSide) || !(box[3] - box[1] < kMaxPictureSide)) return result;
        width = std::max(1, static_cast<int>(std::ceil(box[2] - box[0] - 1e-9)));
        height = std::max(1, static_cast<int>(std::ceil(box[3] - box[1] - 1e-9)));
        // The grown box starts on the outer edge of pixel 0.
        const double shiftX = -0.5 - box[0], shiftY = -0.5 - box[1];
        for (PlacedSymbol& s : placed) {
            Vec2 corners[4];
            for (int i = 0; i < 4; ++i) corners[i] = {s.geometry.corners[i].x + shiftX, s.geometry.corners[i].y + shiftY};
            if (!finishGeometry(s, corners)) return result;
        }
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) return result;

    const ColorSum surroundings = toStored(picture.invert ? picture.foreground : picture.background);
    std::vector<ColorSum> buffer(static_cast<size_t>(width) * height, surroundings);
    const int samples = std::clamp(picture.supersampling, 1, 16);
    for (const PlacedSymbol& s : placed) drawSymbol(s, width, height, samples, buffer);
    if (picture.blurSigma > 0.0 && std::isfinite(picture.blurSigma)) blur(buffer, width, height, picture.blurSigma);

    PixelImage* image = createPixelImage(width, height);
    if (!image) return result;
    storePixels(buffer, picture.noiseSigma, picture.seed, *image);
    result.image = image;
    for (PlacedSymbol& s : placed) result.symbols.push_back(std::move(s.geometry));
    return result;
}

// The one set of options serves as both the symbol's and the picture's. The image is attached
// afterwards because it belongs to the picture, not to a symbol's geometry; the caller takes it
// over.
RenderedSymbol renderSymbol(const ModuleMatrix& matrix, const RenderOptions& options) {
    RenderedPicture picture = renderSymbols({SymbolInPicture{&matrix, options}}, options);
    RenderedSymbol result;
    if (!picture.image) return result;
    result = std::move(picture.symbols.front());
    result.image = picture.image;
    return result;
}

// (0, 0) is the bottom-left corner and (1, 1) the top-right. Unlike apply it does not test w,
// which is positive within the symbol but may not be far outside it.
Vec2 symbolPoint(const RenderedSymbol& symbol, double u, double v) {
    const auto& h = symbol.fitToPicture;
    const double w = h[2][0] * u + h[2][1] * v + h[2][2];
    return {(h[0][0] * u + h[0][1] * v + h[0][2]) / w, (h[1][0] * u + h[1][1] * v + h[1][2]) / w};
}

// Uses evenly spaced modules, without the drifted edges. In a symbol of 10 rows, row 0 lies at v =
// 0.95.
Vec2 moduleCenter(const RenderedSymbol& symbol, int row, int col) {
    return symbolPoint(symbol, (col + 0.5) / symbol.cols, (symbol.rows - 1 - row + 0.5) / symbol.rows);
}

}  // namespace ecc200::testing
