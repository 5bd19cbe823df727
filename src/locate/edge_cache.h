// Per-pixel colour-gradient analysis, computed once and reused.
//
// A pixel's entry holds the channel sums of all four directions, filled by
// the first question about the pixel; every answer is then worked out from
// those sums for the question asked. An answer is thus a function of the
// pixels, the position and the mask alone, whatever was asked before, and the
// cache can be shared by threads searching one picture.
#pragma once

#include <cstdint>

#include "geometry/color.h"
#include "image/pixel_image.h"

namespace ecc200 {

// The answer to one question about a pixel.
struct EdgeCacheCell {
    uint8_t testedMask;  // the direction codes asked; 0 for the empty answer
    uint8_t edgeDir;     // strongest code among those asked (1, 2, 4 or 8)
    uint8_t scanDir;     // strongest axis code asked (2 or 8), 0 if none
    double magnitude;    // gradient length of edgeDir; -1 when below 1e-6
    ColorVec gradient;   // unit gradient of edgeDir (all zero when degenerate)
};

// The same answer without the colour direction, for callers that compare
// strengths only.
struct EdgeStrength {
    uint8_t edgeDir;
    uint8_t scanDir;
    double magnitude;
};

// Direction codes: 1 lower right, 2 right, 4 upper right, 8 up. A pixel
// outside the scaled bounds, or a mask without any of the four codes, gets
// the all-zero answer and fills nothing.
EdgeCacheCell edgeCacheLookup(const PixelImage& picture, int32_t x, int32_t y, int mask);
EdgeStrength edgeCacheStrength(const PixelImage& picture, int32_t x, int32_t y, int mask);
// The magnitude of edgeCacheLookup's answer.
double edgeCacheMagnitude(const PixelImage& picture, int32_t x, int32_t y, int mask);

// Fills the entry of pixel number index with the channel sums of the four
// directions (index 0..3 for codes 1, 2, 4, 8; each sum within +-1020), as a
// lookup does when it first meets the pixel.
void edgeCacheStoreSums(const PixelImage& picture, int32_t index, const int32_t sums[4][3]);

// Entries filled so far (each pixel's entry is filled once).
int64_t edgeCacheFilledCount(const PixelImage& picture);

}  // namespace ecc200
