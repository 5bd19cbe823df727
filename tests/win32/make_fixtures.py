#!/usr/bin/env python3
"""Writes the picture files of the Windows checks, with the standard library
only: an RGB PNG, an RGBA PNG with transparent pixels, a baseline JPEG made of
flat 8x8 blocks (only DC coefficients, so that every block decodes to one
exact colour), and one Data Matrix symbol (encoded by zint, whose module
matrix is drawn here) as a dark blue on cream PNG and JPEG and a black on
white 24-bit BMP, with its message and picture sizes in symbol.txt.

Usage: make_fixtures.py OUTPUT_DIR ZINT
"""
import os
import struct
import subprocess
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
    def pixel(x, y):
        # Left column fully transparent, middle half transparent.
        return png_colour(x, y) + ((0, 128, 255)[x // 4],) if alpha else png_colour(x, y)
    write_png_pixels(path, PNG_WIDTH, PNG_HEIGHT, pixel, alpha)


def write_png_pixels(path, width, height, pixel, alpha):
    colour_type = 6 if alpha else 2
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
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


def ycbcr(rgb):
    r, g, b = rgb
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
    cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
    return tuple(min(255, max(0, int(round(v)))) for v in (y, cb, cr))


def write_jpeg(path, blocks=JPEG_BLOCKS):
    """blocks: rows of YCbCr colours, one flat 8x8 block each."""
    height_blocks, width_blocks = len(blocks), len(blocks[0])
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
    for row in blocks:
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


def write_bmp24(path, width, height, pixel):
    stride = (width * 3 + 3) // 4 * 4
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows += row + bytes(stride - len(row))
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + rows)


SYMBOL_MESSAGE = "Blue on cream 42"
DARK_BLUE = (0x1F, 0x2A, 0x6B)
CREAM = (0xF5, 0xEB, 0xD0)


def symbol_matrix(zint):
    """The module rows of a square symbol, True for a dark module."""
    dump = subprocess.run([zint, "-b", "71", "--square", "--dump", "-d", SYMBOL_MESSAGE],
                          check=True, capture_output=True, text=True).stdout
    hex_rows = [line.split() for line in dump.splitlines() if line.strip()]
    size = len(hex_rows)
    matrix = []
    for row in hex_rows:
        bits = "".join(format(int(byte, 16), "08b") for byte in row)
        matrix.append([bit == "1" for bit in bits[:size]])
    return matrix


def write_symbol_fixtures(out, zint):
    matrix = symbol_matrix(zint)
    size = len(matrix)

    def module_picture(module_px, quiet, dark, light):
        side = (size + 2 * quiet) * module_px

        def pixel(x, y):
            mx, my = x // module_px - quiet, y // module_px - quiet
            inside = 0 <= mx < size and 0 <= my < size
            return dark if inside and matrix[my][mx] else light
        return side, pixel

    png_side, png_pixel = module_picture(6, 3, DARK_BLUE, CREAM)
    write_png_pixels(os.path.join(out, "symbol.png"), png_side, png_side, png_pixel, alpha=False)
    bmp_side, bmp_pixel = module_picture(5, 3, (0, 0, 0), (255, 255, 255))
    write_bmp24(os.path.join(out, "symbol.bmp"), bmp_side, bmp_side, bmp_pixel)
    # One 8x8 block per module, so that the JPEG holds the symbol exactly.
    quiet = 2
    blocks = []
    for my in range(-quiet, size + quiet):
        blocks.append([ycbcr(DARK_BLUE if 0 <= mx < size and 0 <= my < size and matrix[my][mx]
                             else CREAM) for mx in range(-quiet, size + quiet)])
    write_jpeg(os.path.join(out, "symbol.jpg"), blocks)
    jpeg_side = (size + 2 * quiet) * 8
    with open(os.path.join(out, "symbol.txt"), "w", newline="\n") as f:
        f.write("%s\n%d %d %d\n" % (SYMBOL_MESSAGE, png_side, jpeg_side, bmp_side))


def main():
    out = sys.argv[1]
    zint = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    write_symbol_fixtures(out, zint)
    write_png(os.path.join(out, "rgb.png"), alpha=False)
    write_png(os.path.join(out, "rgba.png"), alpha=True)
    write_jpeg(os.path.join(out, "blocks.jpg"))
    with open(os.path.join(out, "not_a_picture.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\nthis is not a picture")


if __name__ == "__main__":
    main()
