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

DecodedMessage* decodeSized(const PixelImage& image, SymbolRegion& region, uint32_t families) {
    SymbolRegion sized = region;
    if (detectSizeAmidDamage(image, sized, families) != 1) return nullptr;
    DecodedMessage* message = decodeRegion(image, sized, -1);
    if (message == nullptr) message = decodeRegionOnTimingGrid(image, sized, -1);
    if (message != nullptr) region = sized;
    return message;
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
    if (refitSides(context, measured) != 1) return nullptr;
    DecodedMessage* message = decodeSized(image, measured, families);
    if (message != nullptr) region = measured;
    return message;
}

}  // namespace ecc200
