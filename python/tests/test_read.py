"""The ecc200 package as Python callers use it: paths, numpy arrays and PIL
images in, Symbol objects out, specific exceptions for bad input.

The pictures are made with zint, the Data Matrix encoder (Debian package zint).
"""
import os
import shutil
import struct
import subprocess
from concurrent.futures import ThreadPoolExecutor

import numpy
import pytest
from PIL import Image

import ecc200

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SAMPLE_PNG = os.path.join(ROOT, "samples", "sample.png")
SAMPLE_BMP = os.path.join(ROOT, "samples", "sample.bmp")
SAMPLE_TEXT = "Hello from ecc200"
ZINT = shutil.which("zint")

needs_zint = pytest.mark.skipif(ZINT is None, reason="zint is not installed")


def zint_png(tmp_path, name, data, *options):
    path = str(tmp_path / (name + ".png"))
    subprocess.run([ZINT, "-b", "71", "--quietzones", "--scale=4", "--filetype=png", "-o", path,
                    *options, "-d", data], check=True, capture_output=True)
    return path


def zint_png_of_bytes(tmp_path, name, data, *options):
    """A picture of data (bytes, passed through a file)."""
    data_path = tmp_path / (name + ".data")
    data_path.write_bytes(data)
    path = str(tmp_path / (name + ".png"))
    subprocess.run([ZINT, "-b", "71", "--quietzones", "--scale=4", "--filetype=png", "-o", path,
                    *options, "--input=" + str(data_path)], check=True, capture_output=True)
    return path


def rgb_array(path):
    return numpy.asarray(Image.open(path).convert("RGB"))


def test_reads_the_sample_from_a_path():
    [symbol] = ecc200.read(SAMPLE_PNG)
    assert symbol.text == SAMPLE_TEXT
    assert symbol.data == SAMPLE_TEXT.encode()
    assert symbol.strategy == "sparse"
    assert symbol.rows > 0 and symbol.columns > 0
    width, height = Image.open(SAMPLE_PNG).size
    assert len(symbol.corners) == 4
    for x, y in symbol.corners:
        assert 0 <= x <= width and 0 <= y <= height
    assert symbol.symbology_identifier == "]d1"
    assert not symbol.gs1 and symbol.eci == [] and symbol.structured_append is None


def test_a_path_like_object_is_a_path(tmp_path):
    import pathlib

    [symbol] = ecc200.read(pathlib.Path(SAMPLE_PNG))
    assert symbol.text == SAMPLE_TEXT


@pytest.mark.parametrize("layout", ["rgb", "grey", "rgba", "bgr", "rows-apart", "pixels-apart"])
def test_numpy_layouts_read_alike(layout):
    rgb = rgb_array(SAMPLE_PNG)
    if layout == "rgb":
        image, bgr = rgb, False
    elif layout == "grey":
        image, bgr = numpy.asarray(Image.open(SAMPLE_PNG).convert("L")), False
    elif layout == "rgba":
        image, bgr = numpy.dstack([rgb, numpy.full(rgb.shape[:2], 255, numpy.uint8)]), False
    elif layout == "bgr":
        image, bgr = numpy.ascontiguousarray(rgb[:, :, ::-1]), True
    elif layout == "rows-apart":
        # A crop of a wider picture: rows lie further apart than their width.
        wide = numpy.full((rgb.shape[0], rgb.shape[1] + 37, 3), 255, numpy.uint8)
        wide[:, 5:5 + rgb.shape[1]] = rgb
        image, bgr = wide[:, 5:5 + rgb.shape[1]], False
        assert not image.flags["C_CONTIGUOUS"]
    else:
        # Every other column of a picture twice as wide: copied before reading.
        doubled = numpy.repeat(rgb, 2, axis=1)
        image, bgr = doubled[:, ::2], False
    [symbol] = ecc200.read(image, bgr=bgr)
    assert symbol.text == SAMPLE_TEXT


