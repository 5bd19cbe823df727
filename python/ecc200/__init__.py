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

import errno
import operator
import os
from dataclasses import dataclass
from typing import List, Optional, Tuple

from . import _ecc200

__all__ = [
    "read",
    "read_exact",
    "parse_gs1",
    "Symbol",
    "StructuredAppend",
    "Gs1Data",
    "Gs1Element",
    "Gs1Error",
    "Quality",
    "QualityParameter",
    "QualitySegment",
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
    """Where a symbol stands in a Structured Append sequence; count is None
    when the symbol names none."""

    position: int
    count: Optional[int]
    file_id: int


@dataclass(frozen=True)
class Gs1Element:
    """One GS1 element: its Application Identifier, the dictionary's title
    (None for an AI it does not know), its value and the byte offset of the
    AI in the data it came from."""

    ai: str
    title: Optional[str]
    value: str
    position: int


@dataclass(frozen=True)
class Gs1Error:
    """Why GS1 data is not valid: the AI it belongs to (None for the data as
    a whole), the byte offset of the fault, its fixed name ("check_digit",
    "bad_month", ...) and an English sentence."""

    ai: Optional[str]
    position: int
    error: str
    message: str


@dataclass(frozen=True)
class Gs1Data:
    """GS1 element strings and their verdict by the GS1 Barcode Syntax
    Dictionary: valid, whether they came from a GS1 Digital Link URI, the
    human-readable form "(01)...(17)..." (None when the data does not split
    into elements), the elements, and the first error of each element, then
    those of the whole message (required and excluded AIs)."""

    valid: bool
    digital_link: bool
    bracketed: Optional[str]
    elements: List[Gs1Element]
    errors: List[Gs1Error]


def _gs1_data(fields):
    return Gs1Data(
        valid=fields["valid"],
        digital_link=fields["digital_link"],
        bracketed=fields["bracketed"],
        elements=[Gs1Element(*e) for e in fields["elements"]],
        errors=[Gs1Error(*e) for e in fields["errors"]],
    )


_GRADE_LETTERS = "FDCBA"


def _letter(grade):
    return _GRADE_LETTERS[grade] if grade is not None else None


@dataclass(frozen=True)
class QualityParameter:
    """One print-quality parameter: its measured value and its grade, 4 (A)
    to 0 (F), None when it is reported but not graded (print growth, what
    the method does not measure)."""

    value: float
    grade: Optional[int]

    @property
    def letter(self) -> Optional[str]:
        """The grade as a letter, "A" ... "D" or "F"; None when not graded."""
        return _letter(self.grade)


@dataclass(frozen=True)
class QualitySegment:
    """One graded segment of the fixed pattern (a stretch of the finder L,
    of the timing pattern or of the quiet zone beside them): its name
    ("L1", "QZL1", ...), its modules, those of the wrong colour, its grade,
    and its ends as (x, y) picture pixels, top-left origin."""

    name: str
    modules: int
    damaged_modules: int
    grade: Optional[int]
    start: Tuple[float, float]
    end: Tuple[float, float]


@dataclass(frozen=True)
class Quality:
    """Print-quality figures of one symbol, measured on the picture: method
    "iso15415" (ISO/IEC 15415) or "dpm" (ISO/IEC TR 29158). The grey levels
    stand in for reflectance, so the figures are an estimate, not a certified
    verification (notice says so). measured is False, with the reason and no
    grades, for a symbol that cannot be measured reliably (modules under 3
    pixels). overall_grade is the lowest grade, set by overall_parameter
    ("modulation", ...); reflectances and the threshold are percent, module
    size and aperture pixels, grid non-uniformity and print growth modules."""

    method: str
    measured: bool
    reason: Optional[str]
    notice: str
    overall_grade: Optional[int]
    overall_parameter: Optional[str]
    module_size: float
    aperture: float
    reflectance_max: float
    reflectance_min: float
    global_threshold: float
    decode: QualityParameter
    symbol_contrast: QualityParameter
    modulation: QualityParameter
    reflectance_margin: QualityParameter
    fixed_pattern_damage: QualityParameter
    axial_nonuniformity: QualityParameter
    grid_nonuniformity: QualityParameter
    unused_error_correction: QualityParameter
    minimum_reflectance: QualityParameter
    print_growth_horizontal: QualityParameter
    print_growth_vertical: QualityParameter
    segments: List[QualitySegment]

    @property
    def overall_letter(self) -> Optional[str]:
        """The overall grade as a letter; None when not measured."""
        return _letter(self.overall_grade)


_QUALITY_PARAMETERS = (
    "decode", "symbol_contrast", "modulation", "reflectance_margin", "fixed_pattern_damage",
    "axial_nonuniformity", "grid_nonuniformity", "unused_error_correction", "minimum_reflectance",
    "print_growth_horizontal", "print_growth_vertical",
)


def _grade(grade):
    return grade if grade >= 0 else None


def _quality(fields):
    parameters = {name: QualityParameter(fields[name][0], _grade(fields[name][1])) for name in _QUALITY_PARAMETERS}
    return Quality(
        method="dpm" if fields["method"] == _ecc200.QUALITY_DPM else "iso15415",
        measured=fields["measured"],
        reason=fields["reason"],
        notice=fields["notice"],
        overall_grade=_grade(fields["overall_grade"]),
        overall_parameter=fields["overall_parameter"],
        module_size=fields["module_size"],
        aperture=fields["aperture"],
        reflectance_max=fields["reflectance_max"],
        reflectance_min=fields["reflectance_min"],
        global_threshold=fields["global_threshold"],
        segments=[QualitySegment(s[0], s[1], s[2], _grade(s[3]), tuple(s[4]), tuple(s[5]))
                  for s in fields["segments"]],
        **parameters,
    )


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

    What is not there or not known is None, as null in the command line's
    JSON: macro without a Macro header, structured_append outside a
    sequence; from read_exact, whose plain bytes carry no content flags,
    gs1, eci, structured_append, symbology_identifier, reader_programming
    and macro; from read_exact with a threshold, which tells the bytes
    only, every field but data and strategy. quality holds the print-quality
    figures when the read asked for them (quality=True, "iso15415" or
    "dpm"), else None.
    """

    data: bytes
    text: Optional[str]
    gs1: Optional[bool]
    eci: Optional[List[Tuple[int, int]]]
    structured_append: Optional[StructuredAppend]
    symbology_identifier: Optional[str]
    rows: Optional[int]
    columns: Optional[int]
    corners: Optional[Tuple[Tuple[float, float], ...]]
    mirrored: Optional[bool]
    errors_corrected: Optional[int]
    error_capacity: Optional[int]
    reader_programming: Optional[bool]
    macro: Optional[int]
    strategy: str
    # The character set that made text ("ISO-8859-1", "UTF-8", ...), and
    # whether no ECI named it (the bytes were found to be UTF-8).
    text_encoding: Optional[str] = None
    text_encoding_guessed: Optional[bool] = None
    # The elements and verdict of GS1 data (FNC1 in the first position, or a
    # GS1 Digital Link URI); None for other symbols. gs1 stays the flag.
    gs1_data: Optional[Gs1Data] = None
    # The print-quality figures when the read asked for them (quality=...),
    # else None.
    quality: Optional[Quality] = None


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


_INT_MAX = 2**31 - 1


def _type_name(value):
    return type(value).__name__


def _integer(value, argument, minimum=0):
    """value as an int of minimum to 2**31 - 1; TypeError for what is no
    integer (a bool, a float, a str), ValueError out of range."""
    if isinstance(value, bool):
        raise TypeError("ecc200: %s must be an int, not bool" % argument)
    try:
        number = operator.index(value)
    except TypeError:
        raise TypeError("ecc200: %s must be an int, not %s" % (argument, _type_name(value))) from None
    if not minimum <= number <= _INT_MAX:
        raise ValueError("ecc200: %s must be from %d to %d, not %d" % (argument, minimum, _INT_MAX, number))
    return number


def _mask(value, names, everything, argument):
    """A bit mask from True/False/None, an int, a name or an iterable of names."""
    if value is True:
        return everything
    if value is False or value is None:
        return 0
    if isinstance(value, int):
        if value < 0:
            raise ValueError("ecc200: %s must not be negative" % argument)
        return value
    if isinstance(value, str):
        value = [value]
    try:
        items = list(value)
    except TypeError:
        raise TypeError("ecc200: %s must be True, False or names (%s), not %s"
                        % (argument, ", ".join(names), _type_name(value))) from None
    mask = 0
    for name in items:
        if not isinstance(name, str):
            raise TypeError("ecc200: %s names are str, not %s" % (argument, _type_name(name)))
        if name not in names:
            raise ValueError("ecc200: unknown %s name %r (known: %s)" % (argument, name, ", ".join(names)))
        mask |= names[name]
    return mask


def _symbol(fields, exact):
    """A Symbol of the binding's fields; exact: from the exact search, whose
    plain bytes carry no content flags."""
    sa = fields["structured_append"]
    content = not exact
    return Symbol(
        data=fields["data"],
        text=fields["text"],
        gs1=fields["gs1"] if content else None,
        eci=list(fields["eci"]) if content else None,
        structured_append=StructuredAppend(sa[0], sa[1] or None, sa[2]) if content and sa is not None else None,
        symbology_identifier=(fields["symbology_identifier"] or None) if content else None,
        rows=fields["rows"],
        columns=fields["columns"],
        corners=tuple(fields["corners"]),
        mirrored=fields["mirrored"],
        errors_corrected=fields["errors_corrected"],
        error_capacity=fields["error_capacity"],
        reader_programming=fields["reader_programming"] if content else None,
        macro=(fields["macro"] or None) if content else None,
        strategy=_strategy_name(fields["strategy"]),
        text_encoding=fields["text_encoding"],
        text_encoding_guessed=fields["text_encoding_guessed"] if fields["text_encoding"] is not None else None,
        gs1_data=_gs1_data(fields["gs1_data"]) if content and fields["gs1_data"] is not None else None,
        quality=_quality(fields["quality"]) if fields["quality"] is not None else None,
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
    """A 2-D or 3-D uint8 buffer for the binding; ValueError for an unusable
    array, TypeError for what is no picture at all."""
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
        raise TypeError("ecc200: image must be a file path, a numpy array or a PIL image, not %s"
                        % _type_name(image)) from None


def _native_path(path):
    """The path as the bytes the C library opens: the file system's own
    bytes on POSIX (any name, not only UTF-8 ones), the ANSI code page on
    Windows."""
    if os.name == "nt":
        return path.encode("mbcs")
    return os.fsencode(path)


def _file_error(cls, reason, path):
    """An exception of cls whose message and filename name the file."""
    error = cls("ecc200: %s: %s" % (path, reason))
    error.filename = path
    return error


def _raise_for(status, path=None):
    """Raises for a status that is not a search's outcome; a file's error
    names the file (in the message and as filename)."""
    if status in (_ecc200.STATUS_DECODED, _ecc200.STATUS_NO_SYMBOL, _ecc200.STATUS_TIME_LIMIT):
        return
    if status == _ecc200.STATUS_OUT_OF_MEMORY:
        cls, reason = MemoryError, "out of memory"
    elif status == _ecc200.STATUS_TOO_LARGE:
        cls, reason = TooLargeError, "picture too large"
    elif status == _ecc200.STATUS_CANNOT_LOAD:
        cls, reason = LoadError, "not a picture file that can be loaded"
    else:
        cls, reason = ValueError, _ecc200.status_text(status)
    if path is None:
        raise cls("ecc200: " + reason)
    raise _file_error(cls, reason, path)


def _file_path(image):
    """The path of image as a str, once it is known that a file is there and
    can be opened: else the OSError of the system (FileNotFoundError,
    PermissionError, IsADirectoryError), which names the file."""
    path = os.fsdecode(image)
    if os.path.isdir(path):
        raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR), path)
    with open(path, "rb"):
        pass
    return path


def _effort_value(effort):
    if not isinstance(effort, str):
        raise TypeError("ecc200: effort must be a str (%s), not %s" % (", ".join(_EFFORTS), _type_name(effort)))
    if effort not in _EFFORTS:
        raise ValueError("ecc200: unknown effort %r (known: %s)" % (effort, ", ".join(_EFFORTS)))
    return _EFFORTS[effort]


_QUALITY_METHODS = {"iso15415": _ecc200.QUALITY_ISO15415, "dpm": _ecc200.QUALITY_DPM}


def _quality_value(quality):
    """The library's value of quality: False or None (off), True (ISO/IEC
    15415) or a method name."""
    if quality is None or quality is False:
        return _ecc200.QUALITY_OFF
    if quality is True:
        return _ecc200.QUALITY_ISO15415
    if not isinstance(quality, str):
        raise TypeError("ecc200: quality must be a bool or a method name (%s), not %s"
                        % (", ".join(_QUALITY_METHODS), _type_name(quality)))
    if quality not in _QUALITY_METHODS:
        raise ValueError("ecc200: unknown quality method %r (known: %s)" % (quality, ", ".join(_QUALITY_METHODS)))
    return _QUALITY_METHODS[quality]


def _flag(value, argument):
    if not isinstance(value, int):  # bool is an int
        raise TypeError("ecc200: %s must be a bool, not %s" % (argument, _type_name(value)))
    return bool(value)


def _is_path(image):
    return isinstance(image, (str, bytes, os.PathLike))


def _read(image, timeout_ms, max_symbols, threads, sizes, strategies, exact, bgr, effort="balanced",
          quality=False):
    timeout_ms = _integer(timeout_ms, "timeout_ms")
    quality_value = _quality_value(quality)
    max_symbols = _integer(max_symbols, "max_symbols")
    threads = _integer(threads, "threads")
    effort_value = _effort_value(effort)
    bgr = _flag(bgr, "bgr")
    size_mask = _mask(sizes, _SIZE_FAMILIES, _ecc200.SIZES_ALL, "sizes")
    strategy_mask = _mask(strategies, _STRATEGIES, _ecc200.STRATEGY_ALL, "strategies")
    if _is_path(image):
        path = _file_path(image)
        status, symbols = _ecc200.read_file(_native_path(path), timeout_ms, max_symbols, threads,
                                            size_mask, strategy_mask, exact, effort_value, quality_value)
        _raise_for(status, path)
    else:
        buffer = _as_buffer(image)
        status, symbols = _ecc200.read_array(buffer, bgr, timeout_ms, max_symbols, threads,
                                             size_mask, strategy_mask, exact, effort_value, quality_value)
        _raise_for(status)
    return [_symbol(fields, exact) for fields in symbols]


def read(image, *, timeout_ms=5000, max_symbols=1, threads=0, sizes=True, strategies=True,
         bgr=False, effort="balanced", quality=False):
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
    quality: True (or "iso15415") grades each symbol's print quality on the
    picture by ISO/IEC 15415, "dpm" by ISO/IEC TR 29158; each Symbol then has
    its Quality in .quality (None without it). An estimate from the picture,
    not a certified verification; it adds to the call's time.

    Raises TypeError for an argument of the wrong type and ValueError for a
    wrong value (an unusable array, a negative count, an unknown name); for
    a file, the OSError of the system (FileNotFoundError, PermissionError,
    IsADirectoryError) or LoadError (not a picture), TooLargeError or
    MemoryError, each naming the file in its message and as filename.
    """
    return _read(image, timeout_ms, max_symbols, threads, sizes, strategies, False, bgr, effort, quality)


