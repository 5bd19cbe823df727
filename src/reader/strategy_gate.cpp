/*
 * Reduces a seed gate to one flag per place-map cell, set in the constructor and looked up by
 * lets(). The flags leave out the border band, so opens() can be true while lets() still turns
 * seeds away. The place map is kept by reference and must outlive the gate.
 */
#include "reader/strategy_gate.h"

#include <algorithm>

namespace ecc200 {

GateMap::GateMap(const SeedGate& gate, const PlaceMap& places, const PixelImage& source)
    : places_(places), borderBand_(gate.borderBand), width_(source.width), height_(source.height) {
    if (gate.placeStage == placeNothing && gate.edgeShare <= 0) {
        opens_ = true;
        return;
    }
    open_ = std::vector<uint8_t>(static_cast<size_t>(places.cellCount()), 0);
    for (int32_t i = 0; i < places.cellCount(); ++i) {
        // The cell's centre stands for all its seeds, and both limits must hold there.
        const Vec2 centre = places.cellCentre(i);
        const bool open =
            (gate.placeStage == placeNothing || places.reachedNear(centre, static_cast<PlaceStage>(gate.placeStage))) &&
            (gate.edgeShare <= 0 || places.edgeShareNear(centre) >= gate.edgeShare);
        open_[static_cast<size_t>(i)] = open;
        opens_ = opens_ || open;
    }
}

bool GateMap::lets(const Vec2& sourcePoint) const {
    if (borderBand_ > 0) {
        // With a width of 100, x = 95 gives 4 and x = -3 gives -3.
        const double fromBorder = std::min(std::min(sourcePoint.x, width_ - 1 - sourcePoint.x),
                                           std::min(sourcePoint.y, height_ - 1 - sourcePoint.y));
        // Inside or outside the source: the margin's light ground far from
        // the source holds no edge.
        if (!(fromBorder < borderBand_ && fromBorder > -borderBand_)) return false;
    }
    return open_.empty() || open_[static_cast<size_t>(places_.cellIndex(sourcePoint))] != 0;
}

}  // namespace ecc200
