"""The library's C interface, called by the quillmark package; not for
direct use. Texts are bytes of the library's single-byte characters."""

from typing import Dict, List, Optional, Tuple

OK: int
ERR_DRAW: int
ERR_FILE: int
ERR_RESOURCE: int
ERR_OPTIONS: int
ERR_FONT: int
PNG: int
SVG: int
EPS: int
PDF: int
BMP: int
WMF: int
PICTURE_CMYK: int
PICTURE_EXACT: int
QUIET_MARKS: int
SPREAD_TEXT: int

class Block:
    """The BarParams fields a call sets."""

    text: bytes
    mask: int
    narrow: int
    wide: int
    orientation: int
    align: int
    add_check: int
    text_pos: int
    addon_text_pos: int
    ecc: int
    symbol_size: int
    eci: int
    def __init__(self) -> None: ...

class Picture:
    """The BarPictureOptions fields, in the library's units."""

    format: int
    resolution: int
    module_width: int
    height: int
    cx: int
    cy: int
    quiet_left: int
    quiet_right: int
    text_height: int
    foreground: int
    background: int
    monochrome: bool
    face: Optional[bytes]
    flags: int
    bar_reduction: int
    foreground_cmyk: int
    background_cmyk: int
    def __init__(self) -> None: ...
    def set(self, name: str, value: str) -> str: ...
    def warning(self) -> str: ...

def picture_memory(block: Block, picture: Picture) -> Tuple[int, bytes]: ...
def picture_file(path: bytes, block: Block, picture: Picture) -> int: ...
def symbol(block: Block, height: int, text_height: int) -> Optional[Dict[str, object]]: ...
def code_type(text: bytes, mask: int, add_check: int) -> int: ...
def symbol_width(block: Block) -> int: ...
def why_refused(text: bytes, mask: int, add_check: int) -> bytes: ...
def block_why_refused(block: Block) -> bytes: ...
def detect(text: bytes, add_check: int) -> Tuple[int, bytes]: ...
def code_name(type: int) -> Optional[str]: ...
def english_name(type: int) -> Optional[str]: ...
def code_example(type: int) -> Optional[str]: ...
def code_listed(index: int) -> int: ...
def code_alias(type: int) -> Optional[str]: ...
def type_from_name(name: str) -> int: ...
def ean_from_isbn(isbn: bytes) -> Tuple[int, bytes]: ...
def isbn_from_ean(ean: bytes) -> Tuple[int, bytes]: ...
def gs1_check(strings: List[bytes], strict: bool) -> Tuple[int, bytes]: ...
def gs1_to_digital_link(elements: bytes, domain: bytes) -> Tuple[int, bytes]: ...
def gs1_from_digital_link(uri: bytes) -> Tuple[int, bytes]: ...