def parse_gs1(data):
    """Parses and validates GS1 data that came from elsewhere: element
    strings as a symbol transmits them (GS, "\\x1d", after a variable-length
    value), the bracketed form "[01]09521234543213[17]261231", or a GS1
    Digital Link URI; bytes or str (as UTF-8). Data that is not valid still
    gives its elements, with the reasons in errors."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    elif isinstance(data, (bytearray, memoryview)):
        data = bytes(data)
    elif not isinstance(data, bytes):
        raise TypeError("ecc200: data must be bytes or str, not %s" % _type_name(data))
    return _gs1_data(_ecc200.parse_gs1(data))


def read_exact(image, *, timeout_ms=5000, threshold=None, bgr=False, quality=False):
    """What the library's five C exports read: at most one symbol, its plain
    data bytes (no FNC1 separators, Macro header or ECI), the 30 ISO sizes.

    With threshold (an int) image must be the path of an uncompressed 24-bit
    BMP file, read by the library's own BMP reader with that fixed threshold
    (adaptive when threshold <= 0), as DataMatrixDecodeBitmapFile does; the
    symbol then carries its data only (every other field is None).

    quality as for read(); not with a threshold, whose reader tells no
    position.
    """
    if threshold is None:
        return _read(image, timeout_ms, 1, 1, True, False, True, bgr, quality=quality)
    if _quality_value(quality) != _ecc200.QUALITY_OFF:
        raise ValueError("ecc200: quality needs the picture decoder, not a threshold")
    threshold = _integer(threshold, "threshold", minimum=-_INT_MAX - 1)
    timeout_ms = _integer(timeout_ms, "timeout_ms")
    _flag(bgr, "bgr")
    if not _is_path(image):
        raise TypeError("ecc200: with a threshold, image must be the path of a BMP file, not %s"
                        % _type_name(image))
    path = _file_path(image)
    decoded, data = _ecc200.decode_bmp_file(_native_path(path), threshold, timeout_ms)
    if not decoded:
        return []
    return [Symbol(data=data, text=None, gs1=None, eci=None, structured_append=None,
                   symbology_identifier=None, rows=None, columns=None, corners=None, mirrored=None,
                   errors_corrected=None, error_capacity=None, reader_programming=None, macro=None,
                   strategy="exact")]
