#include "image/bmp_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ecc200 {
namespace {

constexpr long kHeaderBytes = 14 + 40;  // file header and the part of the info header we read
constexpr int32_t kFineWidth = 1744;    // from here the 9-bit threshold factor truncates to 0

uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t readS32(const uint8_t* p) { return static_cast<int32_t>(readU32(p)); }

uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct BmpLayout {
    int32_t width;
    int32_t height;
    uint32_t pixelOffset;
    size_t rowBytes;  // padded length of one file row
};

// Reads and validates the headers. Every size is checked against the length of
// the file, so nothing is allocated for a picture the file cannot hold.
bool readLayout(std::FILE* file, BmpLayout& layout) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long fileSize = std::ftell(file);
    if (fileSize < kHeaderBytes || std::fseek(file, 0, SEEK_SET) != 0) return false;

    uint8_t header[kHeaderBytes];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    layout.pixelOffset = readU32(header + 10);
    layout.width = readS32(header + 14 + 4);
    layout.height = readS32(header + 14 + 8);
    const uint16_t bitCount = readU16(header + 14 + 14);
    const uint32_t compression = readU32(header + 14 + 16);

    if (bitCount != 24 || compression != 0) return false;
    // A negative height is a top-down file; a zero size is no picture.
    if (layout.width < 1 || layout.height < 1) return false;
    if (layout.pixelOffset < static_cast<uint32_t>(kHeaderBytes)) return false;

    const uint64_t rowBytes = ((static_cast<uint64_t>(layout.width) * 24 + 31) / 32) * 4;
    const uint64_t arrayBytes = rowBytes * static_cast<uint64_t>(layout.height);
    const uint64_t end = static_cast<uint64_t>(layout.pixelOffset) + arrayBytes;
    if (end > static_cast<uint64_t>(fileSize)) return false;
    layout.rowBytes = static_cast<size_t>(rowBytes);
    return true;
}

// Fills grey (stored order) with each pixel's mean of its three bytes.
bool readGreyRows(std::FILE* file, const BmpLayout& layout, uint8_t* grey) {
    if (std::fseek(file, static_cast<long>(layout.pixelOffset), SEEK_SET) != 0) return false;
    auto* row = static_cast<uint8_t*>(std::malloc(layout.rowBytes));
    if (row == nullptr) return false;
    const size_t width = static_cast<size_t>(layout.width);
    bool ok = true;
    for (int32_t r = 0; r < layout.height && ok; ++r) {
        if (std::fread(row, 1, layout.rowBytes, file) != layout.rowBytes) {
            ok = false;
            break;
        }
        // File rows run bottom-up; stored row 0 is the picture's top row.
        const size_t stored = static_cast<size_t>(layout.height - 1 - r);
        uint8_t* greyRow = grey + stored * width;
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 3;
            greyRow[x] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
        }
    }
    std::free(row);
    return ok;
}

// The running-average threshold with a 9-bit fixed point, for widths 4 to 1743.
void binarizeNarrow(uint8_t* grey, int32_t width, int32_t height, int32_t* columns) {
    const int32_t s = width / 4;
    const int32_t f = 43520 / (100 * s);  // 512 * 85 %, divided by s
    const int32_t k = 512 - 512 / s;      // decay per pixel
    int32_t c = 127 * s;
    for (int32_t j = 0; j < width; ++j) columns[j] = 127 * s;
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = grey + static_cast<size_t>(row) * static_cast<size_t>(width);
        const bool forward = (row % 2) == 0;
        for (int32_t i = 0; i < width; ++i) {
            const int32_t j = forward ? i : width - 1 - i;
            const int32_t g = line[j];
            c = ((k * c) >> 9) + g;
            const int32_t d = columns[j];
            columns[j] = c;
            const int32_t t = (((c + d) >> 1) * f) >> 9;
            line[j] = g < t ? 0 : 255;
        }
    }
}

// The same threshold for wide pictures, where 9 bits cannot hold the factor:
// the decay has 16 fractional bits and the 85 % level is applied with 64-bit
// products, so that a pixel 15 % darker than its running average stays dark.
void binarizeWide(uint8_t* grey, int32_t width, int32_t height, int64_t* columns) {
    const int64_t s = width / 4;
    int64_t q = 65536 / s;  // 65536 - decay, at least one step
    if (q < 1) q = 1;
    const int64_t k = 65536 - q;
    const int64_t start = 127 * 65536 / q;  // running value of a steady grey 127
    int64_t c = start;
    for (int32_t j = 0; j < width; ++j) columns[j] = start;
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = grey + static_cast<size_t>(row) * static_cast<size_t>(width);
        const bool forward = (row % 2) == 0;
        for (int32_t i = 0; i < width; ++i) {
            const int32_t j = forward ? i : width - 1 - i;
            const int64_t g = line[j];
            c = ((k * c) >> 16) + g;
            const int64_t d = columns[j];
            columns[j] = c;
            // The running value is about g * 65536 / q; 85 % of the mean grey.
            const int64_t t = (((c + d) >> 1) * 85 * q) / (100 * 65536);
            line[j] = g < t ? 0 : 255;
        }
    }
}

}  // namespace

int binarizeAdaptive(uint8_t* grey, int32_t width, int32_t height) {
    if (grey == nullptr || width < 4 || height < 1) return 0;
    if (width < kFineWidth) {
        auto* columns = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * static_cast<size_t>(width)));
        if (columns == nullptr) return 0;
        binarizeNarrow(grey, width, height, columns);
        std::free(columns);
    } else {
        auto* columns = static_cast<int64_t*>(std::malloc(sizeof(int64_t) * static_cast<size_t>(width)));
        if (columns == nullptr) return 0;
        binarizeWide(grey, width, height, columns);
        std::free(columns);
    }
    return 1;
}

PixelImage* readBmpFile(const char* path, int32_t threshold) {
    if (path == nullptr) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "can't open %s\n", path);
        return nullptr;
    }
    BmpLayout layout{};
    // Adaptive binarisation needs at least four columns.
    if (!readLayout(file, layout) || (threshold <= 0 && layout.width < 4)) {
        std::fclose(file);
        return nullptr;
    }
    PixelImage* image = createPixelImage(layout.width, layout.height);
    if (image == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    const size_t count = static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height);
    auto* grey = static_cast<uint8_t*>(std::malloc(count));
    bool ok = grey != nullptr && readGreyRows(file, layout, grey);
    std::fclose(file);
    if (ok) {
        if (threshold > 0) {
            for (size_t i = 0; i < count; ++i) grey[i] = grey[i] > threshold ? 255 : 0;
        } else {
            ok = binarizeAdaptive(grey, layout.width, layout.height) == 1;
        }
    }
    if (ok) {
        for (size_t i = 0; i < count; ++i) {
            image->pixels[i * 3] = grey[i];
            image->pixels[i * 3 + 1] = grey[i];
            image->pixels[i * 3 + 2] = grey[i];
        }
    } else {
        destroyPixelImage(image);
    }
    std::free(grey);
    return image;
}

}  // namespace ecc200
