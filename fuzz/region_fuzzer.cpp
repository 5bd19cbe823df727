// A small picture and a candidate outline made from the input -> the
// region's transforms, size detection and region decoding, without the
// search that would have to find the outline first.
//
// Input: width and height bytes (1 + value % 96 each), a flags byte, the
// corners bottom-left, bottom-right, top-right, top-left, then one bit a
// pixel (most significant first, 1 black, 0 white; white past the end), top
// row first. A corner is two little-endian 16-bit numbers in eighths of a
// pixel, y counted upwards; flags bit 0 makes every corner two raw doubles
// instead (any bit pattern, NaN and infinity included). Bits 1 and 2 leave
// out the bottom-right and top-right corners (the transforms complete
// them). A size byte follows the corners. Flags bit 3 skips size detection:
// the size index is then the size byte % 30 and the colour axis runs from
// white to black, as if detection had chosen that size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decode/decoded_message.h"
#include "decode/region_decoder.h"
#include "decode/size_detection.h"
#include "decode/symbol_size.h"
#include "fuzz_support.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "locate/symbol_region.h"

namespace {

constexpr int kMaxSide = 96;
constexpr uint32_t kCorners[] = {ecc200::cornerBottomLeft, ecc200::cornerBottomRight,
                                 ecc200::cornerTopRight, ecc200::cornerTopLeft};

double rawDouble(ecc200::fuzz::InputReader& input) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(input.byte()) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ecc200::fuzz::InputReader input(data, size);
    const int width = 1 + input.byte() % kMaxSide;
    const int height = 1 + input.byte() % kMaxSide;
    const uint8_t flags = input.byte();
    const bool rawCorners = (flags & 1) != 0;
    const bool forcedSize = (flags & 8) != 0;

    ecc200::SymbolRegion region{};
    for (const uint32_t corner : kCorners) {
        ecc200::Vec2 point{};
        if (rawCorners) {
            point.x = rawDouble(input);
            point.y = rawDouble(input);
        } else {
            point.x = input.word() / 8.0;
            point.y = input.word() / 8.0;
        }
        const bool leftOut = (corner == ecc200::cornerBottomRight && (flags & 2)) ||
                             (corner == ecc200::cornerTopRight && (flags & 4));
        if (!leftOut) ecc200::regionSetCorner(region, corner, point);
    }
    const int forcedSizeIdx = input.byte() % ecc200::kSymbolSizeCount;

    ecc200::PixelImage* image = ecc200::createPixelImage(width, height);
    if (image == nullptr) return 0;
    static const uint8_t kWhiteAndBlack[2][3] = {{255, 255, 255}, {0, 0, 0}};
    ecc200::fuzz::paintFromBits(*image, input.rest(), input.restSize(), kWhiteAndBlack);

    ecc200::ScanContext context = ecc200::scanContextInit(*image);
    bool sized = false;
    if (ecc200::regionBuildTransforms(context, region) == 1) {
        if (forcedSize) {
            const double unit = 1.0 / std::sqrt(3.0);
            region.colorAxis.origin = ecc200::ColorVec{255, 255, 255};
            region.colorAxis.direction = ecc200::ColorVec{-unit, -unit, -unit};
            region.offColor = 0.0;
            region.onColor = 255.0 * std::sqrt(3.0);
            region.sizeIdx = forcedSizeIdx;
            region.symbolRows = ecc200::symbolAttribute(ecc200::attrSymbolRows, forcedSizeIdx);
            region.symbolCols = ecc200::symbolAttribute(ecc200::attrSymbolCols, forcedSizeIdx);
            sized = true;
        } else {
            sized = ecc200::detectSymbolSize(*image, region) == 1;
        }
    }
    if (sized) {
        ecc200::DecodedMessage* message = ecc200::decodeRegion(*image, region, -1);
        if (message != nullptr) {
            const int dataWords = ecc200::symbolAttribute(ecc200::attrDataWords, region.sizeIdx);
            if (message->outputIdx < 0 || message->outputIdx > 2 * dataWords) __builtin_trap();
            ecc200::destroyMessage(message);
        }
    }
    ecc200::scanContextClear(context);
    ecc200::destroyPixelImage(image);
    return 0;
}
