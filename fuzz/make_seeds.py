#!/usr/bin/env python3
"""Makes the fuzz targets' seed inputs in OUTPUT_DIR/<target>/: symbols
encoded by zint (drawn here, or written by zint in its own file formats),
the pictures in samples/, and hand-built codeword arrays.

Standard library only; zint must be on PATH.
Usage: fuzz/make_seeds.py OUTPUT_DIR
"""

import importlib.util
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location(
    "make_samples", os.path.join(ROOT, "scripts", "make-samples.py"))
samples = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(samples)

# (symbol rows, symbol columns, region rows, region columns) by size index.
SIZES = [(s, s, r, r) for s, r in [
    (10, 8), (12, 10), (14, 12), (16, 14), (18, 16), (20, 18), (22, 20), (24, 22), (26, 24),
    (32, 14), (36, 16), (40, 18), (44, 20), (48, 22), (52, 24), (64, 14), (72, 16), (80, 18),
    (88, 20), (96, 22), (104, 24), (120, 18), (132, 20), (144, 22)]] + [
    (8, 18, 6, 16), (8, 32, 6, 14), (12, 26, 10, 24), (12, 36, 10, 16), (16, 36, 14, 16),
    (16, 48, 14, 22)]


def zint_modules(data, *options):
    """Rows of 0/1 (top row first) of the symbol zint makes for data."""
    dump = subprocess.run(["zint", "-b", "71", "--dump", *options, "-d", data],
                          check=True, capture_output=True, text=True).stdout
    rows = []
    for line in dump.splitlines():
        digits = line.replace(" ", "")
        if digits:
            rows.append([(int(d, 16) >> b) & 1 for d in digits for b in (3, 2, 1, 0)])
    width = 0
    while width < len(rows[-1]) and rows[-1][width]:
        width += 1
    return [row[:width] for row in rows]


def draw(modules, module_px, quiet, dark=(0, 0, 0), light=(255, 255, 255)):
    """Picture rows (top first) of (r, g, b) pixels."""
    rows, cols = len(modules), len(modules[0])
    picture = []
    for y in range((rows + 2 * quiet) * module_px):
        r = y // module_px - quiet
        line = []
        for x in range((cols + 2 * quiet) * module_px):
            c = x // module_px - quiet
            on = 0 <= r < rows and 0 <= c < cols and modules[r][c]
            line.append(dark if on else light)
        picture.append(line)
    return picture


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


SYMBOLS = {
    "hello": ("Hello from ecc200", "--square"),
    "digits": ("0123456789012345", "--square"),
    "upper": ("ABCDEFGHIJKLMNOPQRST", "--square"),
    "lower": ("abcdefghijklmnopqrst", "--square"),
    "x12": ("ABC>*DEF>*GHI>*JKL>*", "--square"),
    "rect": ("Hello rect", "--vers=27"),
    "rect_small": ("AB12", "--vers=25"),
    "gs1": ("[01]12345678901231", "--gs1", "--square"),
    "eci": ("grüße", "--eci=3", "--square"),
    "large": ("Large symbol " * 8, "--vers=12"),
}


def bmp_seeds(out):
    folder = os.path.join(out, "bmp_file_fuzzer")
    with open(os.path.join(ROOT, "samples", "sample.bmp"), "rb") as f:
        write(folder, "sample.bmp", f.read())
    for name, (data, *options) in SYMBOLS.items():
        px = 2 if name == "large" else 3
        write(folder, name + ".bmp", samples.bmp_bytes(draw(zint_modules(data, *options), px, 2)))


def bit_rows(picture, dark):
    """One bit a pixel, most significant first, over the whole picture."""
    bits = bytearray()
    acc = count = 0
    for line in picture:
        for pixel in line:
            acc = (acc << 1) | (1 if pixel == dark else 0)
            count += 1
            if count == 8:
                bits.append(acc)
                acc = count = 0
    if count:
        bits.append(acc << (8 - count))
    return bytes(bits)


def picture_seeds(out):
    folder = os.path.join(out, "picture_fuzzer")
    for name, (data, *options) in SYMBOLS.items():
        modules = zint_modules(data, *options)
        for px in (3, 4):
            picture = draw(modules, px, 1)
            h, w = len(picture), len(picture[0])
            if w > 96 or h > 96:
                continue
            # Two colours: white (bit 0) and black (bit 1).
            header = bytes((w - 1, h - 1, 1)) + bytes((255, 255, 255, 0, 0, 0))
            write(folder, "%s_%dpx" % (name, px), header + bit_rows(picture, (0, 0, 0)))
    # Colours, three bytes a pixel: dark blue on yellow.
    picture = draw(zint_modules("Hello"), 3, 1, dark=(20, 20, 120), light=(240, 220, 40))
    h, w = len(picture), len(picture[0])
    pixels = bytes(c for line in picture for (r, g, b) in line for c in (b, g, r))
    write(folder, "colour", bytes((w - 1, h - 1, 0)) + pixels)


