// Small picture files written byte by byte for the loading tests, in the
// variants that gdk-pixbuf has no saver for: palette and 16/32-bit BMP,
// GIF, palette and grey PNG, bilevel and palette TIFF. Every writer takes a
// picture of palette indices (row 0 the top row) or of colours and returns
// the whole file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ecc200::testing {

struct Rgb {
    uint8_t r, g, b;
};

using Bytes = std::vector<uint8_t>;

inline void putLe16(Bytes& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putLe32(Bytes& out, uint32_t v) {
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}
inline void putBe32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
inline void putBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

inline bool writeFileBytes(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Packs one row of indices at 1, 2, 4 or 8 bits, leftmost pixel in the high bits.
inline Bytes packIndexRow(const std::vector<int>& indices, int width, int y, int bits) {
    Bytes row(static_cast<size_t>((width * bits + 7) / 8), 0);
    for (int x = 0; x < width; ++x) {
        const int bit = x * bits;
        row[bit / 8] |= static_cast<uint8_t>(indices[static_cast<size_t>(y) * width + x]
                                             << (8 - bits - bit % 8));
    }
    return row;
}

// ---- BMP ----

// A BMP file with a 40-byte header, bottom-up rows padded to 4 bytes.
inline Bytes bmpFile(int width, int height, int bits, const Bytes& palette, int paletteEntries,
                     const std::vector<Bytes>& rowsTopFirst) {
    const uint32_t stride = static_cast<uint32_t>((width * bits + 31) / 32 * 4);
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    putLe32(out, offset + stride * static_cast<uint32_t>(height));
    putLe32(out, 0);
    putLe32(out, offset);
    putLe32(out, 40);
    putLe32(out, static_cast<uint32_t>(width));
    putLe32(out, static_cast<uint32_t>(height));
    putLe16(out, 1);
    putLe16(out, static_cast<unsigned>(bits));
    putLe32(out, 0);  // uncompressed
    putLe32(out, stride * static_cast<uint32_t>(height));
    putLe32(out, 2835);
    putLe32(out, 2835);
    putLe32(out, static_cast<uint32_t>(paletteEntries));
    putLe32(out, 0);
    putBytes(out, palette);
    for (int y = height - 1; y >= 0; --y) {
        Bytes row = rowsTopFirst[static_cast<size_t>(y)];
        row.resize(stride, 0);
        putBytes(out, row);
    }
    return out;
}

inline Bytes bmpPaletteFile(int width, int height, int bits, const std::vector<int>& indices,
                            const std::vector<Rgb>& colours) {
    Bytes palette;
    for (const Rgb& c : colours) {
        palette.push_back(c.b);
        palette.push_back(c.g);
        palette.push_back(c.r);
        palette.push_back(0);
    }
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y) rows.push_back(packIndexRow(indices, width, y, bits));
    return bmpFile(width, height, bits, palette, static_cast<int>(colours.size()), rows);
}

// 16 bits (5-5-5, the colours' top five bits), 24 or 32 bits (fourth byte 0).
inline Bytes bmpTrueColourFile(int width, int height, int bits, const std::vector<Rgb>& pixels) {
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            const Rgb& c = pixels[static_cast<size_t>(y) * width + x];
            if (bits == 16) {
                putLe16(row, (c.b >> 3) | ((c.g >> 3) << 5) | ((c.r >> 3) << 10));
                continue;
            }
            row.push_back(c.b);
            row.push_back(c.g);
            row.push_back(c.r);
            if (bits == 32) row.push_back(0);
        }
        rows.push_back(row);
    }
    return bmpFile(width, height, bits, {}, 0, rows);
}

// ---- GIF ----

// LZW data that never lets the code table grow: a clear code is sent again
// before the table would need wider codes, so every code is one pixel.
inline Bytes gifLzwData(const std::vector<int>& indices, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    const int codeBits = minCodeSize + 1;
    const size_t perRun = clear / 2;
    Bytes packed;
    uint32_t buffer = 0;
    int filled = 0;
    auto emit = [&](unsigned code) {
        buffer |= code << filled;
        filled += codeBits;
        while (filled >= 8) {
            packed.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            filled -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % perRun == 0) emit(clear);
        emit(static_cast<unsigned>(indices[i]));
    }
    emit(end);
    if (filled > 0) packed.push_back(static_cast<uint8_t>(buffer));

    Bytes out;
    out.push_back(static_cast<uint8_t>(minCodeSize));
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    return out;
}

