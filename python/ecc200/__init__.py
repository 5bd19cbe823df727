"""Reader for Data Matrix ECC 200 symbols.

    import ecc200
    for symbol in ecc200.read("label.png", max_symbols=0):
        print(symbol.text, symbol.corners)

read() takes a file path, a numpy array (H x W grey, H x W x 3 RGB, H x W x 4
RGBA, uint8, C-contiguous or with rows any distance apart) or a PIL image, and
returns the symbols found, in reading order (top to bottom, left to right). A
picture without a symbol gives an empty list. The decode releases the GIL, so
a thread pool reads several pictures at once.
"""

import os
from dataclasses import dataclass
from typing import List, Optional, Tuple

from . import _ecc200

__all__ = [
    "read",
    "read_exact",
    "Symbol",
    "StructuredAppend",
    "Ecc200Error",
    "LoadError",
    "TooLargeError",
    "version",
]

__version__ = _ecc200.version()


class Ecc200Error(Exception):
    """Base of the errors this package raises itself."""


class LoadError(Ecc200Error, OSError):
    """The file exists but is not a picture that can be loaded."""


class TooLargeError(Ecc200Error, ValueError):
    """The picture has more pixels than the reader accepts."""


@dataclass(frozen=True)
class StructuredAppend:
    """Where a symbol stands in a Structured Append sequence."""

    position: int
    count: int
    file_id: int


@dataclass(frozen=True)
class Symbol:
    """One decoded symbol.

    data is the message as ISO/IEC 16022 transmits it (FNC1 separators as
    GS, Macro 05/06 header and trailer, ECI designators left out); text is
    data decoded by its ECIs (ISO/IEC 8859-1 by default), or None when it
    cannot be. corners are (x, y) picture pixels, top-left origin, in the
    order top-left, top-right, bottom-right, bottom-left of the symbol (the
    bottom-left one is the corner of the finder L). strategy names what read
    it: "exact" for the exact search, else the strategy ("margin", ...).
    """

    data: bytes
    text: Optional[str]
    gs1: bool
    eci: List[Tuple[int, int]]
    structured_append: Optional[StructuredAppend]
    symbology_identifier: str
    rows: int
    columns: int
    corners: Tuple[Tuple[float, float], ...]
    mirrored: bool
    errors_corrected: int
    error_capacity: int
    reader_programming: bool
    macro: int
    strategy: str


_SIZE_FAMILIES = {
    "square": _ecc200.SIZES_SQUARE,
    "rectangle": _ecc200.SIZES_RECTANGLE,
    "dmre": _ecc200.SIZES_DMRE,
}

# The library's own list, in the order it tries them.
_STRATEGIES = dict(_ecc200.strategies())

_EFFORTS = {
    "fast": _ecc200.EFFORT_FAST,
    "balanced": _ecc200.EFFORT_BALANCED,
    "thorough": _ecc200.EFFORT_THOROUGH,
}


def version() -> str:
    """The version of the C library in use."""
    return _ecc200.version()


def _strategy_name(bit):
    name = _ecc200.strategy_name(bit)
    return name if name is not None else "strategy-%d" % bit


def _mask(value, names, everything, what):
    """A bit mask from True/False, an int, or an iterable of names."""
    if value is True:
        return everything
    if value is False or value is None:
        return 0
    if isinstance(value, int):
        if value < 0:
            raise ValueError("ecc200: %s must not be negative" % what)
        return value
    if isinstance(value, str):
        value = [value]
    mask = 0
    for name in value:
        if name not in names:
            raise ValueError("ecc200: unknown %s %r (known: %s)" % (what, name, ", ".join(names)))
        mask |= names[name]
    return mask


def _symbol(fields):
    sa = fields["structured_append"]
    return Symbol(
        data=fields["data"],
        text=fields["text"],
        gs1=fields["gs1"],
        eci=list(fields["eci"]),
        structured_append=StructuredAppend(*sa) if sa is not None else None,
        symbology_identifier=fields["symbology_identifier"],
        rows=fields["rows"],
        columns=fields["columns"],
        corners=tuple(fields["corners"]),
        mirrored=fields["mirrored"],
        errors_corrected=fields["errors_corrected"],
        error_capacity=fields["error_capacity"],
        reader_programming=fields["reader_programming"],
        macro=fields["macro"],
        strategy=_strategy_name(fields["strategy"]),
    )


def _pixels_of_pil(image):
    """A PIL image as a buffer of rows, without needing numpy."""
    if image.mode == "L":
        channels = 1
    elif image.mode == "RGB":
        channels = 3
    elif image.mode == "RGBA":
        channels = 4
    else:
        has_alpha = "A" in image.getbands() or "transparency" in image.info
        image = image.convert("RGBA" if has_alpha else "RGB")
        channels = 4 if has_alpha else 3
    width, height = image.size
    shape = (height, width) if channels == 1 else (height, width, channels)
    return memoryview(image.tobytes()).cast("B", shape)


