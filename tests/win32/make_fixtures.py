#!/usr/bin/env python3
"""Writes the picture files of the Windows picture-loading checks, with the
standard library only: an RGB PNG, an RGBA PNG with transparent pixels, and a
baseline JPEG made of flat 8x8 blocks (only DC coefficients, so that every
block decodes to one exact colour).

Usage: make_fixtures.py OUTPUT_DIR
"""
import os
import struct
import sys
import zlib

# 12 x 8 pictures, three columns of 4 x 8 each: red, green, blue on the top
# half and black, grey, white below, so that flips and swapped channels show.
PNG_WIDTH, PNG_HEIGHT = 12, 8


def png_colour(x, y):
    top = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
    bottom = [(0, 0, 0), (128, 128, 128), (255, 255, 255)]
    return (top if y < PNG_HEIGHT // 2 else bottom)[x // 4]


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(path, alpha):
    colour_type, channels = (6, 4) if alpha else (2, 3)
    raw = bytearray()
    for y in range(PNG_HEIGHT):
        raw.append(0)
        for x in range(PNG_WIDTH):
            r, g, b = png_colour(x, y)
            raw += bytes((r, g, b))
            if alpha:
                # Left column fully transparent, middle half transparent.
                raw.append([0, 128, 255][x // 4])
    header = struct.pack(">IIBBBBB", PNG_WIDTH, PNG_HEIGHT, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", header))
        f.write(png_chunk(b"IDAT", zlib.compress(bytes(raw))))
        f.write(png_chunk(b"IEND", b""))


# JPEG: 24 x 16 pixels, 3 x 2 blocks, YCbCr without subsampling.
JPEG_BLOCKS = [[(76, 85, 255), (150, 44, 21), (128, 128, 128)],   # red, green, grey
               [(29, 255, 107), (0, 128, 128), (255, 128, 128)]]  # blue, black, white


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.count = 0

    def flush(self):
        while self.count != 0:
            self.put(1, 1)
        return bytes(self.out)


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def write_jpeg(path):
    height_blocks, width_blocks = len(JPEG_BLOCKS), len(JPEG_BLOCKS[0])
    # Quantiser 8 everywhere: a flat block of level v has DC coefficient 8 (v - 128),
    # which quantises to exactly v - 128.
    dqt = bytes([0]) + bytes([8] * 64)
    sof = struct.pack(">BHHB", 8, height_blocks * 8, width_blocks * 8, 3)
    for component in (1, 2, 3):
        sof += bytes([component, 0x11, 0])
    # DC table: categories 0..11, each a 4-bit code. AC table: only end-of-block, code "0".
    dc_counts = [0, 0, 0, 12] + [0] * 12
    dht = bytes([0x00]) + bytes(dc_counts) + bytes(range(12))
    dht += bytes([0x10]) + bytes([1] + [0] * 15) + bytes([0x00])
    sos = bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0])
    bits = BitWriter()
    previous = [0, 0, 0]
    for row in JPEG_BLOCKS:
        for block in row:
            for c in range(3):
                dc = block[c] - 128
                diff = dc - previous[c]
                previous[c] = dc
                category = abs(diff).bit_length()
                bits.put(category, 4)
                if category:
                    bits.put(diff if diff > 0 else diff + (1 << category) - 1, category)
                bits.put(0, 1)  # end of block
    jfif = b"JFIF\x00" + struct.pack(">BBBHHBB", 1, 1, 0, 1, 1, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\xff\xd8")
        f.write(segment(0xE0, jfif))
        f.write(segment(0xDB, dqt))
        f.write(segment(0xC0, sof))
        f.write(segment(0xC4, dht))
        f.write(segment(0xDA, sos))
        f.write(bits.flush())
        f.write(b"\xff\xd9")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "rgb.png"), alpha=False)
    write_png(os.path.join(out, "rgba.png"), alpha=True)
    write_jpeg(os.path.join(out, "blocks.jpg"))
    with open(os.path.join(out, "not_a_picture.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\nthis is not a picture")


if __name__ == "__main__":
    main()
