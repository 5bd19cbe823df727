// The time-limited decode behind the three decode exports: the exports' loop
// on the platform's clock, its message copied to the caller's buffer.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"
#include "search/exact_decode_loop.h"
#include "search/time_budget.h"

namespace ecc200 {

// Frees image (may be null: returns 0) before returning.
int runDecodeLoop(ImagePtr image, unsigned char* output, int32_t* outputLength, int32_t timeLimitMs);

// The same with the clock and the loop's collaborators replaced (tests,
// measurements, the fuzz targets' counted clock).
int runDecodeLoopWith(ImagePtr image, unsigned char* output, int32_t* outputLength, int32_t timeLimitMs,
                      const SearchClock& clock, const ExactLoopHooks& hooks);

}  // namespace ecc200
