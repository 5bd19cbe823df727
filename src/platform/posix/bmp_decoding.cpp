// The BMP files that most writers make, read by hand: a 40-byte header,
// uncompressed 24-bit or 32-bit pixels (the fourth byte of a 32-bit pixel is
// not an alpha, as gdk-pixbuf reads it), rows bottom-up or top-down, the
// pixels at the offset the file header gives. Every other BMP, and one too
// short for its rows, is left to gdk-pixbuf.
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/posix/picture_decoding.h"

namespace ecc200 {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

uint32_t le32(const uint8_t* p) {
    return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
unsigned le16(const uint8_t* p) { return p[0] | (static_cast<unsigned>(p[1]) << 8); }

struct BmpLayout {
    int32_t width;
    int32_t height;   // rows, positive
    bool topDown;
    int bytesPerPixel;  // 3 or 4
    uint64_t offset;    // of the first stored row
    uint64_t stride;    // rows padded to 4 bytes
};

// The layout of a file this decoder reads; false for anything else.
bool readLayout(FILE* file, BmpLayout& layout) {
    uint8_t header[kFileHeaderBytes + kInfoHeaderBytes];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(header, 1, sizeof header, file) != sizeof header)
        return false;
    const uint8_t* info = header + kFileHeaderBytes;
    const int32_t width = static_cast<int32_t>(le32(info + 4));
    const int32_t height = static_cast<int32_t>(le32(info + 8));
    const unsigned bits = le16(info + 14);
    if (header[0] != 'B' || header[1] != 'M' || le32(info) != kInfoHeaderBytes || le16(info + 12) != 1 ||
        (bits != 24 && bits != 32) || le32(info + 16) != 0 || width < 1 || height == 0 || height == INT32_MIN)
        return false;
    layout.width = width;
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bytesPerPixel = static_cast<int>(bits / 8);
    layout.offset = le32(header + 10);
    layout.stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (layout.offset < sizeof header) return false;
    // The rows must all be in the file.
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return false;
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    return layout.offset <= size && layout.stride * static_cast<uint64_t>(layout.height) <= size - layout.offset;
}

}  // namespace

DecodeOutcome decodeBmp(FILE* file, PictureTarget& target) {
    BmpLayout layout{};
    if (!readLayout(file, layout)) return DecodeOutcome::deferred;
    if (layout.offset > static_cast<uint64_t>(LONG_MAX) ||
        std::fseek(file, static_cast<long>(layout.offset), SEEK_SET) != 0)
        return DecodeOutcome::deferred;
    if (!target.begin(layout.width, layout.height)) return DecodeOutcome::refused;
    const size_t stride = static_cast<size_t>(layout.stride);
    std::unique_ptr<uint8_t[]> stored(new (std::nothrow) uint8_t[stride]);
    if (!stored) return DecodeOutcome::failed;
    const RowLayout rowLayout = layout.bytesPerPixel == 4 ? RowLayout::bgrx : RowLayout::bgr;
    for (int32_t i = 0; i < layout.height; ++i) {
        if (std::fread(stored.get(), 1, stride, file) != stride) return DecodeOutcome::failed;
        target.putRow(layout.topDown ? i : layout.height - 1 - i, stored.get(), rowLayout);
    }
    return DecodeOutcome::decoded;
}

bool bmpHeaderSize(FILE* file, int32_t& width, int32_t& height) {
    BmpLayout layout{};
    if (!readLayout(file, layout)) return false;
    width = layout.width;
    height = layout.height;
    return true;
}

}  // namespace ecc200
