#include "quality/reflectance_histogram.h"

#include <algorithm>
#include <cmath>

namespace ecc200 {

ReflectanceHistogram reflectanceHistogram(const std::vector<double>& samples) {
    ReflectanceHistogram h;
    bool any = false;
    for (double r : samples) {
        if (!(r >= 0)) continue;
        const int bin = std::min(100, static_cast<int>(std::floor(r + 0.5)));
        ++h.counts[bin];
        if (!any) {
            h.maximum = h.minimum = r;
            any = true;
        }
        h.maximum = std::max(h.maximum, r);
        h.minimum = std::min(h.minimum, r);
    }
    if (!any) return h;
    h.threshold = 0.5 * (h.maximum + h.minimum);
    h.measured = true;
    return h;
}

double intermeansThreshold(const std::vector<double>& samples, double start, double& lightMean,
                           double& darkMean) {
    double threshold = start;
    lightMean = darkMean = start;
    for (int pass = 0; pass < 32; ++pass) {
        double light = 0, dark = 0;
        int lightCount = 0, darkCount = 0;
        for (double r : samples) {
            if (!(r >= 0)) continue;
            if (r >= threshold) {
                light += r;
                ++lightCount;
            } else {
                dark += r;
                ++darkCount;
            }
        }
        if (lightCount == 0 || darkCount == 0) break;
        lightMean = light / lightCount;
        darkMean = dark / darkCount;
        const double next = 0.5 * (lightMean + darkMean);
        if (std::fabs(next - threshold) < 1e-6) break;
        threshold = next;
    }
    return threshold;
}

}  // namespace ecc200
