"""Print quality through the command-line reader: --quality and its method,
the plain output's quality line and every figure in the JSON.

Environment: that of reader_contract_test.py, whose helpers this uses. The
pictures are zint's module matrices painted into BMP files here, with one
defect each: grey dark modules, flipped modules, modules of two pixels.
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from reader_contract_test import (  # noqa: E402
    Scratch, bmp24_file, json_lines, needs_zint, run, zint_modules)

DATA = "QUALITY 0123"
PARAMETERS = ("decode", "symbol_contrast", "modulation", "reflectance_margin", "fixed_pattern_damage",
              "axial_nonuniformity", "grid_nonuniformity", "unused_error_correction", "minimum_reflectance",
              "print_growth_horizontal", "print_growth_vertical")
QUALITY_LINE = re.compile(rb"^quality: [ABCDF] \([a-z_]+\)$")

# Modules flipped inside the 16x16 symbol's data region (row, column from
# the top left), far apart so that each one lands in a codeword of its own.
# The symbol holds 12 data and 12 error-correction codewords in one block.
FLIPS = [(2, 3), (5, 10), (8, 5), (11, 12)]


def symbol_bmp(name, module, dark=0, flips=()):
    """DATA as zint's 16x16 symbol, module pixels a module, dark modules of
    grey level dark on white, the listed modules flipped, a quiet zone of
    three modules."""
    matrix = [row[:] for row in zint_modules_16()]
    assert len(matrix) == 16
    for r, c in flips:
        matrix[r][c] ^= 1
    quiet = 3 * module
    size = len(matrix) * module + 2 * quiet
    pixels = [[255] * size for _ in range(size)]
    for r, row in enumerate(matrix):
        for c, is_dark in enumerate(row):
            if is_dark:
                for y in range(quiet + r * module, quiet + (r + 1) * module):
                    for x in range(quiet + c * module, quiet + (c + 1) * module):
                        pixels[y][x] = dark
    return bmp24_file(name + ".bmp", pixels, size)


_MATRIX = []


def zint_modules_16():
    if not _MATRIX:
        _MATRIX.extend(zint_modules(DATA, ["--vers=4"]))
    return _MATRIX


@needs_zint
class QualityOutput(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.clean = symbol_bmp("quality_clean", 8)
        cls.grey = symbol_bmp("quality_grey", 8, dark=140)
        cls.damaged = symbol_bmp("quality_damaged", 8, flips=FLIPS)
        cls.tiny = symbol_bmp("quality_tiny", 2)

    def quality_of(self, args, path):
        status, out, err = run(args + ["-j", path])
        self.assertEqual(status, 0, err)
        [record] = json_lines(out)
        [symbol] = record["symbols"]
        return symbol, symbol["quality"]

    def test_json_quality_objects(self):
        # (command-line options, picture, check of the quality object)
        cases = [
            (["--quality"], "clean", lambda s, q: (
                self.assertEqual(q["method"], "iso15415"),
                self.assertIs(q["measured"], True),
                self.assertIsNone(q["reason"]),
                self.assertEqual(q["overall_grade"], 4),
                self.assertEqual(q["overall_letter"], "A"),
                self.assertAlmostEqual(q["module_size"], 8.0, delta=0.3),
                self.assertAlmostEqual(q["symbol_contrast"]["value"], 100.0, delta=2.0),
                self.assertAlmostEqual(q["unused_error_correction"]["value"], 1.0, places=3),
                self.assertIsNone(q["print_growth_horizontal"]["grade"]),
                self.assertTrue(q["segments"]),
            )),
            # Grey 140 on white: a contrast of 115/255, 45 %, grade C.
            (["--quality=iso15415"], "grey", lambda s, q: (
                self.assertAlmostEqual(q["symbol_contrast"]["value"], 100.0 * 115 / 255, delta=2.0),
                self.assertEqual(q["symbol_contrast"]["grade"], 2),
                self.assertLessEqual(q["overall_grade"], 2),
                self.assertEqual(q[q["overall_parameter"]]["grade"], q["overall_grade"]),
            )),
            # Each flipped module is a wrong codeword: e of the 6 the symbol
            # corrects leave 1 - e / 6 unused.
            (["--quality"], "damaged", lambda s, q: (
                self.assertEqual(s["errors_corrected"], len(FLIPS)),
                self.assertAlmostEqual(q["unused_error_correction"]["value"], 1 - len(FLIPS) / 6, places=3),
                self.assertEqual(q["unused_error_correction"]["grade"], 1),
                self.assertLessEqual(q["overall_grade"], 1),
            )),
            (["--quality"], "tiny", lambda s, q: (
                self.assertIs(q["measured"], False),
                self.assertTrue(q["reason"]),
                self.assertIsNone(q["overall_grade"]),
                self.assertIsNone(q["overall_parameter"]),
                self.assertTrue(all(q[p]["grade"] is None for p in PARAMETERS)),
            )),
            (["--quality=dpm"], "clean", lambda s, q: (
                self.assertEqual(q["method"], "dpm"),
            )),
            ([], "clean", lambda s, q: self.assertIsNone(q)),
            (["--exact", "--quality"], "clean", lambda s, q: self.assertEqual(q["overall_grade"], 4)),
        ]
        for args, picture, check in cases:
            with self.subTest(args=args, picture=picture):
                symbol, quality = self.quality_of(args, getattr(self, picture))
                if quality is not None:
                    self.assertIn("not a certified verification", quality["notice"])
                    for name in PARAMETERS:
                        self.assertEqual(set(quality[name]), {"value", "grade"}, name)
                check(symbol, quality)

    def test_plain_output_puts_the_grade_on_a_line_after_the_message(self):
        status, out, err = run(["--quality", self.clean])
        self.assertEqual(status, 0, err)
        lines = out.split(b"\n")
        self.assertEqual(lines[0], DATA.encode())
        self.assertRegex(lines[1], QUALITY_LINE)
        self.assertTrue(lines[1].startswith(b"quality: A ("), lines[1])
        self.assertEqual(lines[2:], [b""])
        # With several files each line names its file; a symbol that cannot
        # be measured says so.
        status, out, err = run(["--quality", self.clean, self.tiny])
        self.assertEqual(status, 0, err)
        lines = out.decode().split("\n")
        self.assertEqual(lines[0], "%s: %s" % (self.clean, DATA))
        self.assertTrue(lines[1].startswith("%s: quality: A (" % self.clean), lines[1])
        self.assertEqual(lines[2], "%s: %s" % (self.tiny, DATA))
        self.assertTrue(lines[3].startswith("%s: quality: not measured (" % self.tiny), lines[3])
        # Without --quality, the messages only.
        status, out, err = run([self.clean])
        self.assertEqual(out, DATA.encode() + b"\n")

    def test_annotation_with_quality(self):
        out_png = Scratch.path("quality_annotated.png")
        status, out, err = run(["--quality", "--annotate", out_png, self.damaged])
        self.assertEqual(status, 0, err)
        with open(out_png, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_bad_quality_options_are_usage_errors(self):
        for args in (["--quality=iso"], ["--quality="], ["-T", "128", "--quality"]):
            with self.subTest(args=args):
                status, out, err = run(args + [self.clean])
                self.assertEqual(status, 2)
                self.assertEqual(out, b"")
                self.assertIn(b"quality", err)


if __name__ == "__main__":
    unittest.main()
