#include "decode/damaged_reading.h"

#include "decode/damaged_size_detection.h"
#include "decode/region_decoder.h"
#include "decode/timing_grid_sampling.h"

namespace ecc200 {

DecodedMessage* decodeAmidDamage(const PixelImage& image, SymbolRegion& region, uint32_t families) {
    SymbolRegion sized = region;
    if (detectSizeAmidDamage(image, sized, families) != 1) return nullptr;
    DecodedMessage* message = decodeRegion(image, sized, -1);
    if (message == nullptr) message = decodeRegionOnTimingGrid(image, sized, -1);
    if (message != nullptr) region = sized;
    return message;
}

}  // namespace ecc200
