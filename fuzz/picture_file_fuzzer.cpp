// Picture file bytes -> LoadImageEx (the PNG, JPEG and BMP decoders, or
// gdk-pixbuf for other formats) -> DataMatrixDecodeBitmap for pictures of at
// most 256 x 256 pixels -> DataMatrixDeleteBitmap. The decode call has a
// negative time limit: it converts the loaded bitmap and frees the picture
// but searches nothing (the search is the picture fuzzer's), so the run does
// not depend on the machine's speed. The size the header announces is read
// too, by the same decoders.
//
// Files whose header announces more than 16 Mi pixels are skipped: they
// would be allocated in full, past the fuzzer's memory limit (the library
// refuses only what no bitmap can hold; a test covers that).
#include <cstddef>
#include <cstdint>

#include "ecc200.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kNoSearch = -1;
constexpr long kMaxDecodedPixels = 256L * 256L;
constexpr long kMaxLoadedPixels = 4096L * 4096L;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ecc200::fuzz::ScratchFile file(".img");
    if (!file.write(data, size)) return 0;
    int32_t announcedWidth = 0;
    int32_t announcedHeight = 0;
    if (ecc200::pictureFileSize(file.path(), announcedWidth, announcedHeight) &&
        static_cast<long>(announcedWidth) * announcedHeight > kMaxLoadedPixels)
        return 0;
    HBITMAP bitmap = LoadImageEx(file.path());
    if (bitmap == nullptr) return 0;

    int width = 0;
    int height = 0;
    int depth = 0;
    if (DataMatrixGetBitmapInfo(bitmap, &width, &height, &depth) != 1 || width < 1 ||
        height < 1 || depth != 32)
        __builtin_trap();
    if (static_cast<long>(width) * height <= kMaxDecodedPixels) {
        unsigned char output[ECC200_MAX_MESSAGE];
        int length = -1;
        if (DataMatrixDecodeBitmap(bitmap, output, &length, kNoSearch) != 0 || length != -1)
            __builtin_trap();
    }
    if (DataMatrixDeleteBitmap(bitmap) != 1) __builtin_trap();
    return 0;
}
