#include "reader/read_settings.h"

#include <cstddef>

#include "platform/platform.h"
#include "reader/strategy.h"

namespace ecc200 {
namespace {

// Whether a struct of the caller's size holds the whole field at offset.
bool covers(unsigned int size, size_t offset, size_t fieldSize) {
    // A field that is only partly inside the size counts as absent, so its default stands.
    return static_cast<size_t>(size) >= offset + fieldSize;
}

// offsetof and sizeof read nothing from the struct, so a field can be tested before its memory is
// touched.
#define ECC200_COVERS(options, field) \
    covers((options).size, offsetof(ecc200_options, field), sizeof((options).field))

}  // namespace

void defaultOptions(ecc200_options& options) {
    const ReadSettings defaults;
    options = ecc200_options{};
    options.size = sizeof(ecc200_options);
    options.time_limit_ms = defaults.timeLimitMs;
    options.threads = defaults.threads;
    options.max_symbols = defaults.maxSymbols;
    options.sizes = defaults.sizes;
    options.strategies = defaults.strategies;
    options.exact = defaults.exact ? 1 : 0;
    options.max_pixels = defaults.maxPixels;
    options.effort = defaults.effort;
    options.quality = defaults.quality;
}

int readSettingsFrom(const ecc200_options* options, ReadSettings& out) {
    out = ReadSettings{};
    if (options == nullptr) return ECC200_STATUS_DECODED;
    const ecc200_options& o = *options;
    // The oldest struct ends with time_limit_ms; none is longer than this header's.
    if (!ECC200_COVERS(o, time_limit_ms) || o.size > sizeof(ecc200_options))
        return ECC200_STATUS_INVALID_ARGUMENT;
    ReadSettings s;
    s.timeLimitMs = o.time_limit_ms;
    if (ECC200_COVERS(o, threads)) {
        if (o.threads < 0) return ECC200_STATUS_INVALID_ARGUMENT;
        s.threads = o.threads > kMaxReadThreads ? kMaxReadThreads : o.threads;
    }
    if (ECC200_COVERS(o, max_symbols)) {
        if (o.max_symbols < 0) return ECC200_STATUS_INVALID_ARGUMENT;
        s.maxSymbols = o.max_symbols;
    }
    if (ECC200_COVERS(o, sizes)) {
        if (o.sizes == 0 || (o.sizes & ~ECC200_SIZES_ALL) != 0) return ECC200_STATUS_INVALID_ARGUMENT;
        s.sizes = o.sizes;
    }
    if (ECC200_COVERS(o, strategies)) {
        // ECC200_STRATEGY_ALL names the strategies to come too; a mask
        // must name at least one that exists.
        if ((o.strategies & ~ECC200_STRATEGY_ALL) != 0 ||
            (o.strategies != 0 && (o.strategies & knownStrategyBits()) == 0))
            return ECC200_STATUS_INVALID_ARGUMENT;
        s.strategies = o.strategies;
    }
    if (ECC200_COVERS(o, exact)) {
        if (o.exact != 0 && o.exact != 1) return ECC200_STATUS_INVALID_ARGUMENT;
        s.exact = o.exact == 1;
    }
    if (ECC200_COVERS(o, max_pixels)) {
        if (o.max_pixels < 1) return ECC200_STATUS_INVALID_ARGUMENT;
        s.maxPixels = o.max_pixels;
    }
    if (ECC200_COVERS(o, effort)) {
        if (o.effort != ECC200_EFFORT_FAST && o.effort != ECC200_EFFORT_BALANCED &&
            o.effort != ECC200_EFFORT_THOROUGH)
            return ECC200_STATUS_INVALID_ARGUMENT;
        s.effort = o.effort;
    }
    if (ECC200_COVERS(o, quality)) {
        if (o.quality != ECC200_QUALITY_OFF && o.quality != ECC200_QUALITY_ISO15415 &&
            o.quality != ECC200_QUALITY_DPM)
            return ECC200_STATUS_INVALID_ARGUMENT;
        s.quality = o.quality;
    }
    out = s;
    return ECC200_STATUS_DECODED;
}

int effectiveThreads(const ReadSettings& settings) {
    // Already capped when the settings came from readSettingsFrom.
    if (settings.threads > 0) return settings.threads;
    const int cores = hardwareThreads();
    return cores < 1 ? 1 : cores > kMaxReadThreads ? kMaxReadThreads : cores;
}

}  // namespace ecc200
