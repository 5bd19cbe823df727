// The full reader at the balanced and fast efforts: a sparse first search
// (of a reduced copy of a large picture), then the places where it got far,
// read again at full resolution in crops.
#pragma once

#include "image/pixel_image.h"
#include "reader/read_settings.h"
#include "reader/symbol_reading.h"

namespace ecc200 {

// The reduction of the first search's copy of a picture of width x height:
// 1 (the picture itself), 2 or 3.
int firstSearchReduction(int32_t width, int32_t height);

// Reads source at settings.effort (fast or balanced). May throw std::bad_alloc.
ReadOutcome readWithEffort(PixelImage& source, const ReadSettings& settings);

}  // namespace ecc200