def base256_field(values, first_position):
    """A Base 256 field (length, then bytes) with the 255-state randomising."""
    field = [len(values)] + list(values)
    out = []
    for i, v in enumerate(field):
        pseudo = (149 * (first_position + i)) % 255 + 1
        out.append((v + pseudo) % 256)
    return out


def codeword_messages():
    """Data codewords of short messages, one for each scheme and function character."""
    ascii_text = [ord(c) + 1 for c in "Hello"]
    return {
        "ascii": ascii_text + [129],
        "digit_pairs": [130 + 12, 130 + 34, 130 + 56],
        "upper_shift": [235, ord("A") + 1, ord("b") + 1],
        # C40 "ABC": values 14, 15, 16 -> 1600*14 + 40*15 + 16 + 1.
        "c40": [230] + list(divmod(1600 * 14 + 40 * 15 + 16 + 1, 256)) + [254, ord("x") + 1],
        "text": [239] + list(divmod(1600 * 14 + 40 * 15 + 16 + 1, 256)) + [254],
        "x12": [238] + list(divmod(1600 * 14 + 40 * 15 + 16 + 1, 256)) + [254],
        # EDIFACT "ABCD" and the unlatch: 6-bit values 1, 2, 3, 4 packed.
        "edifact": [240, 0x04, 0x20, 0xC4, 0x7C, ord("z") + 1],
        "base256": [231] + base256_field([0x80, 0xFF, 0x00, 0x41], 2),
        "eci": [241, 27, ord("a") + 1],
        "fnc1": [232] + ascii_text,
        "structured_append": [233, 0x12, 1, 1] + ascii_text,
        "macro": [236] + ascii_text,
        "programming": [234] + ascii_text,
        # Structured Append, FNC1 in the first position, an ECI and Base 256 after it.
        "combined": [233, 0x21, 7, 9, 232, 241, 27] + ascii_text + [231] + base256_field([0xC3, 0xA9], 14),
    }


def codeword_seeds(out):
    folder = os.path.join(out, "codeword_fuzzer")
    errors = bytes((0, 0, 0x55, 3, 0, 0xA0, 7, 1, 0x0F))
    for name, codewords in codeword_messages().items():
        for size_idx in (2, 14, 23, 26):
            # Computed checks, error free; then the same with three errors.
            write(folder, "%s_%d" % (name, size_idx), bytes((size_idx, 1, 0)) + bytes(codewords))
            write(folder, "%s_%d_errors" % (name, size_idx),
                  bytes((size_idx, 1, 3)) + errors + bytes(codewords))
    write(folder, "raw_zero", bytes((0, 0, 0)) + bytes(64))


def content_seeds(out):
    folder = os.path.join(out, "content_fuzzer")
    for name, codewords in codeword_messages().items():
        write(folder, name, bytes(codewords))
    # Macro 05 with padding after the data, as a whole symbol holds it.
    write(folder, "macro_padded", bytes([236, ord("A") + 1, 129, 175, 70]))


def reader_seeds(out):
    """Two-colour views for the full reader: formats, strides, option sizes,
    several symbols, a mirrored and an inverted symbol."""
    folder = os.path.join(out, "reader_fuzzer")
    gray, bgr, rgba = 1, 3, 4

    def seed(name, picture, view_format=gray, stride=0, limit=1, sizes_kind=0, exact=0,
             max_symbols=1):
        h, w = len(picture), len(picture[0])
        mode = 1 | (limit << 1) | (sizes_kind << 3) | (exact << 5)
        header = bytes((w - 1, h - 1, view_format, stride, mode, max_symbols, 7, 0xFF, 0xFF, 1, 0, 0))
        colours = bytes((255, 255, 255, 255, 0, 0, 0, 255))
        write(folder, name, header + colours + bit_rows(picture, (0, 0, 0)))

    for name, (data, *options) in SYMBOLS.items():
        picture = draw(zint_modules(data, *options), 3, 1)
        if len(picture) <= 64 and len(picture[0]) <= 64:
            seed(name, picture)
    hello = zint_modules("Hello", "--square")
    picture = draw(hello, 2, 2)
    seed("bgr_padded", picture, view_format=bgr, stride=5)
    seed("rgba_exact", picture, view_format=rgba, exact=1)
    seed("older_options", picture, sizes_kind=1)
    seed("oldest_options", picture, sizes_kind=2)
    seed("mirrored", [line[::-1] for line in picture])
    inverted = [[(0, 0, 0) if p == (255, 255, 255) else (255, 255, 255) for p in line] for line in picture]
    seed("inverted", inverted)
    # Two symbols side by side, every symbol asked for.
    other = draw(zint_modules("World", "--square"), 2, 2)
    pair = [a + b for a, b in zip(picture, other)]
    seed("two_symbols", pair, max_symbols=0)


