// PNG through libpng, with the transformations gdk-pixbuf's PNG loader asks
// for: palettes and grey levels below 8 bits expanded, a tRNS chunk turned
// into alpha, 16-bit samples cut to their high byte, grey copied into all
// three colours. Gamma and colour-profile chunks are not applied.
#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/posix/picture_decoding.h"
#include "platform/posix/png_errors.h"

namespace ecc200 {
namespace {

// The libpng read state, destroyed with its owner.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    explicit PngReader(FILE* file) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngStopOnError, pngIgnoreWarning);
        if (png != nullptr) info = png_create_info_struct(png);
        if (info != nullptr) png_init_io(png, file);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    bool ready() const { return info != nullptr; }
};

// What survives a jump out of libpng: only memory owned outside the frame
// that called setjmp.
struct PngDecoding {
    PngReader* reader;
    PictureTarget* target;
    std::unique_ptr<uint8_t[]> pixels;  // one row, or the whole picture when interlaced
    bool refused = false;
};

void setUpTransformations(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE && depth <= 8) png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (depth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
}

// Everything that may jump back. True when the picture was read whole.
bool readRows(PngDecoding& d) {
    png_structp png = d.reader->png;
    png_infop info = d.reader->info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    setUpTransformations(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4) || width < 1 ||
        height < 1 || width > INT32_MAX || height > INT32_MAX)
        return false;
    const RowLayout layout = channels == 4 ? RowLayout::rgba : RowLayout::rgb;
    if (!d.target->begin(static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        d.refused = true;
        return false;
    }
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t rows = passes > 1 ? height : 1;
    if (rowBytes < static_cast<size_t>(width) * channels || rows > SIZE_MAX / rowBytes) return false;
    d.pixels.reset(new (std::nothrow) uint8_t[rowBytes * rows]);
    if (!d.pixels) return false;
    if (passes > 1) {
        // Interlaced rows are complete only after the last pass.
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, d.pixels.get() + y * rowBytes, nullptr);
        for (png_uint_32 y = 0; y < height; ++y)
            d.target->putRow(static_cast<int32_t>(y), d.pixels.get() + y * rowBytes, layout);
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, d.pixels.get(), nullptr);
            d.target->putRow(static_cast<int32_t>(y), d.pixels.get(), layout);
        }
    }
    // The chunks after the pixels are read too: a file cut short fails.
    png_read_end(png, info);
    return true;
}

bool readHeader(PngReader& reader, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_read_info(reader.png, reader.info);
    width = png_get_image_width(reader.png, reader.info);
    height = png_get_image_height(reader.png, reader.info);
    return true;
}

}  // namespace

DecodeOutcome decodePng(FILE* file, PictureTarget& target) {
    PngReader reader(file);
    if (!reader.ready()) return DecodeOutcome::failed;
    PngDecoding decoding{&reader, &target, nullptr};
    if (readRows(decoding)) return DecodeOutcome::decoded;
    return decoding.refused ? DecodeOutcome::refused : DecodeOutcome::failed;
}

bool pngHeaderSize(FILE* file, int32_t& width, int32_t& height) {
    PngReader reader(file);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    if (!reader.ready() || !readHeader(reader, w, h)) return false;
    if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX) return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

}  // namespace ecc200
