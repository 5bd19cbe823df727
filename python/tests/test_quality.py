"""Print quality through the Python package: quality= on read and read_exact,
Symbol.quality with its figures, None unless asked for.

The pictures are zint's, at 8 pixels a module, with one known defect each.
"""
import shutil
import subprocess

import numpy
import pytest
from PIL import Image

import ecc200

ZINT = shutil.which("zint")
needs_zint = pytest.mark.skipif(ZINT is None, reason="zint is not installed")

DATA = "QUALITY 0123"
PARAMETERS = ("decode", "symbol_contrast", "modulation", "reflectance_margin", "fixed_pattern_damage",
              "axial_nonuniformity", "grid_nonuniformity", "unused_error_correction", "minimum_reflectance",
              "print_growth_horizontal", "print_growth_vertical")


def symbol_array(tmp_path, scale=4, *options):
    """zint's 16x16 symbol of DATA (12 error-correction codewords, 6
    correctable) as a grey array, scale x 2 pixels a module."""
    path = str(tmp_path / "symbol.png")
    subprocess.run([ZINT, "-b", "71", "--vers=4", "--quietzones", "--scale=%d" % scale, "--filetype=png",
                    "-o", path, *options, "-d", DATA], check=True, capture_output=True)
    return numpy.array(Image.open(path).convert("L"))


def flipped(array, modules, module=8):
    """The array with each (row, column) module of the symbol inverted; the
    symbol's top-left module (dark: the solid column meets the timing row)
    is its first dark pixel."""
    out = array.copy()
    dark = numpy.argwhere(array < 128)
    top, left = dark.min(axis=0)
    for r, c in modules:
        y, x = top + r * module, left + c * module
        out[y:y + module, x:x + module] = 255 - out[y:y + module, x:x + module]
    return out


def quality_of(image, **options):
    [symbol] = ecc200.read(image, effort="thorough", **options)
    return symbol, symbol.quality


@needs_zint
def test_a_clean_symbol_grades_a(tmp_path):
    _, q = quality_of(symbol_array(tmp_path), quality=True)
    assert isinstance(q, ecc200.Quality)
    assert q.method == "iso15415" and q.measured and q.reason is None
    assert "not a certified verification" in q.notice
    assert q.overall_grade == 4 and q.overall_letter == "A"
    assert getattr(q, q.overall_parameter).grade == 4
    assert q.module_size == pytest.approx(8.0, abs=0.3)
    assert q.symbol_contrast.value == pytest.approx(100.0, abs=2.0)
    assert q.symbol_contrast.letter == "A"
    assert q.print_growth_horizontal.grade is None and q.print_growth_horizontal.letter is None
    assert q.segments and all(isinstance(s, ecc200.QualitySegment) and s.grade == 4 for s in q.segments)
    for name in PARAMETERS:
        assert isinstance(getattr(q, name), ecc200.QualityParameter), name


@needs_zint
@pytest.mark.parametrize("grey, grade", [(0x40, 4), (0x64, 3), (0x8C, 2), (0xB9, 1)])
def test_a_lowered_contrast_lowers_the_symbol_contrast(tmp_path, grey, grade):
    # Dark modules of grey on white: a contrast of (255 - grey) / 255.
    _, q = quality_of(symbol_array(tmp_path, 4, "--fg=%02X%02X%02X" % (grey, grey, grey)), quality="iso15415")
    assert q.symbol_contrast.value == pytest.approx(100.0 * (255 - grey) / 255, abs=2.0)
    assert q.symbol_contrast.grade == grade
    assert q.overall_grade <= grade
    assert getattr(q, q.overall_parameter).grade == q.overall_grade


@needs_zint
def test_wrong_codewords_use_up_the_error_correction(tmp_path):
    # Four modules far apart, each in a codeword of its own: 1 - 4 / 6 unused.
    symbol, q = quality_of(flipped(symbol_array(tmp_path), [(2, 3), (5, 10), (8, 5), (11, 12)]), quality=True)
    assert symbol.errors_corrected == 4
    assert q.unused_error_correction.value == pytest.approx(1 - 4 / 6, abs=1e-6)
    assert q.unused_error_correction.letter == "D"
    assert q.overall_grade <= 1


@needs_zint
def test_small_modules_are_not_measured(tmp_path):
    _, q = quality_of(symbol_array(tmp_path, 1), quality=True)
    assert q.measured is False and q.reason
    assert q.overall_grade is None and q.overall_letter is None and q.overall_parameter is None
    assert all(getattr(q, name).grade is None for name in PARAMETERS)


@needs_zint
def test_quality_is_none_unless_asked_for(tmp_path):
    image = symbol_array(tmp_path)
    for off in (False, None):
        assert quality_of(image, quality=off)[1] is None
    assert quality_of(image)[1] is None
    assert quality_of(image, quality="dpm")[1].method == "dpm"
    [exact] = ecc200.read_exact(image, quality=True)
    assert exact.quality.overall_grade == 4


def test_bad_quality_values_are_refused():
    with pytest.raises(ValueError, match="quality"):
        ecc200.read(numpy.full((20, 20), 255, numpy.uint8), quality="iso")
    with pytest.raises(TypeError, match="quality"):
        ecc200.read(numpy.full((20, 20), 255, numpy.uint8), quality=1)
    with pytest.raises(ValueError, match="threshold"):
        ecc200.read_exact("any.bmp", threshold=128, quality=True)
