#include "reader/decoders/deconvolved_sampling.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "decode/data_module_states.h"
#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "geometry/color.h"
#include "geometry/mat3.h"
#include "reader/decoders/fixed_pattern_fit.h"

namespace ecc200 {

namespace {

// Gradient steps of the solution.
constexpr int kIterations = 60;
// Largest symbol area, in pixels, that the model is built for.
constexpr double kMaxSymbolPixels = 400.0 * 400.0;
// The off and on levels: these shares of the darkest and lightest pixels of
// the symbol's area are passed over (noise, stray pixels).
constexpr double kLevelShare = 0.03;

struct Cover {
    int module;  // index into the module grid
    float weight;
};

// A pixel of the model: its colour (0 at the off level, 1 at the on level)
// and where its covers begin.
struct ModelPixel {
    double level;
    size_t firstCover;
};

// A module of the grid: its state from 0 (off) to 1 (on), whether it is held
// at its known state, and scratch for the solution.
struct ModelModule {
    double state;
    bool fixed;
    double coverSum;
    double gradient;
};

// The symbol's modules and the quiet-zone ring, row by row from row -1 and
// column -1; the model's pixels each with the modules they cover, the
// covers of pixel p from pixels[p].firstCover to pixels[p + 1].firstCover.
// (Containers of the model's own records only: the library exports no
// container code.)
struct Model {
    int rows;
    int cols;
    std::vector<ModelModule> modules;
    std::vector<ModelPixel> pixels;
    std::vector<Cover> covers;
    int index(int row, int col) const { return (row + 1) * (cols + 2) + (col + 1); }
};

double projectionOf(const PixelImage& image, const SymbolRegion& region, int x, int y) {
    uint8_t bytes[3] = {0, 0, 0};
    ColorVec colour;
    readPixel(image, x, y, bytes);
    colorFromPixel(colour, bytes);
    return colorAxisProject(region.colorAxis, colour);
}

bool buildModel(const PixelImage& image, const SymbolRegion& region, int subsamples, Model& model) {
    const int rows = model.rows;
    const int cols = model.cols;
    // The pixels whose centres lie within the outline grown by the ring.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (double u : {-1.0 / cols, 1.0 + 1.0 / cols})
        for (double v : {-1.0 / rows, 1.0 + 1.0 / rows}) {
            Vec2 p;
            if (!mat3ApplyPoint(p, Vec2{u, v}, region.fit2raw)) return false;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    if (!((x1 - x0) * (y1 - y0) <= kMaxSymbolPixels)) return false;
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(image.width - 1, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(image.height - 1, static_cast<int>(std::ceil(y1)));

    const double share = 1.0 / (subsamples * subsamples);
    for (int y = py0; y <= py1; ++y)
        for (int x = px0; x <= px1; ++x) {
            const size_t first = model.covers.size();
            bool inside = false;
            for (int sy = 0; sy < subsamples; ++sy)
                for (int sx = 0; sx < subsamples; ++sx) {
                    Vec2 fit;
                    const Vec2 p{x - 0.5 + (sx + 0.5) / subsamples, y - 0.5 + (sy + 0.5) / subsamples};
                    if (!mat3ApplyPoint(fit, p, region.raw2fit)) continue;
                    const int col = static_cast<int>(std::floor(fit.x * cols));
                    const int row = static_cast<int>(std::floor(fit.y * rows));
                    // Outside the ring the ground is off: it adds nothing.
                    if (row < -1 || col < -1 || row > rows || col > cols) continue;
                    if (row >= 0 && col >= 0 && row < rows && col < cols) inside = true;
                    const int m = model.index(row, col);
                    auto same = std::find_if(model.covers.begin() + first, model.covers.end(),
                                             [&](const Cover& c) { return c.module == m; });
                    if (same != model.covers.end())
                        same->weight += static_cast<float>(share);
                    else
                        model.covers.push_back(Cover{m, static_cast<float>(share)});
                }
            if (!inside) {
                model.covers.resize(first);
                continue;
            }
            model.pixels.push_back(ModelPixel{projectionOf(image, region, x, y), first});
        }
    const size_t count = model.pixels.size();
    if (count < 16) return false;
    // The end of the last pixel's covers.
    model.pixels.push_back(ModelPixel{0.0, model.covers.size()});

    std::unique_ptr<double[]> sorted(new double[count]);
    for (size_t i = 0; i < count; ++i) sorted[i] = model.pixels[i].level;
    const size_t cut = static_cast<size_t>(kLevelShare * count);
    std::nth_element(sorted.get(), sorted.get() + cut, sorted.get() + count);
    const double off = sorted[cut];
    std::nth_element(sorted.get(), sorted.get() + count - 1 - cut, sorted.get() + count);
    const double on = sorted[count - 1 - cut];
    if (!(on - off > 1e-6)) return false;
    for (size_t i = 0; i < count; ++i) model.pixels[i].level = (model.pixels[i].level - off) / (on - off);
    return true;
}

void solve(Model& model) {
    const size_t pixels = model.pixels.size() - 1;
    // Step length: the inverse of the largest total cover of one module.
    for (const Cover& c : model.covers) model.modules[c.module].coverSum += c.weight;
    double largest = 0.0;
    for (const ModelModule& m : model.modules) largest = std::max(largest, m.coverSum);
    if (!(largest > 1e-9)) return;
    const double step = 1.0 / largest;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        for (ModelModule& m : model.modules) m.gradient = 0.0;
        for (size_t p = 0; p < pixels; ++p) {
            const size_t first = model.pixels[p].firstCover;
            const size_t end = model.pixels[p + 1].firstCover;
            double predicted = 0.0;
            for (size_t k = first; k < end; ++k) predicted += model.covers[k].weight * model.modules[model.covers[k].module].state;
            const double residual = model.pixels[p].level - predicted;
            for (size_t k = first; k < end; ++k) model.modules[model.covers[k].module].gradient += model.covers[k].weight * residual;
        }
        for (ModelModule& m : model.modules)
            if (!m.fixed) m.state = std::clamp(m.state + step * m.gradient, 0.0, 1.0);
    }
}

}  // namespace

DecodedMessage* decodeRegionDeconvolved(const PixelImage& image, const SymbolRegion& region, int subsamples,
                                        int fixLimit) {
    const int sizeIdx = region.sizeIdx;
    const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
    if (rows < 1 || cols < 1 || subsamples < 1) return nullptr;
    DecodedMessage* message = nullptr;
    try {
        Model model{rows, cols, {}, {}, {}};
        model.modules.assign(static_cast<size_t>(rows + 2) * (cols + 2), ModelModule{0.5, false, 0.0, 0.0});
        for (int r = -1; r <= rows; ++r)
            for (int c = -1; c <= cols; ++c) {
                const int known = fixedModuleState(sizeIdx, r, c);
                if (known >= 0) model.modules[model.index(r, c)] = ModelModule{static_cast<double>(known), true, 0.0, 0.0};
            }
        if (!buildModel(image, region, subsamples, model)) return nullptr;
        solve(model);
        message = createMessage(sizeIdx);
        if (message == nullptr) return nullptr;
        if (writeDataModuleStates(*message, sizeIdx, [&](int r, int c) { return model.modules[model.index(r, c)].state > 0.5; }) !=
            1) {
            destroyMessage(message);
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        destroyMessage(message);
        return nullptr;
    }
    return decodeSampledMessage(message, sizeIdx, fixLimit);
}

}  // namespace ecc200