def _as_buffer(image):
    """A 2-D or 3-D uint8 buffer for the binding, or a ValueError."""
    if hasattr(image, "tobytes") and hasattr(image, "mode") and hasattr(image, "size"):
        return _pixels_of_pil(image)
    if hasattr(image, "__array_interface__") or hasattr(image, "__array__"):
        import numpy

        array = numpy.asarray(image)
        if array.dtype != numpy.uint8:
            raise ValueError("ecc200: the array must be uint8, not %s" % array.dtype)
        if array.ndim not in (2, 3):
            raise ValueError("ecc200: the array must be H x W, H x W x 3 or H x W x 4")
        # Rows may lie any distance apart; pixels within a row must be packed.
        packed = array.ndim == 2 and array.strides[1] == 1 or (
            array.ndim == 3 and array.strides[2] == 1 and array.strides[1] == array.shape[2])
        if not packed or array.strides[0] < array.shape[1] * (1 if array.ndim == 2 else array.shape[2]):
            array = numpy.ascontiguousarray(array)
        return array
    try:
        return memoryview(image)
    except TypeError:
        raise ValueError("ecc200: expected a path, a numpy array or a PIL image, not %s"
                         % type(image).__name__) from None


def _native_path(path):
    """The path as the bytes the C library opens: the file system's own
    bytes on POSIX (any name, not only UTF-8 ones), the ANSI code page on
    Windows."""
    if os.name == "nt":
        return path.encode("mbcs")
    return os.fsencode(path)


def _raise_for(status, path=None):
    if status in (_ecc200.STATUS_DECODED, _ecc200.STATUS_NO_SYMBOL, _ecc200.STATUS_TIME_LIMIT):
        return
    text = _ecc200.status_text(status)
    if status == _ecc200.STATUS_OUT_OF_MEMORY:
        raise MemoryError("ecc200: " + text)
    if status == _ecc200.STATUS_TOO_LARGE:
        raise TooLargeError("ecc200: " + text)
    if status == _ecc200.STATUS_CANNOT_LOAD:
        raise LoadError("ecc200: %s: %s" % (text, path))
    raise ValueError("ecc200: " + text)


def _read(image, timeout_ms, max_symbols, threads, sizes, strategies, exact, bgr, effort="balanced"):
    if not isinstance(timeout_ms, int) or not isinstance(max_symbols, int) or not isinstance(threads, int):
        raise TypeError("ecc200: timeout_ms, max_symbols and threads are integers")
    if not isinstance(effort, str):
        raise TypeError("ecc200: effort is one of %s, not %s" % (", ".join(_EFFORTS), type(effort).__name__))
    if effort not in _EFFORTS:
        raise ValueError("ecc200: unknown effort %r (known: %s)" % (effort, ", ".join(_EFFORTS)))
    if max_symbols < 0 or threads < 0:
        raise ValueError("ecc200: max_symbols and threads must not be negative")
    size_mask = _mask(sizes, _SIZE_FAMILIES, _ecc200.SIZES_ALL, "size family")
    strategy_mask = _mask(strategies, _STRATEGIES, _ecc200.STRATEGY_ALL, "strategy")
    if isinstance(image, (str, bytes, os.PathLike)):
        path = os.fsdecode(image)
        if not os.path.exists(path):
            raise FileNotFoundError(2, "No such file or directory", path)
        status, symbols = _ecc200.read_file(_native_path(path), timeout_ms, max_symbols, threads,
                                            size_mask, strategy_mask, exact, _EFFORTS[effort])
        _raise_for(status, path)
    else:
        buffer = _as_buffer(image)
        status, symbols = _ecc200.read_array(buffer, bgr, timeout_ms, max_symbols, threads,
                                             size_mask, strategy_mask, exact, _EFFORTS[effort])
        _raise_for(status)
    return [_symbol(fields) for fields in symbols]


def read(image, *, timeout_ms=5000, max_symbols=1, threads=0, sizes=True, strategies=True,
         bgr=False, effort="balanced"):
    """Reads the Data Matrix symbols in image.

    image: a file path, a numpy array or a PIL image. timeout_ms: time limit
    for the whole call (loading excluded). max_symbols: how many symbols to
    look for (0: all). threads: 0 for the machine's cores, 1 for the calling
    thread only. sizes: True, or an iterable of "square", "rectangle", "dmre".
    strategies: True, False, or an iterable of strategy names ("margin",
    "smooth", "contrast", "upscale", "mirror", "invert", "timing-grid",
    "wide-angle", "pattern-fit", "damaged"). bgr: a 3- or 4-channel array
    holds blue, green, red. effort: "fast", "balanced" (the default) or
    "thorough" (the exhaustive search first: whatever read_exact reads).
    Raises FileNotFoundError, LoadError, TooLargeError, MemoryError, or
    ValueError for an unusable image or argument.
    """
    return _read(image, timeout_ms, max_symbols, threads, sizes, strategies, False, bgr, effort)


def read_exact(image, *, timeout_ms=5000, threshold=None, bgr=False):
    """What the library's five C exports read: at most one symbol, its plain
    data bytes (no FNC1 separators, Macro header or ECI), the 30 ISO sizes.

    With threshold (an int) image must be the path of an uncompressed 24-bit
    BMP file, read by the library's own BMP reader with that fixed threshold
    (adaptive when threshold <= 0), as DataMatrixDecodeBitmapFile does; the
    symbol then carries its data only (position fields are None or 0).
    """
    if threshold is None:
        return _read(image, timeout_ms, 1, 1, True, False, True, bgr)
    path = os.fsdecode(image)
    if not os.path.exists(path):
        raise FileNotFoundError(2, "No such file or directory", path)
    decoded, data = _ecc200.decode_bmp_file(_native_path(path), int(threshold), timeout_ms)
    if not decoded:
        return []
    return [Symbol(data=data, text=None, gs1=False, eci=[], structured_append=None,
                   symbology_identifier="", rows=0, columns=0, corners=(), mirrored=False,
                   errors_corrected=0, error_capacity=0, reader_programming=False, macro=0,
                   strategy="exact")]
