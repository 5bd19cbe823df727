#include "decode/damaged_reading.h"

#include "decode/damaged_size_detection.h"
#include "decode/region_decoder.h"
#include "decode/timing_grid_sampling.h"
#include "locate/scan_context.h"
#include "locate/side_refit.h"

namespace ecc200 {

namespace {

// cos 60 degrees and a factor 3 between opposite sides: the outline a strong
// taper gives, measured side by side.
constexpr double kRefitCornerCos = 0.5;
constexpr double kRefitSideRatio = 3.0;
// Refits at most, each on the last one's outline (one far off comes closer
// each time); one that moves no corner this far ends them.
constexpr int kRefitPasses = 4;
constexpr double kSettledPixels = 0.25;

DecodedMessage* decodeSized(const PixelImage& image, SymbolRegion& region, uint32_t families) {
    SymbolRegion sized = region;
    if (detectSizeAmidDamage(image, sized, families) != 1) return nullptr;
    DecodedMessage* message = decodeRegion(image, sized, -1);
    if (message == nullptr) message = decodeRegionOnTimingGrid(image, sized, -1);
    if (message != nullptr) region = sized;
    return message;
}

// A dent in a finder edge may have made the calibration take a timing edge
// for a finder edge: the finder corner is looked for at each corner of the
// outline, its own first. The region then holds the outline that read it.
DecodedMessage* decodeTurned(const ScanContext& context, SymbolRegion& region, uint32_t families) {
    const Vec2 corners[4] = {region.bottomLeft, region.bottomRight, region.topRight, region.topLeft};
    for (int turn = 0; turn < 4; ++turn) {
        SymbolRegion turned = region;
        if (turn > 0) {
            regionSetCorner(turned, cornerBottomLeft, corners[turn]);
            regionSetCorner(turned, cornerBottomRight, corners[(turn + 1) % 4]);
            regionSetCorner(turned, cornerTopRight, corners[(turn + 2) % 4]);
            regionSetCorner(turned, cornerTopLeft, corners[(turn + 3) % 4]);
            if (regionBuildTransforms(context, turned) != 1) continue;
        }
        DecodedMessage* message = decodeSized(*context.image, turned, families);
        if (message != nullptr) {
            region = turned;
            return message;
        }
    }
    return nullptr;
}

}  // namespace

DecodedMessage* decodeAmidDamage(const PixelImage& image, SymbolRegion& region, uint32_t families, bool refit) {
    if (region.status == regionNoSize) {
        DecodedMessage* message = decodeSized(image, region, families);
        if (message != nullptr || !refit) return message;
    }
    if (!refit) return nullptr;
    ScanContext context{};
    // The picture's bounds are read, never written.
    context.image = const_cast<PixelImage*>(&image);
    context.squareDevnCos = kRefitCornerCos;
    context.maxSideRatio = kRefitSideRatio;
    SymbolRegion measured = region;
    for (int pass = 0; pass < kRefitPasses; ++pass) {
        SymbolRegion previous = measured;
        if (refitSides(context, measured) != 1) return nullptr;
        DecodedMessage* message = decodeTurned(context, measured, families);
        if (message != nullptr) {
            region = measured;
            return message;
        }
        if (largestCornerMove(previous, measured) < kSettledPixels) break;
    }
    return nullptr;
}

}  // namespace ecc200
