#include "locate/scan_context.h"

#include <cmath>
#include <cstring>

namespace ecc200 {

ScanContext scanContextInit(PixelImage& picture) {
    ScanContext context{};
    context.image = &picture;

    // A fresh picture's cache is still all zeros; only a used one needs wiping.
    if (!picture.cacheIsClear) {
        const size_t cells = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
        std::memset(static_cast<void*>(picture.cache), 0, cells * sizeof(EdgeCacheCell));
    }
    picture.cacheIsClear = true;

    picture.xMin = picture.xMinScaled = 0;
    picture.xMax = picture.xMaxScaled = picture.width - 1;
    picture.yMin = picture.yMinScaled = 0;
    picture.yMax = picture.yMaxScaled = picture.height - 1;
    picture.scale = 1;

    context.edgeMin = 10;
    context.squareDevnCos = std::cos(0.6981317007977318);  // 40 degrees
    context.sizeFamilies = kExactSizeFamilies;
    context.grid = searchGridInit(picture, 1);
    return context;
}

void scanContextClear(ScanContext& context) { context = ScanContext{}; }

}  // namespace ecc200
