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
    count: int
    file_id: int

@dataclass(frozen=True)
class Symbol:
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
