#include "reader/strategy_gate.h"

#include <algorithm>

namespace ecc200 {

bool gateOpens(const SeedGate& gate, const PlaceMap& places) {
    return gate.placeStage == placeNothing || places.reachedAnywhere(static_cast<PlaceStage>(gate.placeStage));
}

bool gateLetsSeed(const SeedGate& gate, const PlaceMap& places, const PixelImage& source, const Vec2& sourcePoint) {
    if (gate.borderBand > 0) {
        const double fromBorder = std::min(std::min(sourcePoint.x, source.width - 1 - sourcePoint.x),
                                           std::min(sourcePoint.y, source.height - 1 - sourcePoint.y));
        // Inside or outside the source: the margin's light ground far from
        // the source holds no edge.
        if (!(fromBorder < gate.borderBand && fromBorder > -gate.borderBand)) return false;
    }
    if (gate.placeStage != placeNothing && !places.reachedNear(sourcePoint, static_cast<PlaceStage>(gate.placeStage)))
        return false;
    return gate.edgeShare <= 0 || places.edgeShareNear(sourcePoint) >= gate.edgeShare;
}

}  // namespace ecc200
