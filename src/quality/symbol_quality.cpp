// gradeSymbol: the checks of the input, the grid, then the figures.
#include "quality/symbol_quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "decode/symbol_size.h"
#include "quality/aperture_sampling.h"
#include "quality/grid_measurement.h"
#include "quality/ideal_symbol.h"
#include "quality/reflectance_histogram.h"
#include "quality/symbol_figures.h"

namespace ecc200 {

namespace {

SymbolQuality notMeasured(QualityMethod method, const std::string& reason) {
    SymbolQuality q;
    q.method = method;
    q.measured = false;
    q.reason = reason;
    return q;
}

bool finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string modulesTooSmall(double size) {
    char text[120];
    // Rounded down, so that a size just under the limit does not read as it.
    std::snprintf(text, sizeof text,
                  "modules of %.2f pixels (under %.0f): the figures cannot be measured reliably",
                  std::floor(size * 100.0) / 100.0, kSmallestModulePixels);
    return text;
}

// Pixels a module along the outline's edges from the finder corner.
double outlineModuleSize(const IdealSymbol& symbol, const PlaneHomography& fit) {
    const Vec2 a = applyHomography(fit, Vec2{0, 0});
    const Vec2 b = applyHomography(fit, Vec2{double(symbol.cols), 0});
    const Vec2 c = applyHomography(fit, Vec2{0, double(symbol.rows)});
    return 0.5 * (std::hypot(b.x - a.x, b.y - a.y) / symbol.cols + std::hypot(c.x - a.x, c.y - a.y) / symbol.rows);
}

// Whether the symbol is printed light on dark: its finder L and the other
// modules that should be dark read lighter, on the whole, than those that
// should be light (both polarities are read alike, and graded alike).
bool printedLightOnDark(const IdealSymbol& symbol, const PlaneHomography& fit, const ReflectanceView& view) {
    double dark = 0.0, light = 0.0;
    int darkCount = 0, lightCount = 0;
    for (int row = 0; row < symbol.rows; ++row) {
        for (int col = 0; col < symbol.cols; ++col) {
            const double r = view.interpolated(applyHomography(fit, moduleCoordinates(symbol, row, col)));
            if (r < 0) continue;
            if (symbol.isDark(row, col)) {
                dark += r;
                ++darkCount;
            } else {
                light += r;
                ++lightCount;
            }
        }
    }
    return darkCount > 0 && lightCount > 0 && dark / darkCount > light / lightCount;
}

// The threshold of the reflectance at module centres of the outline's fit
// (every module of the ring of quiet zone, of the symbol a module in so
// many, enough for the extremes): the first threshold, to measure the grid with.
double outlineThreshold(const IdealSymbol& symbol, const PlaneHomography& fit, const ReflectanceView& view) {
    constexpr int kSampledModules = 1024;
    const int modules = symbol.rows * symbol.cols;
    const int stride = std::max(1, modules / kSampledModules) | 1;  // odd: both colours of the clock tracks
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(modules / stride + 2 * (symbol.rows + symbol.cols) + 8));
    for (int row = -1; row <= symbol.rows; ++row) {
        for (int col = -1; col <= symbol.cols; ++col) {
            const bool ring = row < 0 || col < 0 || row == symbol.rows || col == symbol.cols;
            if (!ring && (row * symbol.cols + col) % stride != 0) continue;
            samples.push_back(view.interpolated(applyHomography(fit, moduleCoordinates(symbol, row, col))));
        }
    }
    return reflectanceHistogram(samples).threshold;
}

}  // namespace

SymbolQuality gradeSymbol(const GradedSymbolInput& input, QualityMethod method) {
    if (method != QualityMethod::iso15415 && method != QualityMethod::dpm29158) {
        return notMeasured(QualityMethod::iso15415, "unknown method");
    }
    if (input.picture == nullptr || input.picture->pixels == nullptr) return notMeasured(method, "no picture");
    const PixelImage& picture = *input.picture;
    if (symbolAttribute(attrSymbolRows, input.sizeIdx) < 0) return notMeasured(method, "unknown symbol size");
    for (const Vec2& c : input.corners) {
        if (!finite(c)) return notMeasured(method, "a corner is not a finite point");
    }
    IdealSymbol symbol;
    if (!buildIdealSymbol(input.sizeIdx, input.codewords, input.codewordCount, symbol)) {
        return notMeasured(method, "the codewords are not those of the symbol's size");
    }
    const PlaneHomography outline = outlineFit(symbol, input.corners);
    if (!outline.valid) return notMeasured(method, "the outline is degenerate");
    const double outlineSize = outlineModuleSize(symbol, outline);
    if (!(outlineSize >= kSmallestModulePixels)) return notMeasured(method, modulesTooSmall(outlineSize));

    const bool lightOnDark = printedLightOnDark(symbol, outline, ReflectanceView(picture));
    const double threshold = outlineThreshold(symbol, outline, ReflectanceView(picture, lightOnDark));
    const MeasuredGrid grid = measureGrid(picture, symbol, input.corners, threshold, lightOnDark);
    if (!grid.measured) return notMeasured(method, grid.reason);
    const double moduleSize = 0.5 * (grid.pitchAlongRows + grid.pitchAlongColumns);
    if (!(moduleSize >= kSmallestModulePixels)) return notMeasured(method, modulesTooSmall(moduleSize));
    return gradeMeasuredSymbol(picture, symbol, grid, input, method, lightOnDark);
}

}  // namespace ecc200
