// Marks a symbol's print-quality findings on an annotated picture: the
// costliest modules and the damaged segments of its fixed pattern.
#pragma once

#include "image/pixel_image.h"
#include "reader/quality_record.h"

namespace ecc200 {

// The most marks drawn for one symbol, costliest first.
constexpr int kMostQualityMarks = 64;

// Draws the record's damaged fixed-pattern segments (yellow lines), wrong
// modules (magenta squares) and modules of low modulation (orange frames).
void annotateQuality(PixelImage& picture, const QualityRecord& quality);

}  // namespace ecc200
