// Test pictures for the bitmap object: a picture of palette indices and the
// DIB rows that encode it at every depth, written the way Windows lays out a
// device-independent bitmap.
#pragma once

#include <cstdint>
#include <vector>

namespace ecc200::testing {

struct Bgr {
    uint8_t b, g, r;
    bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
};

// Sixteen colours whose channels are all 0, 66, 132, 198 or 255: the 8-bit
// values of the 5-bit levels 0, 8, 16, 24 and 31, so that a 5-5-5 pixel
// holds each of them exactly.
inline const std::vector<Bgr>& fiveBitExactColours() {
    static const std::vector<Bgr> colours = {
        {0, 0, 0},       {255, 255, 255}, {0, 0, 255},     {0, 255, 0},
        {255, 0, 0},     {66, 132, 198},  {198, 66, 132},  {132, 198, 66},
        {255, 255, 0},   {0, 255, 255},   {255, 0, 255},   {66, 66, 66},
        {132, 132, 132}, {198, 198, 198}, {255, 132, 0},   {0, 66, 255},
    };
    return colours;
}

// Palette indices, row 0 the top row.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<int> index;
    int at(int x, int yFromTop) const { return index[static_cast<size_t>(yFromTop) * width + x]; }
};

// A picture in which every row and column differs, using the first
// `colours` colours.
inline IndexedPicture makeIndexedPicture(int width, int height, int colours) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.index.push_back((x + 3 * y + 1) % colours);
    return picture;
}

inline std::vector<uint8_t> paletteQuads(const std::vector<Bgr>& colours) {
    std::vector<uint8_t> quads;
    for (const Bgr& c : colours) {
        quads.push_back(c.b);
        quads.push_back(c.g);
        quads.push_back(c.r);
        quads.push_back(0);
    }
    return quads;
}

inline int dibStride(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// The rows of `picture` at the given depth, `stride` bytes apart, bottom row
// first unless topDown. Bytes past a row's pixels are filled with 0xA5 so
// that reading them shows; the fourth byte of a 32-bit pixel varies.
inline std::vector<uint8_t> encodeDibRows(const IndexedPicture& picture,
                                          const std::vector<Bgr>& colours, int bitsPerPixel,
                                          int stride, bool topDown) {
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * picture.height, 0xA5);
    for (int stored = 0; stored < picture.height; ++stored) {
        const int y = topDown ? stored : picture.height - 1 - stored;
        uint8_t* row = bits.data() + static_cast<size_t>(stored) * stride;
        for (int x = 0; x < picture.width; ++x) {
            const int i = picture.at(x, y);
            const Bgr c = colours[i];
            switch (bitsPerPixel) {
                case 1:
                    if (x % 8 == 0) row[x / 8] = 0;
                    row[x / 8] |= static_cast<uint8_t>(i << (7 - x % 8));
                    break;
                case 4:
                    if (x % 2 == 0) row[x / 2] = static_cast<uint8_t>(i << 4);
                    else row[x / 2] |= static_cast<uint8_t>(i);
                    break;
                case 8: row[x] = static_cast<uint8_t>(i); break;
                case 16: {
                    const unsigned word = (c.b >> 3) | ((c.g >> 3) << 5) | ((c.r >> 3) << 10);
                    row[2 * x] = static_cast<uint8_t>(word);
                    row[2 * x + 1] = static_cast<uint8_t>(word >> 8);
                    break;
                }
                case 24:
                    row[3 * x] = c.b;
                    row[3 * x + 1] = c.g;
                    row[3 * x + 2] = c.r;
                    break;
                case 32:
                    row[4 * x] = c.b;
                    row[4 * x + 1] = c.g;
                    row[4 * x + 2] = c.r;
                    row[4 * x + 3] = static_cast<uint8_t>(0x37 * (x + 1) + y);
                    break;
            }
        }
    }
    return bits;
}

}  // namespace ecc200::testing
