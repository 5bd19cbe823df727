#include "reader/decoders/damaged_reading.h"

#include <algorithm>
#include <cmath>

#include "decode/region_decoder.h"
#include "decode/size_detection.h"
#include "locate/scan_context.h"
#include "reader/decoders/damaged_size_detection.h"
#include "reader/decoders/side_refit.h"
#include "reader/decoders/timing_grid_sampling.h"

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
// The timing corner's first and least step, in pixels.
constexpr double kFirstCornerStep = 2.0;
constexpr double kLeastCornerStep = 0.5;
// The least share of on colour along the two solid edges of a turn tried.
constexpr double kLeastSolidShare = 0.75;
// The reach of a later refit: this many times the last one's largest corner
// move, as a share of the shortest side, and at least kLeastReach.
constexpr double kReachPerMove = 2.0;
constexpr double kLeastReach = 0.08;

double shortestSide(const SymbolRegion& r) {
    auto length = [](const Vec2& a, const Vec2& b) { return std::hypot(b.x - a.x, b.y - a.y); };
    return std::min(std::min(length(r.bottomLeft, r.bottomRight), length(r.bottomRight, r.topRight)),
                    std::min(length(r.topRight, r.topLeft), length(r.topLeft, r.bottomLeft)));
}

// The modules of a sized region, on the even grid, then on the timing grid.
DecodedMessage* decodeModules(const PixelImage& image, const SymbolRegion& region) {
    DecodedMessage* message = decodeRegion(image, region, -1);
    return message != nullptr ? message : decodeRegionOnTimingGrid(image, region, -1);
}

// Modules of the two timing edges that disagree with their alternation.
int wrongTimingModules(const PixelImage& image, const SymbolRegion& region) {
    return countWrongModules(image, region, 0, region.symbolRows - 1, lineAlongRow, true, true) +
           countWrongModules(image, region, region.symbolCols - 1, 0, lineAlongColumn, true, true);
}

// The corner where the two timing edges meet is the least certain one: each
// of its sides is measured on every other module only, and under a strong
// taper a pixel there is a large share of a module. It moves, by steps that
// halve down to kLeastCornerStep, to where the fewest timing modules of the
// region's size are wrong; size and colours stay. 1 when it moved.
int settleTimingCorner(const ScanContext& context, SymbolRegion& region) {
    const PixelImage& image = *context.image;
    int best = wrongTimingModules(image, region);
    bool moved = false;
    for (double step = kFirstCornerStep; step >= kLeastCornerStep && best > 0;) {
        const Vec2 at = region.topRight;
        SymbolRegion bestRegion = region;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                SymbolRegion tried = region;
                regionSetCorner(tried, cornerTopRight, Vec2{at.x + dx * step, at.y + dy * step});
                if (regionBuildTransforms(context, tried) != 1) continue;
                const int wrong = wrongTimingModules(image, tried);
                if (wrong < best) {
                    best = wrong;
                    bestRegion = tried;
                }
            }
        }
        if (bestRegion.topRight.x == at.x && bestRegion.topRight.y == at.y) {
            step *= 0.5;
        } else {
            region = bestRegion;
            moved = true;
        }
    }
    return moved ? 1 : 0;
}

// The region sized as detectSizeAmidDamage sizes it, its timing corner
// settled first should the checks fail, and decoded; it then holds that
// size and outline.
DecodedMessage* sizeAndDecode(const ScanContext& context, SymbolRegion& region, uint32_t families) {
    const PixelImage& image = *context.image;
    const double minModule = context.minModulePixels;
    SymbolRegion sized = region;
    if (chooseSizeByContrast(image, sized, families, minModule) != 1) return nullptr;
    if (checkSizeAmidDamage(image, sized) != 1) {
        const int sizeIdx = sized.sizeIdx;
        if (settleTimingCorner(context, sized) != 1 || chooseSizeByContrast(image, sized, families, minModule) != 1 ||
            sized.sizeIdx != sizeIdx || checkSizeAmidDamage(image, sized) != 1)
            return nullptr;
    }
    DecodedMessage* message = decodeModules(image, sized);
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
        // The finder's two edges are solid but for a few damaged modules.
        if (solidEdgesOnShare(*context.image, turned) < kLeastSolidShare) continue;
        DecodedMessage* message = sizeAndDecode(context, turned, families);
        if (message != nullptr) {
            region = turned;
            return message;
        }
    }
    return nullptr;
}

}  // namespace

DecodedMessage* decodeAmidDamage(const PixelImage& image, SymbolRegion& region, uint32_t families, bool refit,
                                 double minModulePixels) {
    // The size search already ran for a candidate that its checks rejected:
    // its size and colours are in the record (none when no size had contrast).
    if (region.status == regionNoSize && region.onColor > 0 && checkSizeAmidDamage(image, region) == 1) {
        DecodedMessage* message = decodeModules(image, region);
        if (message != nullptr || !refit) return message;
    }
    if (!refit) return nullptr;
    ScanContext context{};
    // The picture's bounds are read, never written.
    context.image = const_cast<PixelImage*>(&image);
    context.squareDevnCos = kRefitCornerCos;
    context.maxSideRatio = kRefitSideRatio;
    context.minModulePixels = minModulePixels;
    SymbolRegion measured = region;
    double reach = kRefitReach;
    DecodedMessage* read = nullptr;
    // Once an outline reads, the passes left (one at least) polish its
    // corners: a refit that still reads replaces it.
    for (int pass = 0; pass < kRefitPasses || (read != nullptr && pass == kRefitPasses); ++pass) {
        SymbolRegion previous = measured;
        if (refitSides(context, measured, reach) != 1) break;
        DecodedMessage* message =
            read == nullptr ? decodeTurned(context, measured, families) : sizeAndDecode(context, measured, families);
        if (message != nullptr) {
            destroyMessage(read);
            read = message;
            region = measured;
        } else if (read != nullptr) {
            break;
        }
        const double moved = largestCornerMove(previous, measured);
        if (moved < kSettledPixels) break;
        // The next pass reaches about twice as far as the corners moved.
        reach = std::clamp(kReachPerMove * moved / shortestSide(measured), kLeastReach, kRefitReach);
    }
    return read;
}

}  // namespace ecc200
