// The library's own PNG, JPEG and BMP decoders give exactly the pixels that
// gdk-pixbuf gives for the same file (composited on white), through both
// ways of loading a file: the bitmap of the exports and the reader's
// picture. Files that gdk-pixbuf refuses are refused too.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ecc200.h"
#include "image/pixel_image.h"
#include "platform/encoder_picture_writers.h"
#include "platform/picture_file_writers.h"
#include "platform/platform.h"
#include "support/test_paths.h"

namespace ecc200 {
namespace {

using testing::Bytes;
using testing::JpegPicture;
using testing::PngPicture;
using testing::Rgb;

// A picture as blue, green, red bytes, top row first; ok false when the
// file was refused.
struct Pixels {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
};

uint8_t overWhite(unsigned c, unsigned a) {
    return static_cast<uint8_t>((c * a + 255u * (255u - a) + 127u) / 255u);
}

Pixels throughPixbuf(const std::string& path) {
    Pixels out;
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (error != nullptr) g_error_free(error);
    if (pixbuf == nullptr) return out;
    if (error == nullptr && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8) {
        out.ok = true;
        out.width = gdk_pixbuf_get_width(pixbuf);
        out.height = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guint8* data = gdk_pixbuf_read_pixels(pixbuf);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const guint8* p = data + y * stride + x * channels;
                const unsigned a = channels == 4 ? p[3] : 255u;
                for (int c = 2; c >= 0; --c) out.bgr.push_back(overWhite(p[c], a));
            }
    }
    g_object_unref(pixbuf);
    return out;
}

Pixels fromImage(PixelImage* image) {
    Pixels out;
    if (image == nullptr) return out;
    out.ok = true;
    out.width = image->width;
    out.height = image->height;
    out.bgr.assign(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height * 3);
    destroyPixelImage(image);
    return out;
}

Pixels throughBitmap(const std::string& path) {
    HBITMAP bitmap = loadPictureFile(path.c_str());
    if (bitmap == nullptr) return Pixels{};
    Pixels out = fromImage(captureBitmap(bitmap));
    EXPECT_TRUE(deleteBitmap(bitmap));
    return out;
}

int admitAll(int32_t, int32_t, void*) { return ECC200_STATUS_DECODED; }

Pixels throughImageLoad(const std::string& path) {
    const PictureFileImage loaded = loadPictureFileImage(path.c_str(), admitAll, nullptr);
    EXPECT_EQ(loaded.status == ECC200_STATUS_DECODED, loaded.image != nullptr) << path;
    return fromImage(loaded.image);
}

// ---- the pictures ----

const int kWidth = 37;   // neither a whole number of JPEG blocks nor of bytes of
const int kHeight = 21;  // small PNG samples, and rows that need BMP padding

// Edges, gradients and noise in every channel, so that a different
// upsampling, rounding or channel order shows.
uint8_t pattern(int x, int y, int channel) {
    const unsigned noise = (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y + 7 * channel) * 40503u) >> 7;
    const unsigned block = ((x / 5 + y / 4 + channel) & 1) ? 200u : 30u;
    return static_cast<uint8_t>((block + x * 3 + y * 5 * (channel + 1) + (noise & 31)) & 255);
}

std::vector<uint16_t> samplesOf(int channels, int bitDepth, bool palette) {
    std::vector<uint16_t> samples;
    const unsigned top = (1u << bitDepth) - 1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c) {
                unsigned v = pattern(x, y, c);
                if (bitDepth == 16) v = v * 257u ^ ((x * 131u + y * 17u + c) & 0xFFu);
                else if (palette) v %= top + 1;
                else v >>= 8 - bitDepth;
                if (c == 3 || (channels == 2 && c == 1))  // alpha: opaque, clear and in between
                    v = ((x + y) % 3 == 0) ? top : ((x + y) % 3 == 1 ? 0 : v);
                samples.push_back(static_cast<uint16_t>(v & top));
            }
    return samples;
}

std::vector<Rgb> paletteOf(int entries) {
    std::vector<Rgb> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back({pattern(i, 1, 0), pattern(i, 2, 1), pattern(i, 3, 2)});
    return palette;
}

PngPicture png(int colourType, int bitDepth) {
    PngPicture p;
    p.width = kWidth;
    p.height = kHeight;
    p.colourType = colourType;
    p.bitDepth = bitDepth;
    const bool palette = colourType == PNG_COLOR_TYPE_PALETTE;
    p.samples = samplesOf(testing::pngChannels(colourType), bitDepth, palette);
    if (palette) p.palette = paletteOf(1 << bitDepth);
    return p;
}

