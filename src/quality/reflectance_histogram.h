// The histogram of the aperture samples over the test area (the symbol and
// the ring of quiet zone around it) and the figures drawn from it: the
// highest and lowest reflectance and the global threshold between them.
#pragma once

#include <vector>

namespace ecc200 {

struct ReflectanceHistogram {
    bool measured = false;
    int counts[101] = {};  // samples by whole percent
    double maximum = 0.0;  // percent
    double minimum = 0.0;
    double threshold = 0.0;  // halfway between the two
};

// The histogram of samples (percent; negative ones are left out).
ReflectanceHistogram reflectanceHistogram(const std::vector<double>& samples);

// The threshold that splits the samples into two classes whose means it lies
// halfway between (iterated from the midpoint of the extremes), the
// threshold of the DPM method; the two class means are set too.
double intermeansThreshold(const std::vector<double>& samples, double start, double& lightMean,
                           double& darkMean);

}  // namespace ecc200
