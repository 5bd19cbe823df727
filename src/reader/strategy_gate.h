// The seed gates of the strategies: whether a strategy's search runs at all
// after the exact pass, and which of its seeds it attempts.
#pragma once

#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "reader/place_map.h"
#include "reader/strategy.h"

namespace ecc200 {

// False when no seed can pass the gate: no place of the exact pass got far enough.
bool gateOpens(const SeedGate& gate, const PlaceMap& places);

// Whether a seed at sourcePoint (the seed mapped back to the source) is attempted.
bool gateLetsSeed(const SeedGate& gate, const PlaceMap& places, const PixelImage& source, const Vec2& sourcePoint);

}  // namespace ecc200