Bytes pngBytes(PngPicture p) { return testing::pngFile(p); }

PngPicture interlaced(PngPicture p) {
    p.interlaced = true;
    return p;
}

PngPicture withTransparentColour(PngPicture p) {
    // A level that the picture holds, so that some pixels turn clear.
    p.transparentColour = true;
    p.transparent.gray = p.samples[0];
    p.transparent.red = p.samples[0];
    p.transparent.green = p.samples[1];
    p.transparent.blue = p.samples[2];
    return p;
}

JpegPicture jpeg(int components, J_COLOR_SPACE input, J_COLOR_SPACE stored) {
    JpegPicture p;
    p.width = kWidth;
    p.height = kHeight;
    p.components = components;
    p.input = input;
    p.stored = stored;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < components; ++c) p.samples.push_back(pattern(x, y, c));
    return p;
}

JpegPicture rgbJpeg(int lumaH, int lumaV) {
    JpegPicture p = jpeg(3, JCS_RGB, JCS_YCbCr);
    p.lumaH = lumaH;
    p.lumaV = lumaV;
    return p;
}

template <typename Change>
JpegPicture changed(JpegPicture p, Change change) {
    change(p);
    return p;
}

// A 24- or 32-bit BMP (fourth bytes not zero), bottom-up.
Bytes bmp(int bits) {
    std::vector<Bytes> rows;
    for (int y = 0; y < kHeight; ++y) {
        Bytes row;
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 3; ++c) row.push_back(pattern(x, y, c));
            if (bits == 32) row.push_back(pattern(x, y, 3) | 1);
        }
        rows.push_back(row);
    }
    return testing::bmpFile(kWidth, kHeight, bits, {}, 0, rows);
}

