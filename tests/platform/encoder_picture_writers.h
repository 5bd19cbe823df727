// PNG and JPEG files written with libpng's and libjpeg's own encoders, in the
// variants the picture decoders must read as gdk-pixbuf reads them: every PNG
// colour type and depth, tRNS, interlacing, gamma chunks; JPEG with every
// chroma subsampling, grey, CMYK with and without the Adobe marker, YCCK,
// progressive and arithmetic coding, restart markers and an Exif block.
#pragma once

// jpeglib.h expects size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/picture_file_writers.h"

namespace ecc200::testing {

// ---- PNG ----

struct PngPicture {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Samples in the file's order (per pixel: its channels, or the palette
    // index), each below 2^bitDepth.
    std::vector<uint16_t> samples;
    std::vector<Rgb> palette;
    std::vector<uint8_t> paletteAlphas;  // tRNS for a palette
    bool transparentColour = false;      // tRNS for grey or RGB
    png_color_16 transparent{};
    double gamma = 0;  // a gAMA chunk when not 0
    bool srgb = false;
};

inline int pngChannels(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

inline void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void flushNothing(png_structp) {}

// Empty when libpng refuses the picture.
inline Bytes pngFile(const PngPicture& p) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = pngChannels(p.colourType);
    // Rows packed as the file stores them: big-endian 16-bit samples, or
    // several small samples to a byte, leftmost in the high bits.
    std::vector<Bytes> rows(static_cast<size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
        Bytes& row = rows[static_cast<size_t>(y)];
        row.assign(static_cast<size_t>((p.width * channels * p.bitDepth + 7) / 8), 0);
        for (int i = 0; i < p.width * channels; ++i) {
            const uint16_t v = p.samples[static_cast<size_t>(y) * p.width * channels + i];
            if (p.bitDepth == 16) {
                row[2 * i] = static_cast<uint8_t>(v >> 8);
                row[2 * i + 1] = static_cast<uint8_t>(v);
            } else {
                const int bit = i * p.bitDepth;
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - p.bitDepth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), p.bitDepth,
                 p.colourType, p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb& c : p.palette) palette.push_back(png_color{c.r, c.g, c.b});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!p.paletteAlphas.empty())
        png_set_tRNS(png, info, p.paletteAlphas.data(), static_cast<int>(p.paletteAlphas.size()), nullptr);
    if (p.transparentColour) png_set_tRNS(png, info, nullptr, 0, &p.transparent);
    if (p.gamma != 0) png_set_gAMA(png, info, p.gamma);
    if (p.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---- JPEG ----

struct JpegPicture {
    int width = 0;
    int height = 0;
    int components = 3;                   // 1, 3 or 4
    J_COLOR_SPACE input = JCS_RGB;        // JCS_GRAYSCALE, JCS_RGB or JCS_CMYK
    J_COLOR_SPACE stored = JCS_YCbCr;     // the file's colour space
    int lumaH = 2, lumaV = 2;             // sampling of the first component
    std::vector<uint8_t> samples;         // width * height * components
    int quality = 90;
    bool progressive = false;
    bool arithmetic = false;
    bool adobeMarker = true;              // for CMYK and YCCK
    unsigned restartRows = 0;
    int exifOrientation = 0;              // an Exif block with this orientation when not 0
};

struct JpegWriterErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] inline void jumpOnWriteError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegWriterErrors*>(info->err)->jump, 1);
}

// The TIFF block of an Exif APP1 marker holding only the orientation tag.
inline Bytes exifOrientationBlock(int orientation) {
    Bytes out = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    putLe32(out, 8);
    putLe16(out, 1);
    putLe16(out, 0x0112);
    putLe16(out, 3);
    putLe32(out, 1);
    putLe16(out, static_cast<unsigned>(orientation));
    putLe16(out, 0);
    putLe32(out, 0);
    return out;
}

// Empty when libjpeg refuses the picture.
inline Bytes jpegFile(const JpegPicture& p) {
    jpeg_compress_struct info{};
    JpegWriterErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnWriteError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(p.width);
    info.image_height = static_cast<JDIMENSION>(p.height);
    info.input_components = p.components;
    info.in_color_space = p.input;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, p.stored);
    jpeg_set_quality(&info, p.quality, TRUE);
    info.comp_info[0].h_samp_factor = p.lumaH;
    info.comp_info[0].v_samp_factor = p.lumaV;
    info.write_Adobe_marker = p.adobeMarker ? TRUE : FALSE;
    info.restart_in_rows = static_cast<int>(p.restartRows);
    info.arith_code = p.arithmetic ? TRUE : FALSE;
    if (p.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (p.exifOrientation != 0) {
        const Bytes exif = exifOrientationBlock(p.exifOrientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(p.samples.data() +
                                            static_cast<size_t>(info.next_scanline) * p.width * p.components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace ecc200::testing
