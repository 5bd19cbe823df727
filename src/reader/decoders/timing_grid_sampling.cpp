#include "reader/decoders/timing_grid_sampling.h"

#include <cmath>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"

namespace ecc200 {

namespace {

// Samples per module along a timing line.
constexpr int kSamplesPerModule = 8;
// A change is looked for within this share of a module around its prediction.
constexpr double kSearchWindow = 0.5;

// Centres of the n modules of one timing line, which starts on at t = 0
// and alternates up to t = 1. The line runs along u (at v = across) when
// alongU is set, else along v (at u = across).
void measureLine(const PixelImage& image, const SymbolRegion& region, bool alongU, double across, int n,
                 double* centres) {
    const double pitch = 1.0 / n;
    const double step = pitch / kSamplesPerModule;
    const double level = 0.5 * (region.onColor + region.offColor);
    auto at = [&](double t) {
        return alongU ? fitPointProjection(image, region, t, across) : fitPointProjection(image, region, across, t);
    };
    double previousEdge = 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        // The change between module k and k + 1: on to off after an even module.
        const bool falling = k % 2 == 0;
        const double predicted = previousEdge + pitch;
        double best = predicted;
        double bestDistance = kSearchWindow * pitch;
        double t0 = predicted - kSearchWindow * pitch;
        double p0 = at(t0);
        for (int i = 1; i <= 2 * kSearchWindow * kSamplesPerModule; ++i) {
            const double t1 = t0 + step;
            const double p1 = at(t1);
            const bool crosses = falling ? (p0 >= level && p1 < level) : (p0 < level && p1 >= level);
            if (crosses) {
                const double t = t0 + step * (p0 - level) / (p0 - p1);
                if (std::fabs(t - predicted) < bestDistance) {
                    bestDistance = std::fabs(t - predicted);
                    best = t;
                }
            }
            t0 = t1;
            p0 = p1;
        }
        centres[k] = 0.5 * (previousEdge + best);
        previousEdge = best;
    }
    centres[n - 1] = 0.5 * (previousEdge + 1.0);
}

}  // namespace

int measureTimingGrid(const PixelImage& image, const SymbolRegion& region, ModuleCentres& centres) {
    const int rows = symbolAttribute(attrSymbolRows, region.sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, region.sizeIdx);
    if (rows < 2 || cols < 2 || rows > kMaxSymbolSide || cols > kMaxSymbolSide) return 0;
    centres.rows = rows;
    centres.cols = cols;
    // First across the even grid's timing lines, then once more across the
    // measured ones, since a drifting timing line leaves its even centre.
    double acrossRows = (cols - 0.5) / cols;
    double acrossCols = (rows - 0.5) / rows;
    for (int round = 0; round < 2; ++round) {
        measureLine(image, region, true, acrossCols, cols, centres.u);
        measureLine(image, region, false, acrossRows, rows, centres.v);
        acrossRows = centres.u[cols - 1];
        acrossCols = centres.v[rows - 1];
    }
    return 1;
}

DecodedMessage* decodeRegionOnTimingGrid(const PixelImage& image, const SymbolRegion& region, int fixLimit) {
    ModuleCentres centres;
    if (measureTimingGrid(image, region, centres) != 1) return nullptr;
    DecodedMessage* message = createMessage(region.sizeIdx);
    if (message == nullptr) return nullptr;
    if (sampleModulesAt(*message, image, region, centres) != 1) {
        destroyMessage(message);
        return nullptr;
    }
    return decodeSampledMessage(message, region.sizeIdx, fixLimit);
}

}  // namespace ecc200