@pytest.mark.parametrize("mode", ["RGB", "L", "RGBA", "P", "1"])
def test_pil_images_of_each_mode(mode):
    image = Image.open(SAMPLE_PNG).convert(mode)
    [symbol] = ecc200.read(image)
    assert symbol.text == SAMPLE_TEXT


@pytest.mark.parametrize("bad, error", [
    (numpy.zeros((20, 20), numpy.float32), ValueError),
    (numpy.zeros(400, numpy.uint8), ValueError),
    (numpy.zeros((20, 20, 2), numpy.uint8), ValueError),
    (numpy.zeros((0, 20, 3), numpy.uint8), ValueError),
    (12345, TypeError),
])
def test_unusable_images_raise(bad, error):
    with pytest.raises(error):
        ecc200.read(bad)


def too_large_bmp(tmp_path):
    """A 24-bit BMP header for 20000 x 20000 pixels and no pixels: refused
    from its header, before anything is allocated."""
    path = tmp_path / "big.bmp"
    path.write_bytes(b"BM" + struct.pack("<IHHI", 54, 0, 0, 54) +
                     struct.pack("<IiiHHIIiiII", 40, 20000, 20000, 1, 24, 0, 0, 2835, 2835, 0, 0))
    return str(path)


def test_missing_and_unloadable_files_raise(tmp_path):
    with pytest.raises(FileNotFoundError):
        ecc200.read(str(tmp_path / "missing.png"))
    notes = tmp_path / "notes.png"
    notes.write_text("not a picture")
    with pytest.raises(ecc200.LoadError):
        ecc200.read(str(notes))
    with pytest.raises(OSError):
        ecc200.read(str(notes))


def test_bad_arguments_raise():
    with pytest.raises(ValueError):
        ecc200.read(SAMPLE_PNG, sizes=["hexagon"])
    with pytest.raises(ValueError):
        ecc200.read(SAMPLE_PNG, strategies=["guess"])
    with pytest.raises(ValueError):
        ecc200.read(SAMPLE_PNG, max_symbols=-1)
    with pytest.raises(TypeError):
        ecc200.read(SAMPLE_PNG, timeout_ms="soon")
    with pytest.raises(ValueError):
        ecc200.read(SAMPLE_PNG, effort="hard")
    with pytest.raises(TypeError):
        ecc200.read(SAMPLE_PNG, effort=2)


@pytest.mark.parametrize("effort,strategy", [("fast", "sparse"), ("balanced", "sparse"), ("thorough", "exact")])
def test_every_effort_reads_the_sample_and_names_its_search(effort, strategy):
    [symbol] = ecc200.read(SAMPLE_PNG, effort=effort)
    assert symbol.text == SAMPLE_TEXT
    assert symbol.strategy == strategy


def test_a_blank_picture_gives_no_symbol():
    assert ecc200.read(numpy.full((120, 160, 3), 255, numpy.uint8)) == []


def test_threads_give_the_serial_results(tmp_path):
    if ZINT is None:
        pytest.skip("zint is not installed")
    pictures = [rgb_array(zint_png(tmp_path, "p%d" % k, "picture %d of the pool" % k))
                for k in range(8)]
    serial = [[s.data for s in ecc200.read(p, threads=1)] for p in pictures]
    with ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(lambda p: [s.data for s in ecc200.read(p, threads=1)], pictures))
    assert parallel == serial
    assert serial == [[("picture %d of the pool" % k).encode()] for k in range(8)]


@needs_zint
def test_every_symbol_with_max_symbols_zero(tmp_path):
    left = rgb_array(zint_png(tmp_path, "left", "left symbol"))
    right = rgb_array(zint_png(tmp_path, "right", "right symbol"))
    height = max(left.shape[0], right.shape[0])
    canvas = numpy.full((height + 40, left.shape[1] + right.shape[1] + 60, 3), 255, numpy.uint8)
    canvas[20:20 + left.shape[0], 20:20 + left.shape[1]] = left
    canvas[20:20 + right.shape[0], 40 + left.shape[1]:40 + left.shape[1] + right.shape[1]] = right
    found = ecc200.read(canvas, max_symbols=0)
    assert [s.data for s in found] == [b"left symbol", b"right symbol"]
    assert len(ecc200.read(canvas)) == 1


