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
) -> List[Symbol]: ...
def parse_gs1(data: Union[bytes, bytearray, memoryview, str]) -> Gs1Data: ...
def read_exact(
    image: ImageLike,
    *,
    timeout_ms: int = ...,
    threshold: Optional[int] = ...,
    bgr: bool = ...,
) -> List[Symbol]: ...