// A GIF89a with a global colour table of 2^tableBits entries (colours padded
// with black), one full-size frame for each picture of indices;
// transparentIndex < 0 for none.
inline Bytes gifFile(int width, int height, int tableBits, const std::vector<std::vector<int>>& frames,
                     std::vector<Rgb> colours, int transparentIndex) {
    colours.resize(static_cast<size_t>(1) << tableBits, Rgb{0, 0, 0});
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    putLe16(out, static_cast<unsigned>(width));
    putLe16(out, static_cast<unsigned>(height));
    out.push_back(static_cast<uint8_t>(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    out.push_back(0);
    out.push_back(0);
    for (const Rgb& c : colours) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    for (const std::vector<int>& indices : frames) {
        // Graphic control: a tenth of a second per frame, optional transparency.
        const Bytes control = {0x21, 0xF9, 4, static_cast<uint8_t>(transparentIndex >= 0 ? 1 : 0), 10, 0,
                               static_cast<uint8_t>(transparentIndex >= 0 ? transparentIndex : 0), 0};
        putBytes(out, control);
        out.push_back(0x2C);
        putLe16(out, 0);
        putLe16(out, 0);
        putLe16(out, static_cast<unsigned>(width));
        putLe16(out, static_cast<unsigned>(height));
        out.push_back(0);
        putBytes(out, gifLzwData(indices, tableBits < 2 ? 2 : tableBits));
    }
    out.push_back(0x3B);
    return out;
}

// ---- PNG ----

inline uint32_t crc32Of(const uint8_t* data, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putPngChunk(Bytes& out, const char type[4], const Bytes& data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    putBytes(body, data);
    putBytes(out, body);
    putBe32(out, crc32Of(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
inline Bytes zlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        out.push_back(at + n == raw.size() ? 1 : 0);
        putLe16(out, static_cast<unsigned>(n));
        putLe16(out, static_cast<unsigned>(~n & 0xFFFF));
        out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBe32(out, (b << 16) | a);
    return out;
}

// colourType 3 (palette, with `colours`; `alphas` as its tRNS chunk when not
// empty) or 0 (grey levels as the indices), at `bits` per sample.
inline Bytes pngIndexedFile(int width, int height, int bits, int colourType,
                            const std::vector<int>& indices, const std::vector<Rgb>& colours,
                            const Bytes& alphas) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    header.push_back(static_cast<uint8_t>(bits));
    header.push_back(static_cast<uint8_t>(colourType));
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);
    putPngChunk(out, "IHDR", header);
    if (colourType == 3) {
        Bytes palette;
        for (const Rgb& c : colours) {
            palette.push_back(c.r);
            palette.push_back(c.g);
            palette.push_back(c.b);
        }
        putPngChunk(out, "PLTE", palette);
        if (!alphas.empty()) putPngChunk(out, "tRNS", alphas);
    }
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        putBytes(raw, packIndexRow(indices, width, y, bits));
    }
    putPngChunk(out, "IDAT", zlibStored(raw));
    putPngChunk(out, "IEND", {});
    return out;
}

// ---- TIFF ----

// An uncompressed little-endian TIFF, one strip. photometric 1 (0 is black)
// with indices as grey levels, or 3 with `colours` as its colour map.
inline Bytes tiffIndexedFile(int width, int height, int bits, int photometric,
                             const std::vector<int>& indices, const std::vector<Rgb>& colours) {
    Bytes strip;
    for (int y = 0; y < height; ++y) putBytes(strip, packIndexRow(indices, width, y, bits));
    const uint32_t entries = photometric == 3 ? 10 : 9;
    const uint32_t ifdSize = 2 + 12 * entries + 4;
    const uint32_t stripOffset = 8 + ifdSize;
    const uint32_t mapOffset = stripOffset + static_cast<uint32_t>(strip.size()) + (strip.size() & 1);

    Bytes out = {'I', 'I', 42, 0};
    putLe32(out, 8);
    putLe16(out, entries);
    auto entry = [&](unsigned tag, unsigned type, uint32_t count, uint32_t value) {
        putLe16(out, tag);
        putLe16(out, type);
        putLe32(out, count);
        putLe32(out, value);
    };
    const unsigned kShort = 3, kLong = 4;
    entry(256, kLong, 1, static_cast<uint32_t>(width));
    entry(257, kLong, 1, static_cast<uint32_t>(height));
    entry(258, kShort, 1, static_cast<uint32_t>(bits));
    entry(259, kShort, 1, 1);  // no compression
    entry(262, kShort, 1, static_cast<uint32_t>(photometric));
    entry(273, kLong, 1, stripOffset);
    entry(277, kShort, 1, 1);
    entry(278, kLong, 1, static_cast<uint32_t>(height));
    entry(279, kLong, 1, static_cast<uint32_t>(strip.size()));
    if (photometric == 3) entry(320, kShort, 3u << bits, mapOffset);
    putLe32(out, 0);  // no further directory
    putBytes(out, strip);
    if (strip.size() & 1) out.push_back(0);
    if (photometric == 3) {
        std::vector<Rgb> map = colours;
        map.resize(static_cast<size_t>(1) << bits, Rgb{0, 0, 0});
        for (const Rgb& c : map) putLe16(out, c.r * 257u);
        for (const Rgb& c : map) putLe16(out, c.g * 257u);
        for (const Rgb& c : map) putLe16(out, c.b * 257u);
    }
    return out;
}

// An uncompressed little-endian 8-bit RGBA TIFF, one strip, the alpha
// declared associated (extraSamples 1: colours stored premultiplied, as
// given) or unassociated (2).
inline Bytes tiffRgbaFile(int width, int height, const Bytes& rgba, int extraSamples) {
    const uint32_t entries = 11;
    const uint32_t ifdSize = 2 + 12 * entries + 4;
    const uint32_t bitsOffset = 8 + ifdSize;  // four 8s for BitsPerSample
    const uint32_t stripOffset = bitsOffset + 8;
    Bytes out = {'I', 'I', 42, 0};
    putLe32(out, 8);
    putLe16(out, entries);
    auto entry = [&](unsigned tag, unsigned type, uint32_t count, uint32_t value) {
        putLe16(out, tag);
        putLe16(out, type);
        putLe32(out, count);
        putLe32(out, value);
    };
    const unsigned kShort = 3, kLong = 4;
    entry(256, kLong, 1, static_cast<uint32_t>(width));
    entry(257, kLong, 1, static_cast<uint32_t>(height));
    entry(258, kShort, 4, bitsOffset);
    entry(259, kShort, 1, 1);
    entry(262, kShort, 1, 2);  // RGB
    entry(273, kLong, 1, stripOffset);
    entry(277, kShort, 1, 4);
    entry(278, kLong, 1, static_cast<uint32_t>(height));
    entry(279, kLong, 1, static_cast<uint32_t>(rgba.size()));
    entry(284, kShort, 1, 1);  // samples interleaved
    entry(338, kShort, 1, static_cast<uint32_t>(extraSamples));
    putLe32(out, 0);
    for (int i = 0; i < 4; ++i) putLe16(out, 8);
    putBytes(out, rgba);
    return out;
}

// ---- Oversized headers ----

// A GIF87a whose logical screen is width x height, with one 1 x 1 black
// frame: a few dozen bytes that announce a picture of any size.
inline Bytes gifWithScreen(unsigned width, unsigned height) {
    Bytes out = {'G', 'I', 'F', '8', '7', 'a'};
    putLe16(out, width);
    putLe16(out, height);
    out.push_back(0x80);  // a global colour table of two entries
    out.push_back(0);
    out.push_back(0);
    putBytes(out, {0, 0, 0, 255, 255, 255});
    out.push_back(0x2C);
    for (unsigned field : {0u, 0u, 1u, 1u}) putLe16(out, field);
    out.push_back(0);
    putBytes(out, gifLzwData({0}, 2));
    out.push_back(0x3B);
    return out;
}

}  // namespace ecc200::testing