@needs_zint
def test_gs1_separators_in_read_and_not_in_read_exact(tmp_path):
    path = zint_png(tmp_path, "gs1", "[10]ABC123[21]XYZ[17]261231", "--gs1")
    [full] = ecc200.read(path)
    assert full.gs1
    assert full.data == b"10ABC123\x1d21XYZ\x1d17261231"
    assert full.symbology_identifier == "]d2"
    [exact] = ecc200.read_exact(path)
    assert exact.data == b"10ABC12321XYZ17261231"


@needs_zint
def test_text_keeps_a_nul(tmp_path):
    # US-ASCII (ECI 27) data with a NUL: the text runs past it, as the data does.
    path = zint_png_of_bytes(tmp_path, "nul", b"NUL\x00inside", "--eci=27")
    [symbol] = ecc200.read(path)
    assert symbol.data == b"NUL\x00inside"
    assert symbol.text == "NUL\x00inside"
    assert symbol.eci == [(0, 27)]


def test_file_names_that_are_not_utf8(tmp_path):
    # Any bytes but "/" and NUL make a file name on Linux; such a name reads
    # as bytes and as the str that os.fsdecode makes of it.
    if os.name != "posix":
        pytest.skip("file names are bytes on POSIX systems only")
    name = os.path.join(os.fsencode(str(tmp_path)), b"caf\xe9.png")
    shutil.copyfile(SAMPLE_PNG, name)
    for path in (name, os.fsdecode(name)):
        [symbol] = ecc200.read(path)
        assert symbol.text == SAMPLE_TEXT
        [exact] = ecc200.read_exact(path)
        assert exact.data == SAMPLE_TEXT.encode()
    bmp = os.path.join(os.fsencode(str(tmp_path)), b"\xff.bmp")
    shutil.copyfile(SAMPLE_BMP, bmp)
    [fixed] = ecc200.read_exact(os.fsdecode(bmp), threshold=128)
    assert fixed.data == SAMPLE_TEXT.encode()


def test_read_exact_with_the_bmp_reader():
    [fixed] = ecc200.read_exact(SAMPLE_BMP, threshold=128)
    [adaptive] = ecc200.read_exact(SAMPLE_BMP, threshold=0)
    assert fixed.data == adaptive.data == SAMPLE_TEXT.encode()
    assert ecc200.read_exact(SAMPLE_PNG, threshold=128) == []  # not a BMP file


def test_version_matches_the_package():
    assert ecc200.version() == ecc200.__version__
    assert ecc200.__version__.count(".") == 2


def test_absent_values_are_none():
    # The full reader: no Macro header, no Structured Append.
    [full] = ecc200.read(SAMPLE_PNG)
    assert (full.macro, full.structured_append) == (None, None)
    assert full.symbology_identifier == "]d1" and full.gs1 is False and full.eci == []
    # The exact search: plain bytes, no content flags; where it lies is known.
    [exact] = ecc200.read_exact(SAMPLE_PNG)
    assert exact.data == SAMPLE_TEXT.encode()
    for field in ("gs1", "eci", "structured_append", "symbology_identifier", "reader_programming", "macro"):
        assert getattr(exact, field) is None, field
    assert exact.rows > 0 and len(exact.corners) == 4 and exact.mirrored is False
    # The exports' BMP reader tells the bytes only.
    [fixed] = ecc200.read_exact(SAMPLE_BMP, threshold=128)
    assert (fixed.data, fixed.strategy) == (SAMPLE_TEXT.encode(), "exact")
    for field in ("text", "gs1", "eci", "structured_append", "symbology_identifier", "rows", "columns",
                  "corners", "mirrored", "errors_corrected", "error_capacity", "reader_programming", "macro"):
        assert getattr(fixed, field) is None, field