void setLe32(Bytes& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t le32At(const Bytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The same rows stored top row first, the height negative.
Bytes topDown(Bytes file) {
    const size_t offset = le32At(file, 10);
    const size_t stride = (file.size() - offset) / kHeight;
    Bytes flipped(file.begin(), file.begin() + static_cast<long>(offset));
    for (int i = kHeight - 1; i >= 0; --i)
        flipped.insert(flipped.end(), file.begin() + static_cast<long>(offset + i * stride),
                       file.begin() + static_cast<long>(offset + (i + 1) * stride));
    setLe32(flipped, 22, static_cast<uint32_t>(-kHeight));
    return flipped;
}

// count bytes between the headers and the pixels, which the offset skips.
Bytes withGap(Bytes file, size_t count) {
    const size_t offset = le32At(file, 10);
    file.insert(file.begin() + static_cast<long>(offset), count, 0xA5);
    setLe32(file, 10, static_cast<uint32_t>(offset + count));
    setLe32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

// A 124-byte header (no colour masks: the pixels stay uncompressed).
Bytes withLongHeader(Bytes file) {
    file.insert(file.begin() + 54, 84, 0);
    setLe32(file, 14, 124);
    setLe32(file, 10, le32At(file, 10) + 84);
    setLe32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

Bytes cut(Bytes file, size_t keep) {
    file.resize(keep);
    return file;
}

// Garbage over count bytes from the middle of the file on.
Bytes scribbled(Bytes file, size_t count) {
    for (size_t i = file.size() / 2; i < file.size() / 2 + count && i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 151 + 7);
    return file;
}

// The CRC of the first chunk of the type spoilt.
Bytes badCrc(Bytes file, const char type[4]) {
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        if (std::equal(type, type + 4, file.begin() + static_cast<long>(at + 4))) {
            file[at + 8 + length] ^= 0x55;
            break;
        }
        at += 12 + length;
    }
    return file;
}

struct Case {
    std::string name;  // also the file name, whose extension need not fit
    Bytes file;
    bool loads;  // what gdk-pixbuf does with it
};

std::vector<Case> cases() {
    const PngPicture rgb8 = png(PNG_COLOR_TYPE_RGB, 8);
    const JpegPicture j420 = rgbJpeg(2, 2);
    std::vector<Case> table = {
        {"grey-1.png", pngBytes(png(PNG_COLOR_TYPE_GRAY, 1)), true},
        {"grey-2.png", pngBytes(png(PNG_COLOR_TYPE_GRAY, 2)), true},
        {"grey-4.png", pngBytes(png(PNG_COLOR_TYPE_GRAY, 4)), true},
        {"grey-8.png", pngBytes(png(PNG_COLOR_TYPE_GRAY, 8)), true},
        {"grey-16.png", pngBytes(png(PNG_COLOR_TYPE_GRAY, 16)), true},
        {"grey-8-trns.png", pngBytes(withTransparentColour(png(PNG_COLOR_TYPE_GRAY, 8))), true},
        {"grey-16-trns.png", pngBytes(withTransparentColour(png(PNG_COLOR_TYPE_GRAY, 16))), true},
        {"grey-alpha-8.png", pngBytes(png(PNG_COLOR_TYPE_GRAY_ALPHA, 8)), true},
        {"grey-alpha-16.png", pngBytes(png(PNG_COLOR_TYPE_GRAY_ALPHA, 16)), true},
        {"rgb-8.png", pngBytes(rgb8), true},
        {"rgb-16.png", pngBytes(png(PNG_COLOR_TYPE_RGB, 16)), true},
        {"rgb-8-trns.png", pngBytes(withTransparentColour(rgb8)), true},
        {"rgba-8.png", pngBytes(png(PNG_COLOR_TYPE_RGBA, 8)), true},
        {"rgba-16.png", pngBytes(png(PNG_COLOR_TYPE_RGBA, 16)), true},
        {"palette-1.png", pngBytes(png(PNG_COLOR_TYPE_PALETTE, 1)), true},
        {"palette-2.png", pngBytes(png(PNG_COLOR_TYPE_PALETTE, 2)), true},
        {"palette-4.png", pngBytes(png(PNG_COLOR_TYPE_PALETTE, 4)), true},
        {"palette-8.png", pngBytes(png(PNG_COLOR_TYPE_PALETTE, 8)), true},
        {"interlaced-rgb-8.png", pngBytes(interlaced(rgb8)), true},
        {"interlaced-grey-1.png", pngBytes(interlaced(png(PNG_COLOR_TYPE_GRAY, 1))), true},
        {"interlaced-palette-4.png", pngBytes(interlaced(png(PNG_COLOR_TYPE_PALETTE, 4))), true},
        {"interlaced-rgba-16.png", pngBytes(interlaced(png(PNG_COLOR_TYPE_RGBA, 16))), true},
        {"palette-8-some-alphas.png",
         pngBytes([] { PngPicture p = png(PNG_COLOR_TYPE_PALETTE, 8); p.paletteAlphas = {0, 40, 128, 255, 7}; return p; }()),
         true},
        {"gamma-0.45.png", pngBytes([&] { PngPicture p = rgb8; p.gamma = 0.45455; return p; }()), true},
        {"gamma-1.0-grey.png", pngBytes([] { PngPicture p = png(PNG_COLOR_TYPE_GRAY, 8); p.gamma = 1.0; return p; }()), true},
        {"srgb.png", pngBytes([&] { PngPicture p = rgb8; p.srgb = true; return p; }()), true},
        {"bad-gamma-crc.png", badCrc(pngBytes([&] { PngPicture p = rgb8; p.gamma = 0.45455; return p; }()), "gAMA"), true},
        {"png-named.jpg", pngBytes(rgb8), true},
        {"bad-idat-crc.png", badCrc(pngBytes(rgb8), "IDAT"), false},
        {"no-iend.png", [&] { Bytes f = pngBytes(rgb8); return cut(f, f.size() - 12); }(), false},
        {"half.png", [&] { Bytes f = pngBytes(rgb8); return cut(f, f.size() / 2); }(), false},
        {"signature-only.png", cut(pngBytes(rgb8), 8), false},
        {"scribbled.png", scribbled(pngBytes(rgb8), 40), false},

        {"rgb-420.jpg", testing::jpegFile(j420), true},
        {"rgb-422.jpg", testing::jpegFile(rgbJpeg(2, 1)), true},
        {"rgb-440.jpg", testing::jpegFile(rgbJpeg(1, 2)), true},
        {"rgb-444.jpg", testing::jpegFile(rgbJpeg(1, 1)), true},
        {"grey.jpg", testing::jpegFile(jpeg(1, JCS_GRAYSCALE, JCS_GRAYSCALE)), true},
        {"stored-as-rgb.jpg", testing::jpegFile(jpeg(3, JCS_RGB, JCS_RGB)), true},
        {"cmyk-adobe.jpg", testing::jpegFile(jpeg(4, JCS_CMYK, JCS_CMYK)), true},
        {"cmyk-plain.jpg",
         testing::jpegFile(changed(jpeg(4, JCS_CMYK, JCS_CMYK), [](JpegPicture& p) { p.adobeMarker = false; })), true},
        {"ycck.jpg", testing::jpegFile(jpeg(4, JCS_CMYK, JCS_YCCK)), true},
        {"progressive.jpg", testing::jpegFile(changed(j420, [](JpegPicture& p) { p.progressive = true; })), true},
        {"arithmetic.jpg", testing::jpegFile(changed(j420, [](JpegPicture& p) { p.arithmetic = true; })), true},
        {"restarts.jpg", testing::jpegFile(changed(j420, [](JpegPicture& p) { p.restartRows = 1; })), true},
        {"exif-rotated.jpg", testing::jpegFile(changed(j420, [](JpegPicture& p) { p.exifOrientation = 6; })), true},
        {"quality-100.jpg", testing::jpegFile(changed(j420, [](JpegPicture& p) { p.quality = 100; })), true},
        {"quality-10.jpg", testing::jpegFile(changed(j420, [](JpegPicture& p) { p.quality = 10; })), true},
        {"jpeg-named.png", testing::jpegFile(j420), true},
        // Cut short or spoilt in its data, a JPEG still loads: the library
        // steps over what it cannot read.
        {"cut-short.jpg", [&] { Bytes f = testing::jpegFile(j420); return cut(f, f.size() * 3 / 5); }(), true},
        {"scribbled.jpg", scribbled(testing::jpegFile(j420), 30), true},
        {"cut-in-header.jpg", cut(testing::jpegFile(j420), 100), false},
        {"soi-only.jpg", cut(testing::jpegFile(j420), 3), false},

        {"rgb-24.bmp", bmp(24), true},
        {"rgb-32.bmp", bmp(32), true},
        {"top-down-24.bmp", topDown(bmp(24)), true},
        {"top-down-32.bmp", topDown(bmp(32)), true},
        {"gap-24.bmp", withGap(bmp(24), 10), true},
        {"long-header-24.bmp", withLongHeader(bmp(24)), true},
        {"cut-short-24.bmp", [] { Bytes f = bmp(24); return cut(f, f.size() - 200); }(), true},
        {"bmp-named.png", bmp(24), true},
    };
    return table;
}

std::string firstDifference(const Pixels& want, const Pixels& got) {
    for (size_t i = 0; i < want.bgr.size() && i < got.bgr.size(); ++i)
        if (want.bgr[i] != got.bgr[i]) {
            const size_t pixel = i / 3;
            return "first difference at " + std::to_string(pixel % want.width) + "," +
                   std::to_string(pixel / want.width) + " channel " + std::to_string(i % 3) + ": gdk-pixbuf " +
                   std::to_string(want.bgr[i]) + ", here " + std::to_string(got.bgr[i]);
        }
    return "sizes differ";
}

TEST(DecodersMatchPixbuf, EveryVariantGivesGdkPixbufsPixelsOrIsRefusedLikeIt) {
    for (const Case& c : cases()) {
        ASSERT_FALSE(c.file.empty()) << c.name << ": the encoder refused the picture";
        const std::string path = testing::scratchPath("match-" + c.name);
        ASSERT_TRUE(testing::writeFileBytes(path, c.file)) << c.name;
        const Pixels want = throughPixbuf(path);
        ASSERT_EQ(want.ok, c.loads) << c.name << ": gdk-pixbuf does not do what the case expects";
        const Pixels loaders[] = {throughBitmap(path), throughImageLoad(path)};
        for (const Pixels& got : loaders) {
            ASSERT_EQ(got.ok, want.ok) << c.name;
            if (!want.ok) continue;
            EXPECT_EQ(got.width, want.width) << c.name;
            EXPECT_EQ(got.height, want.height) << c.name;
            EXPECT_TRUE(got.bgr == want.bgr) << c.name << ": " << firstDifference(want, got);
        }
    }
}

// The size read from the header before decoding is the decoded size.
TEST(DecodersMatchPixbuf, AnnouncedSizeIsTheDecodedSize) {
    for (const Case& c : cases()) {
        if (!c.loads) continue;
        const std::string path = testing::scratchPath("size-" + c.name);
        ASSERT_TRUE(testing::writeFileBytes(path, c.file)) << c.name;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(pictureFileSize(path.c_str(), width, height)) << c.name;
        EXPECT_EQ(width, kWidth) << c.name;
        EXPECT_EQ(height, kHeight) << c.name;
    }
}

}  // namespace
}  // namespace ecc200
