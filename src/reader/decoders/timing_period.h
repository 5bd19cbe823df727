// How strongly the alternating sides of a rough outline repeat with the
// module pitch of each size: picks the sizes worth fitting without knowing
// where along the sides the modules lie (an outline off by half a module
// keeps the period, only its phase moves).
#pragma once

#include "image/pixel_image.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// Grey-level profiles just inside the top side (topLeft to topRight) and the
// right side (bottomRight to topRight) of the region's corners, a few lines
// deep. Filled by timingProfilesOf.
struct TimingProfiles {
    static constexpr int kDepths = 3;
    static constexpr int kMaxSamples = 2048;
    int samples[2];  // per side: 0 top, 1 right
    float grey[2][kDepths][kMaxSamples];
};

// 0 when a side is too short to sample or too long for the profile.
int timingProfilesOf(const PixelImage& image, const SymbolRegion& region, TimingProfiles& out);

// The strength (0 to 1) of the repeat of `periods` whole periods along side
// `side`, at the best depth.
double timingPeriodStrength(const TimingProfiles& profiles, int side, double periods);

}  // namespace ecc200