@needs_zint
def test_a_macro_symbol_names_its_macro(tmp_path):
    # A Macro 05 message: the header and trailer come back with the data.
    path = zint_png_of_bytes(tmp_path, "macro", b"[)>\x1e05\x1dMACRO DATA\x1e\x04", "--binary")
    [symbol] = ecc200.read(path)
    assert symbol.macro == 5
    assert symbol.data == b"[)>\x1e05\x1dMACRO DATA\x1e\x04"


@pytest.mark.parametrize("call, error, argument", [
    (lambda: ecc200.read(12345), TypeError, "image"),
    (lambda: ecc200.read(SAMPLE_PNG, timeout_ms="soon"), TypeError, "timeout_ms"),
    (lambda: ecc200.read(SAMPLE_PNG, timeout_ms=1.5), TypeError, "timeout_ms"),
    (lambda: ecc200.read(SAMPLE_PNG, timeout_ms=-1), ValueError, "timeout_ms"),
    (lambda: ecc200.read(SAMPLE_PNG, max_symbols=True), TypeError, "max_symbols"),
    (lambda: ecc200.read(SAMPLE_PNG, max_symbols=-1), ValueError, "max_symbols"),
    (lambda: ecc200.read(SAMPLE_PNG, threads=None), TypeError, "threads"),
    (lambda: ecc200.read(SAMPLE_PNG, threads=2**40), ValueError, "threads"),
    (lambda: ecc200.read(SAMPLE_PNG, effort=2), TypeError, "effort"),
    (lambda: ecc200.read(SAMPLE_PNG, effort="hard"), ValueError, "effort"),
    (lambda: ecc200.read(SAMPLE_PNG, sizes=3.0), TypeError, "sizes"),
    (lambda: ecc200.read(SAMPLE_PNG, sizes=[1]), TypeError, "sizes"),
    (lambda: ecc200.read(SAMPLE_PNG, sizes=["hexagon"]), ValueError, "sizes"),
    (lambda: ecc200.read(SAMPLE_PNG, strategies=object()), TypeError, "strategies"),
    (lambda: ecc200.read(SAMPLE_PNG, strategies=["guess"]), ValueError, "strategies"),
    (lambda: ecc200.read(SAMPLE_PNG, bgr="yes"), TypeError, "bgr"),
    (lambda: ecc200.read_exact(SAMPLE_BMP, threshold="128"), TypeError, "threshold"),
    (lambda: ecc200.read_exact(SAMPLE_BMP, threshold=128, timeout_ms=None), TypeError, "timeout_ms"),
    (lambda: ecc200.read_exact(rgb_array(SAMPLE_PNG), threshold=128), TypeError, "image"),
])
def test_a_wrong_argument_names_itself(call, error, argument):
    with pytest.raises(error) as raised:
        call()
    assert argument in str(raised.value)
    # A wrong type is never a ValueError, nor a wrong value a TypeError.
    assert not isinstance(raised.value, ValueError if error is TypeError else TypeError)


def file_cases(tmp_path):
    notes = tmp_path / "notes.png"
    notes.write_text("not a picture")
    cases = [
        (str(tmp_path / "missing.png"), FileNotFoundError),
        (str(tmp_path), IsADirectoryError),
        (str(notes), ecc200.LoadError),
        (too_large_bmp(tmp_path), ecc200.TooLargeError),
    ]
    if os.name == "posix" and os.geteuid() != 0:
        locked = tmp_path / "locked.png"
        shutil.copyfile(SAMPLE_PNG, locked)
        locked.chmod(0)
        cases.append((str(locked), PermissionError))
    return cases


def test_file_errors_name_the_file(tmp_path):
    cases = file_cases(tmp_path)
    for path, error in cases:
        for call in (ecc200.read, ecc200.read_exact):
            with pytest.raises(error) as raised:
                call(path)
            assert raised.value.filename == path, (call, path)
            assert path in str(raised.value), (call, path)
    # The exports' BMP reader: a file that is not there, a folder.
    for path, error in cases[:2]:
        with pytest.raises(error) as raised:
            ecc200.read_exact(path, threshold=128)
        assert raised.value.filename == path
