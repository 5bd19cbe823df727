// Helpers shared by the fuzz targets: reading fields off the input and
// handing bytes to code that only reads files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/pixel_image.h"

#include <unistd.h>

namespace ecc200::fuzz {

// Takes fields off the front of the input; past its end every byte reads 0.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }
    uint16_t word() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    const uint8_t* rest() const { return data_ + offset_; }
    size_t restSize() const { return size_ - offset_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

// A file of this process that holds the latest input; removed at exit.
class ScratchFile {
public:
    explicit ScratchFile(const char* suffix) {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/ecc200-fuzz-" +
                std::to_string(getpid()) + suffix;
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's content; false when it cannot be written.
    bool write(const uint8_t* data, size_t size) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr) return false;
        const bool complete = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && complete;
    }
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

// Whitens the picture, then paints pixel p (stored order) from bit p of bits,
// most significant bit first: colours[1] for a set bit, colours[0] for a clear
// one. Pixels past the last bit stay white.
inline void paintFromBits(PixelImage& image, const uint8_t* bits, size_t bitBytes,
                          const uint8_t colours[2][3]) {
    const size_t pixelCount = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::memset(image.pixels, 0xFF, pixelCount * 3);
    for (size_t p = 0; p < pixelCount && p / 8 < bitBytes; ++p) {
        const int bit = (bits[p / 8] >> (7 - p % 8)) & 1;
        std::memcpy(image.pixels + p * 3, colours[bit], 3);
    }
}

}  // namespace ecc200::fuzz
