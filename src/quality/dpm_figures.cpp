#include "quality/dpm_figures.h"

#include "quality/reflectance_histogram.h"

namespace ecc200 {

CellContrastFigures cellContrastOf(const std::vector<double>& moduleSamples) {
    CellContrastFigures out;
    const ReflectanceHistogram h = reflectanceHistogram(moduleSamples);
    if (!h.measured || !(h.maximum > h.minimum)) return out;
    out.threshold = intermeansThreshold(moduleSamples, h.threshold, out.lightMean, out.darkMean);
    if (!(out.lightMean > 0) || !(out.lightMean > out.darkMean)) return out;
    out.cellContrast = (out.lightMean - out.darkMean) / out.lightMean;
    out.measured = true;
    return out;
}

}  // namespace ecc200
