#!/usr/bin/env python3
"""Makes samples/sample.bmp and samples/sample.png: one square Data Matrix
symbol encoded by zint, drawn black on white with a quiet zone.

Standard library only; zint (Debian package zint) must be on PATH.
Usage: scripts/make-samples.py [OUTPUT_DIR]   (default: samples/ next to scripts/)
"""

import os
import struct
import subprocess
import sys
import zlib

MESSAGE = "Hello from ecc200"
MODULE_PX = 6
QUIET_MODULES = 3


def zint_modules(message):
    """Rows of 0/1 from `zint -b 71 --dump`, row 0 at the top."""
    dump = subprocess.run(["zint", "-b", "71", "--dump", "--square", "-d", message],
                          check=True, capture_output=True, text=True).stdout
    rows = []
    for line in dump.splitlines():
        digits = line.replace(" ", "")
        if not digits:
            continue
        rows.append([(int(d, 16) >> b) & 1 for d in digits for b in (3, 2, 1, 0)])
    # The bottom (finder) row is solid: its run of dark modules is the width.
    width = 0
    while width < len(rows[-1]) and rows[-1][width]:
        width += 1
    return [row[:width] for row in rows]


def draw(modules):
    """Picture rows (top first) of (r, g, b) pixels."""
    side_cols = len(modules[0]) + 2 * QUIET_MODULES
    side_rows = len(modules) + 2 * QUIET_MODULES
    white, black = (255, 255, 255), (0, 0, 0)
    picture = []
    for y in range(side_rows * MODULE_PX):
        r = y // MODULE_PX - QUIET_MODULES
        row = []
        for x in range(side_cols * MODULE_PX):
            c = x // MODULE_PX - QUIET_MODULES
            dark = 0 <= r < len(modules) and 0 <= c < len(modules[0]) and modules[r][c]
            row.append(black if dark else white)
        picture.append(row)
    return picture


def bmp_bytes(picture):
    height, width = len(picture), len(picture[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(picture):  # bottom row first
        for (r, g, b) in row:
            data += bytes((b, g, r))
        data += bytes(stride - width * 3)
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def png_bytes(picture):
    height, width = len(picture), len(picture[0])
    raw = bytearray()
    for row in picture:
        raw.append(0)  # filter type: none
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "samples")
    modules = zint_modules(MESSAGE)
    picture = draw(modules)
    with open(os.path.join(out_dir, "sample.bmp"), "wb") as f:
        f.write(bmp_bytes(picture))
    with open(os.path.join(out_dir, "sample.png"), "wb") as f:
        f.write(png_bytes(picture))
    print("%d x %d modules, %d x %d pixels: %r" % (len(modules), len(modules[0]),
                                                 len(picture[0]), len(picture), MESSAGE))


if __name__ == "__main__":
    main()
