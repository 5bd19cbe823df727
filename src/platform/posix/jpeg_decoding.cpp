// JPEG through libjpeg, decoded as gdk-pixbuf's JPEG loader decodes it: the
// library's default settings, grey pictures as grey, and four-channel
// (CMYK) pictures read as the inverted CMYK that most writers store, each
// colour k * c / 255. Warnings (a file cut short, corrupt data that the
// library steps over) do not stop the decoding: the rows it cannot read come
// out as the library fills them, as with gdk-pixbuf. The orientation of an
// Exif block is not applied.
// jpeglib.h expects size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <new>

#include "platform/posix/picture_decoding.h"

namespace ecc200 {
namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void stopOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
void stayQuiet(j_common_ptr) {}

// The libjpeg state, destroyed with its owner.
struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    bool created = false;
    JpegReader() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = stopOnError;
        errors.manager.output_message = stayQuiet;
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

struct JpegDecoding {
    JpegReader* reader;
    PictureTarget* target;
    std::unique_ptr<uint8_t[]> row;  // one row as the library writes it
    std::unique_ptr<uint8_t[]> rgb;  // a CMYK row turned into colours
    bool refused = false;
};

// Inverted CMYK to red, green, blue.
void cmykToRgb(const uint8_t* from, JDIMENSION width, uint8_t* to) {
    for (JDIMENSION x = 0; x < width; ++x, from += 4, to += 3) {
        const unsigned k = from[3];
        to[0] = static_cast<uint8_t>(k * from[0] / 255u);
        to[1] = static_cast<uint8_t>(k * from[1] / 255u);
        to[2] = static_cast<uint8_t>(k * from[2] / 255u);
    }
}

// Everything that may jump back. True when every row was handed over.
bool readRows(JpegDecoding& d, FILE* file) {
    jpeg_decompress_struct& info = d.reader->info;
    if (setjmp(d.reader->errors.jump)) return false;
    jpeg_create_decompress(&info);
    d.reader->created = true;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // The size is known now, and the target decides on it before the library
    // allocates anything of the picture's size (a progressive file's
    // coefficients are allocated when the decompression starts).
    jpeg_calc_output_dimensions(&info);
    const JDIMENSION width = info.output_width;
    const JDIMENSION height = info.output_height;
    const int channels = info.output_components;
    if (width < 1 || height < 1 || (channels != 1 && channels != 3 && channels != 4)) return false;
    if (!d.target->begin(static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        d.refused = true;
        return false;
    }
    jpeg_start_decompress(&info);
    d.row.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * channels]);
    if (!d.row) return false;
    if (channels == 4) {
        d.rgb.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * 3]);
        if (!d.rgb) return false;
    }
    const RowLayout layout = channels == 1 ? RowLayout::grey : RowLayout::rgb;
    JSAMPROW rows[1] = {d.row.get()};
    while (info.output_scanline < height) {
        const JDIMENSION y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
        if (channels == 4) {
            cmykToRgb(d.row.get(), width, d.rgb.get());
            d.target->putRow(static_cast<int32_t>(y), d.rgb.get(), layout);
        } else {
            d.target->putRow(static_cast<int32_t>(y), d.row.get(), layout);
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool readHeader(JpegReader& reader, FILE* file) {
    if (setjmp(reader.errors.jump)) return false;
    jpeg_create_decompress(&reader.info);
    reader.created = true;
    jpeg_stdio_src(&reader.info, file);
    jpeg_read_header(&reader.info, TRUE);
    return true;
}

}  // namespace

DecodeOutcome decodeJpeg(FILE* file, PictureTarget& target) {
    JpegReader reader;
    JpegDecoding decoding{&reader, &target, nullptr, nullptr};
    if (readRows(decoding, file)) return DecodeOutcome::decoded;
    return decoding.refused ? DecodeOutcome::refused : DecodeOutcome::failed;
}

bool jpegHeaderSize(FILE* file, int32_t& width, int32_t& height) {
    JpegReader reader;
    if (!readHeader(reader, file)) return false;
    if (reader.info.image_width < 1 || reader.info.image_height < 1) return false;
    width = static_cast<int32_t>(reader.info.image_width);
    height = static_cast<int32_t>(reader.info.image_height);
    return true;
}

}  // namespace ecc200
