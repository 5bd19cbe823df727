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
def read_exact(
    image: ImageLike,
    *,
    timeout_ms: int = ...,
    threshold: Optional[int] = ...,
    bgr: bool = ...,
) -> List[Symbol]: ...
