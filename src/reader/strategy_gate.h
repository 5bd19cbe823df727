// The seed gate of one strategy over one source: whether its search runs at
// all after the exact pass, and which of its seeds it attempts. Built once
// per strategy from the exact pass's place map, so that a seed costs one
// look-up.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "reader/place_map.h"
#include "reader/strategy.h"

namespace ecc200 {

class GateMap {
public:
    // May throw std::bad_alloc.
    GateMap(const SeedGate& gate, const PlaceMap& places, const PixelImage& source);

    // False when no seed can pass: the search need not run.
    bool opens() const { return opens_; }

    // Whether a seed at sourcePoint (the seed mapped back to the source) is attempted.
    bool lets(const Vec2& sourcePoint) const;

private:
    const PlaceMap& places_;
    int32_t borderBand_;
    double width_;
    double height_;
    std::vector<uint8_t> open_;  // per cell of the place map; empty: every cell is open
    bool opens_ = false;
};

}  // namespace ecc200
