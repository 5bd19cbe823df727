// Bitmap bytes -> DataMatrixCreateBitmap -> DataMatrixDecodeBitmap ->
// DataMatrixDeleteBitmap, through the exports as a caller uses them. The
// decode call has a negative time limit: it converts the bitmap and frees the
// picture but searches nothing (the search is the picture fuzzer's), so the
// run does not depend on the machine's speed. The conversion is also called
// directly and must give a picture of the bitmap's size.
//
// Input: width and height bytes (1 + value % 96 each), a depth byte (one of
// 1, 4, 8, 16, 24, 32 or an unsupported depth), a stride byte (0: the DIB
// stride; 255: one byte short of a row; otherwise the row plus value % 8
// bytes), a flags byte (bit 0: top-down; bit 1: no palette; bit 2: a palette
// also for depths without one), a palette entry count byte (1 + value), the
// palette quads, then the rows. Rows past the input's end are 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ecc200.h"
#include "fuzz_support.h"
#include "image/pixel_image.h"
#include "platform/platform.h"

namespace {

constexpr int kMaxSide = 96;
constexpr int32_t kNoSearch = -1;
constexpr int kDepths[] = {1, 4, 8, 16, 24, 32, 0, 2, 15, 48};

size_t unpaddedRowBytes(int width, int depth) {
    return (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ecc200::fuzz::InputReader input(data, size);
    const int width = 1 + input.byte() % kMaxSide;
    const int rows = 1 + input.byte() % kMaxSide;
    const int depth = kDepths[input.byte() % (sizeof kDepths / sizeof kDepths[0])];
    const uint8_t strideChoice = input.byte();
    const uint8_t flags = input.byte();
    const bool topDown = (flags & 1) != 0;
    const bool hasPalette = depth <= 8 ? (flags & 2) == 0 : (flags & 4) != 0;
    const int entries = hasPalette ? 1 + input.byte() : 0;
    std::vector<unsigned char> palette(static_cast<size_t>(entries) * 4);
    for (auto& b : palette) b = input.byte();

    const size_t rowBytes = depth > 0 ? unpaddedRowBytes(width, depth) : 1;
    int stride = 0;
    if (strideChoice == 255) {
        stride = static_cast<int>(rowBytes) - 1;
    } else if (strideChoice != 0) {
        stride = static_cast<int>(rowBytes) + strideChoice % 8;
    }
    // Exactly what the call may read: rows - 1 strides and one last row.
    const size_t step = stride > 0 ? static_cast<size_t>(stride) : (rowBytes + 3) / 4 * 4;
    std::vector<uint8_t> bits(static_cast<size_t>(rows - 1) * step + rowBytes, 0);
    std::memcpy(bits.data(), input.rest(),
                input.restSize() < bits.size() ? input.restSize() : bits.size());

    HBITMAP bitmap = DataMatrixCreateBitmap(width, topDown ? -rows : rows, depth, bits.data(),
                                            stride, hasPalette ? palette.data() : nullptr, entries);
    if (bitmap == nullptr) return 0;

    int infoWidth = 0;
    int infoHeight = 0;
    int infoDepth = 0;
    if (DataMatrixGetBitmapInfo(bitmap, &infoWidth, &infoHeight, &infoDepth) != 1 ||
        infoWidth != width || infoHeight != (topDown ? -rows : rows) || infoDepth != depth)
        __builtin_trap();
    ecc200::PixelImage* picture = ecc200::captureBitmap(bitmap);
    if (picture == nullptr || picture->width != width || picture->height != rows) __builtin_trap();
    ecc200::destroyPixelImage(picture);

    unsigned char output[ECC200_MAX_MESSAGE];
    int length = -1;
    if (DataMatrixDecodeBitmap(bitmap, output, &length, kNoSearch) != 0 || length != -1)
        __builtin_trap();
    if (DataMatrixDeleteBitmap(bitmap) != 1 || DataMatrixDeleteBitmap(bitmap) != 0)
        __builtin_trap();
    return 0;
}
