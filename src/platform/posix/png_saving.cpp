// PNG files through libpng: 8-bit RGB, not interlaced.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>

#include "image/pixel_image.h"
#include "platform/platform.h"
#include "platform/posix/png_errors.h"

namespace ecc200 {
namespace {

// The libpng write state, destroyed with its owner.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    explicit PngWriter(FILE* file) {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngStopOnError, pngIgnoreWarning);
        if (png != nullptr) info = png_create_info_struct(png);
        if (info != nullptr) png_init_io(png, file);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
    bool ready() const { return info != nullptr; }
};

// Everything that may jump back. row holds width * 3 bytes.
bool writeRows(PngWriter& writer, const PixelImage& image, uint8_t* row) {
    png_structp png = writer.png;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, writer.info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, writer.info);
    for (int32_t y = 0; y < image.height; ++y) {
        // The picture's bytes are blue, green, red, top row first as in the file.
        const uint8_t* from = image.pixels + static_cast<size_t>(y) * image.width * 3;
        for (int32_t x = 0; x < image.width; ++x, from += 3) {
            row[3 * x] = from[2];
            row[3 * x + 1] = from[1];
            row[3 * x + 2] = from[0];
        }
        png_write_row(png, row);
    }
    png_write_end(png, writer.info);
    return true;
}

}  // namespace

bool savePngFile(const PixelImage& image, const char* path) {
    if (path == nullptr || image.pixels == nullptr || image.width < 1 || image.height < 1)
        return false;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[static_cast<size_t>(image.width) * 3]);
    if (!row) return false;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool written = false;
    {
        PngWriter writer(file);
        written = writer.ready() && writeRows(writer, image, row.get());
    }
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace ecc200
