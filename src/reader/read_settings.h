// The options of one read call, checked and with every default filled in.
#pragma once

#include <cstdint>

#include "ecc200.h"

namespace ecc200 {

struct ReadSettings {
    int32_t timeLimitMs = 5000;
    int threads = 0;       // 0: the machine's cores, at most kMaxReadThreads
    int maxSymbols = 1;    // 0: every symbol
    uint32_t sizes = ECC200_SIZES_ALL;
    uint32_t strategies = ECC200_STRATEGY_ALL;
    bool exact = false;
    int64_t maxPixels = 100000000;
    int effort = ECC200_EFFORT_BALANCED;
    // The thorough reading of a picture small enough that the balanced and
    // fast efforts read it thoroughly: the strategies for modules of one or
    // two pixels, the likeliest reason that the exact pass missed a symbol
    // in so few pixels, come before the others.
    bool smallModulesFirst = false;
    int quality = ECC200_QUALITY_OFF;  // ECC200_QUALITY_*: grade each reported symbol
    // Whether a picture of at most 96 x 96 pixels is read thoroughly at the
    // balanced and fast efforts. Off for the crops around the places that a
    // search of a reduced copy got far: their symbols had modules of a pixel
    // or more in the copy, two or more in the crop, which the effort's own
    // search reads, while the thorough reading of a small crop tries each
    // of its strategies on the glyphs of a text.
    bool thoroughWhenSmall = true;
};

constexpr int kMaxReadThreads = 64;

// The defaults, as ecc200_options_init writes them.
void defaultOptions(ecc200_options& options);

// Reads the fields that options' size covers (null: all defaults) into out.
// ECC200_STATUS_DECODED (0) when every field is valid, otherwise
// ECC200_STATUS_INVALID_ARGUMENT and out is left with the defaults.
int readSettingsFrom(const ecc200_options* options, ReadSettings& out);

// The thread count to hand to the search: threads, or for 0 the machine's
// cores; always 1 to kMaxReadThreads.
int effectiveThreads(const ReadSettings& settings);

}  // namespace ecc200