def gs1_seeds(out):
    folder = os.path.join(out, "gs1_fuzzer")
    gs = "\x1d"
    messages = {
        "element_string": (0, "0109521234543213" "17261231" "10ABC123" + gs + "21XYZ"),
        "missing_separator": (0, "0109521234543213" "10ABCDEFGHIJKLMNOPQRST" "17261231"),
        "coupon": (0, "8110061414112345625011012332612314260101"),
        "associations": (4, "10ABC" + gs + "3100123456" "3101123456"),
        "bracketed": (1, "[01]09521234543213[3103]000123[8007]GB82WEST12345698765432[415]9521234543213[8020]A"),
        "dates_and_codes": (1, "[8018]095212345678901235[7250]20240229[7252]2[7258]1/2[7259]B%20A"),
        "link": (2, "https://id.example.org/stem/01/09521234543213/22/A/10/B%2F1/21/C?17=261231&3103=000123"),
        "link_query": (3, "http://example.com/414/9521234543213/254/A?linkType=all&4307=GB&99=x+y"),
        "any_bracketed": (3, "[00]009521234567890120[4309]18000000003600000000"),
    }
    for name, (mode, text) in messages.items():
        write(folder, name, bytes((mode,)) + text.encode("latin-1"))


def mapping_matrix(modules, size):
    """The data region modules of a symbol (finders and timing removed)."""
    rows, cols, rr, rc = size
    mrows, mcols = rows // (rr + 2) * rr, cols // (rc + 2) * rc
    return [[modules[r // rr * (rr + 2) + 1 + r % rr][c // rc * (rc + 2) + 1 + c % rc]
             for c in range(mcols)] for r in range(mrows)]


def placement_seeds(out):
    folder = os.path.join(out, "module_placement_fuzzer")
    symbols = dict(SYMBOLS, largest=("The largest size", "--vers=24"))
    for name, (data, *options) in symbols.items():
        modules = zint_modules(data, *options)
        size_idx = next(i for i, s in enumerate(SIZES)
                        if s[0] == len(modules) and s[1] == len(modules[0]))
        matrix = mapping_matrix(modules, SIZES[size_idx])
        flags = bytes(0x17 if m else 0x10 for line in matrix for m in line)
        write(folder, name, bytes((size_idx + 1, 7)) + flags)


def bitmap_seeds(out):
    folder = os.path.join(out, "bitmap_fuzzer")
    picture = draw(zint_modules("Hello bitmap", "--square"), 3, 1)
    h, w = len(picture), len(picture[0])
    bottom_up = list(reversed(picture))
    black = (0, 0, 0)
    palette2 = bytes((255, 255, 255, 0, 0, 0, 0, 0))

    def rows_of(pack):
        data = bytearray()
        for line in bottom_up:
            row = pack(line)
            data += row + bytes((-len(row)) % 4)
        return bytes(data)

    def pack_bits(line, depth):
        acc, count, row = 0, 0, bytearray()
        for pixel in line:
            acc = (acc << depth) | (1 if pixel == black else 0)
            count += depth
            if count == 8:
                row.append(acc)
                acc = count = 0
        if count:
            row.append(acc << (8 - count))
        return bytes(row)

    def header(depth_index, entries):
        return bytes((w - 1, h - 1, depth_index, 0, 0)) + (bytes((entries - 1,)) if entries else b"")

    write(folder, "depth1", header(0, 2) + palette2 + rows_of(lambda l: pack_bits(l, 1)))
    write(folder, "depth4", header(1, 2) + palette2 + rows_of(lambda l: pack_bits(l, 4)))
    write(folder, "depth8", header(2, 2) + palette2 + rows_of(lambda l: pack_bits(l, 8)))
    white16 = struct.pack("<H", 0x7FFF)
    write(folder, "depth16", header(3, 0) + rows_of(
        lambda l: b"".join(bytes(2) if p == black else white16 for p in l)))
    write(folder, "depth24", header(4, 0) + rows_of(
        lambda l: b"".join(bytes((b, g, r)) for (r, g, b) in l)))
    write(folder, "depth32", header(5, 0) + rows_of(
        lambda l: b"".join(bytes((b, g, r, 0)) for (r, g, b) in l)))


def flat_jpeg(width, height, components, luma_sampling):
    """A baseline JPEG of one flat grey: every block's DC difference and its
    end of block take the only code (one bit, 0) of one-entry tables."""
    def segment(marker, body):
        return bytes((0xFF, marker)) + struct.pack(">H", len(body) + 2) + body
    h, v = luma_sampling
    frame = struct.pack(">BHHB", 8, height, width, components)
    scan = struct.pack(">B", components)
    for c in range(components):
        frame += bytes((c + 1, (h << 4 | v) if c == 0 else 0x11, 0))
        scan += bytes((c + 1, 0x00))
    scan += bytes((0, 63, 0))
    one_code = bytes((1,) + (0,) * 15)
    blocks_per_mcu = h * v + (components - 1)
    mcus = -(-width // (8 * h)) * -(-height // (8 * v))
    bits = "00" * blocks_per_mcu * mcus
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\x00")
    return (b"\xff\xd8" + segment(0xDB, bytes(65)[:1] + bytes((1,)) * 64) + segment(0xC0, frame)
            + segment(0xC4, b"\x00" + one_code + b"\x00") + segment(0xC4, b"\x10" + one_code + b"\x00")
            + segment(0xDA, scan) + data + b"\xff\xd9")


def picture_file_seeds(out):
    folder = os.path.join(out, "picture_file_fuzzer")
    with open(os.path.join(ROOT, "samples", "sample.png"), "rb") as f:
        write(folder, "sample.png", f.read())
    with tempfile.TemporaryDirectory() as tmp:
        for kind in ("png", "gif", "bmp", "tif", "pcx"):
            path = os.path.join(tmp, "symbol." + kind)
            subprocess.run(["zint", "-b", "71", "--square", "--scale=2", "--quietzones", "-o", path,
                            "-d", "Hello %s" % kind], check=True, capture_output=True)
            with open(path, "rb") as f:
                write(folder, "zint." + kind, f.read())
    picture = draw(zint_modules("colour png"), 3, 2, dark=(90, 0, 0), light=(200, 255, 200))
    write(folder, "colour.png", samples.png_bytes(picture))
    write(folder, "grey.jpg", flat_jpeg(24, 16, 1, (1, 1)))
    write(folder, "colour-420.jpg", flat_jpeg(40, 24, 3, (2, 2)))


def js_entry_seeds(out):
    folder = os.path.join(out, "js_entry_fuzzer")
    # Pictures: mode 0x21 (a picture file, the balanced effort), the default pixel limit.
    with tempfile.TemporaryDirectory() as tmp:
        for kind in ("png", "gif", "bmp"):
            path = os.path.join(tmp, "symbol." + kind)
            subprocess.run(["zint", "-b", "71", "--square", "--scale=2", "--quietzones", "-o", path,
                            "-d", "Entry %s" % kind], check=True, capture_output=True)
            with open(path, "rb") as f:
                write(folder, "zint." + kind, bytes((0x21, 0)) + f.read())
    # Grey pixels: mode 0x20 (the whole picture) and 0x22 (a region inside it).
    picture = draw(zint_modules("pixels", "--square"), 3, 1)
    h, w = len(picture), len(picture[0])
    grey = bytes(p[0] for row in picture for p in row)
    for mode, region in ((0x20, (0, 0, 0, 0)), (0x22, (1, 1, w - 2, h - 2))):
        write(folder, "grey_%x" % mode, bytes((mode, w - 1, h - 1, 1)) + bytes(region) + grey)


def region_seeds(out):
    folder = os.path.join(out, "region_fuzzer")
    px, quiet = 3, 1
    for name, (data, *options) in SYMBOLS.items():
        modules = zint_modules(data, *options)
        size_idx = next(i for i, s in enumerate(SIZES)
                        if s[0] == len(modules) and s[1] == len(modules[0]))
        picture = draw(modules, px, quiet)
        h, w = len(picture), len(picture[0])
        if w > 96 or h > 96:
            continue
        # Corners on the symbol's outer edges, in eighths of a pixel, y upwards.
        left, bottom = quiet * px * 8, quiet * px * 8
        right, top = (quiet + len(modules[0])) * px * 8, (quiet + len(modules)) * px * 8
        corners = struct.pack("<8H", left, bottom, right, bottom, right, top, left, top)
        bits = bit_rows(picture, (0, 0, 0))
        for flags in (0, 8):
            write(folder, "%s_%d" % (name, flags),
                  bytes((w - 1, h - 1, flags)) + corners + bytes((size_idx,)) + bits)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    for make in (bmp_seeds, picture_seeds, codeword_seeds, content_seeds, gs1_seeds, placement_seeds,
                 bitmap_seeds, picture_file_seeds, region_seeds, reader_seeds, js_entry_seeds):
        make(out)


if __name__ == "__main__":
    main()
