#include "decode/deconvolved_sampling.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "decode/data_module_states.h"
#include "decode/fixed_pattern_fit.h"
#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "geometry/color.h"
#include "geometry/mat3.h"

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

// The symbol's modules and the quiet-zone ring, row by row from row -1 and
// column -1; the model's pixels each with the modules they cover.
struct Model {
    int rows;
    int cols;
    std::vector<double> state;  // 0 off .. 1 on
    std::vector<char> fixed;    // held at its known state
    std::vector<double> level;  // each pixel's colour, 0 at the off level, 1 at the on level
    std::vector<int> firstCover;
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

    std::vector<double> raw;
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
            model.firstCover.push_back(static_cast<int>(first));
            raw.push_back(projectionOf(image, region, x, y));
        }
    model.firstCover.push_back(static_cast<int>(model.covers.size()));
    if (raw.size() < 16) return false;

    std::vector<double> sorted = raw;
    const size_t cut = static_cast<size_t>(kLevelShare * sorted.size());
    std::nth_element(sorted.begin(), sorted.begin() + cut, sorted.end());
    const double off = sorted[cut];
    std::nth_element(sorted.begin(), sorted.end() - 1 - cut, sorted.end());
    const double on = sorted[sorted.size() - 1 - cut];
    if (!(on - off > 1e-6)) return false;
    model.level.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) model.level[i] = (raw[i] - off) / (on - off);
    return true;
}

void solve(Model& model) {
    const size_t pixels = model.level.size();
    // Step length: the inverse of the largest total cover of one module.
    std::vector<double> coverSum(model.state.size(), 0.0);
    for (const Cover& c : model.covers) coverSum[c.module] += c.weight;
    const double largest = *std::max_element(coverSum.begin(), coverSum.end());
    if (!(largest > 1e-9)) return;
    const double step = 1.0 / largest;
    std::vector<double> gradient(model.state.size());
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        std::fill(gradient.begin(), gradient.end(), 0.0);
        for (size_t p = 0; p < pixels; ++p) {
            double predicted = 0.0;
            for (int k = model.firstCover[p]; k < model.firstCover[p + 1]; ++k)
                predicted += model.covers[k].weight * model.state[model.covers[k].module];
            const double residual = model.level[p] - predicted;
            for (int k = model.firstCover[p]; k < model.firstCover[p + 1]; ++k)
                gradient[model.covers[k].module] += model.covers[k].weight * residual;
        }
        for (size_t m = 0; m < model.state.size(); ++m)
            if (!model.fixed[m]) model.state[m] = std::clamp(model.state[m] + step * gradient[m], 0.0, 1.0);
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
        Model model{rows, cols, {}, {}, {}, {}, {}};
        const size_t modules = static_cast<size_t>(rows + 2) * (cols + 2);
        model.state.assign(modules, 0.5);
        model.fixed.assign(modules, 0);
        for (int r = -1; r <= rows; ++r)
            for (int c = -1; c <= cols; ++c) {
                const int known = fixedModuleState(sizeIdx, r, c);
                if (known < 0) continue;
                model.state[model.index(r, c)] = known;
                model.fixed[model.index(r, c)] = 1;
            }
        if (!buildModel(image, region, subsamples, model)) return nullptr;
        solve(model);
        message = createMessage(sizeIdx);
        if (message == nullptr) return nullptr;
        if (writeDataModuleStates(*message, sizeIdx, [&](int r, int c) { return model.state[model.index(r, c)] > 0.5; }) !=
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
