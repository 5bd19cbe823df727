import os
from dataclasses import dataclass
from typing import Any, Iterable, List, Optional, Tuple, Union

__version__: str

ImageLike = Union[str, bytes, "os.PathLike[str]", Any]
Names = Union[bool, int, str, Iterable[str]]

class Ecc200Error(Exception): ...
class LoadError(Ecc200Error, OSError): ...
class TooLargeError(Ecc200Error, ValueError): ...

@dataclass(frozen=True)
class StructuredAppend:
    position: int
    count: Optional[int]
    file_id: int

@dataclass(frozen=True)
class Gs1Element:
    ai: str
    title: Optional[str]
    value: str
    position: int

@dataclass(frozen=True)
class Gs1Error:
    ai: Optional[str]
    position: int
    error: str
    message: str

@dataclass(frozen=True)
class Gs1Data:
    valid: bool
    digital_link: bool
    bracketed: Optional[str]
    elements: List[Gs1Element]
    errors: List[Gs1Error]

@dataclass(frozen=True)
class QualityParameter:
    value: float
    grade: Optional[int]
    @property
    def letter(self) -> Optional[str]: ...

@dataclass(frozen=True)
class QualitySegment:
    name: str
    modules: int
    damaged_modules: int
    grade: Optional[int]
    start: Tuple[float, float]
    end: Tuple[float, float]

@dataclass(frozen=True)
class Quality:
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
    def overall_letter(self) -> Optional[str]: ...

QualityMethod = Union[bool, str, None]

@dataclass(frozen=True)
class Symbol:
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
    text_encoding: Optional[str] = ...
    text_encoding_guessed: Optional[bool] = ...
    gs1_data: Optional[Gs1Data] = ...
    quality: Optional[Quality] = ...

def version() -> str: ...
def read(
    image: ImageLike,
    *,
    timeout_ms: int = ...,
    max_symbols: int = ...,
    threads: int = ...,
    sizes: Names = ...,
    strategies: Names = ...,
    bgr: bool = ...,
    effort: str = ...,
    quality: QualityMethod = ...,
) -> List[Symbol]: ...
def parse_gs1(data: Union[bytes, bytearray, memoryview, str]) -> Gs1Data: ...
def read_exact(
    image: ImageLike,
    *,
    timeout_ms: int = ...,
    threshold: Optional[int] = ...,
    bgr: bool = ...,
    quality: QualityMethod = ...,
) -> List[Symbol]: ...
