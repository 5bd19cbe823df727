#include "locate/scan_context.h"

#include <cmath>

namespace ecc200 {

ScanContext scanContextInit(PixelImage& picture) {
    ScanContext context{};
    context.image = &picture;

    // A fresh picture's cache is still empty; only one that an earlier
    // context used needs wiping. This context's lookups fill it from now on.
    if (!picture.cacheIsClear) clearEdgeCacheStorage(picture);
    picture.cacheIsClear = false;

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
