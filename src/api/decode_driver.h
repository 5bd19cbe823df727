// The time-limited loop behind the three decode exports.
#pragma once

#include <cstdint>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"
#include "search/time_budget.h"

namespace ecc200 {

// Takes ownership of image (may be null: returns 0) and frees it before returning.
int runDecodeLoop(PixelImage* image, unsigned char* output, int32_t* outputLength,
                  int32_t timeLimitMs);

// The loop's collaborators, replaceable as a whole: the millisecond tick, one
// search pass, the region decoder and the message destructor. runDecodeLoop
// uses the system tick, findNextRegion, decodeRegion and destroyMessage.
struct DecodeLoopHooks {
    uint32_t (*tick)(void* user);
    SymbolRegion (*search)(ScanContext& context, const TimeBudget& budget, void* user);
    DecodedMessage* (*decode)(const PixelImage& image, const SymbolRegion& region, int fixLimit,
                              void* user);
    void (*destroy)(DecodedMessage*& message, void* user);
    void* user;
};

int runDecodeLoopWith(PixelImage* image, unsigned char* output, int32_t* outputLength,
                      int32_t timeLimitMs, const DecodeLoopHooks& hooks);

}  // namespace ecc200
