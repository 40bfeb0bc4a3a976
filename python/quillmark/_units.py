"""The keyword arguments' values checked for their types and turned into
the words the library reads (BarPictureSet: "0.33mm", "#0d47a1", "navy",
"cmyk(0,0,0,100)"), and the texts into its single bytes. The words' rules
are the library's, the same the quillmark program takes."""

from __future__ import annotations

import math
from typing import Tuple, Union

Length = Union[int, float, str]
Colour = Union[str, Tuple[int, int, int], Tuple[int, int, int, int]]



def shown(value: object) -> str:
    """The value as a message shows it: its repr, a long one cut short."""
    text = repr(value)
    return text if len(text) <= 40 else text[:37] + "..."


def number(name: str, value: object) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"{name} must be a number, not {type(value).__name__}")
    try:
        result = float(value)
    except OverflowError:
        # A whole number beyond any float.
        result = math.inf
    if not math.isfinite(result):
        raise ValueError(f"{name} must be a finite number, not {shown(value)}")
    return result


def length(name: str, value: object) -> str:
    """A length as the library's words take it: a string as it is, a
    number as millimetres."""
    if isinstance(value, str):
        return value
    amount = number(name, value)
    return f"{value}mm" if isinstance(value, int) else f"{amount!r}mm"


def size(value: object) -> str:
    """WIDTHxHEIGHT: a string as it is, a (width, height) pair of lengths
    joined."""
    if isinstance(value, str):
        return value
    if isinstance(value, (tuple, list)) and len(value) == 2:
        return f"{length('size', value[0])}x{length('size', value[1])}"
    raise TypeError("size takes 'WxH' with a unit or a (width, height) pair of lengths")


def colour(name: str, value: object, none_allowed: bool) -> str:
    """A colour as the library's words take it: a string as it is, an
    (r, g, b[, a]) tuple as #RRGGBBAA, None (where allowed) as none."""
    if value is None and none_allowed:
        return "none"
    if isinstance(value, str):
        return value
    if isinstance(value, tuple) and len(value) in (3, 4):
        if not all(isinstance(c, int) and not isinstance(c, bool) for c in value):
            raise TypeError(f"{name}: the parts of a colour are whole numbers")
        if not all(0 <= c <= 255 for c in value):
            raise ValueError(f"{name}: the parts of a colour are 0 to 255, not {value!r}")
        return "#" + "".join(f"{c:02x}" for c in tuple(value) + (255,) * (4 - len(value)))
    raise TypeError(f"{name} takes a colour string or an (r, g, b[, a]) tuple, not {type(value).__name__}")


def switch(name: str, value: object) -> str:
    if not isinstance(value, bool):
        raise TypeError(f"{name} must be True or False, not {type(value).__name__}")
    return "on" if value else "off"


def whole(name: str, value: object, low: int, high: int) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be a whole number, not {type(value).__name__}")
    if not low <= value <= high:
        raise ValueError(f"{name} takes {low} to {high}, not {shown(value)}")
    return value


def choice(name: str, value: object, choices: dict) -> int:
    if not isinstance(value, str):
        raise TypeError(f"{name} takes one of {', '.join(map(repr, choices))}, not {type(value).__name__}")
    key = value.lower()
    if key not in choices:
        raise ValueError(f"{name} takes one of {', '.join(map(repr, choices))}, not {value!r}")
    return choices[key]


def latin1(name: str, value: object) -> bytes:
    """The library's single-byte text: bytes as they are, str with each
    character's code (U+0000 to U+00FF) as its byte; no NUL."""
    if isinstance(value, (bytes, bytearray, memoryview)):
        raw = bytes(value)
    elif isinstance(value, str):
        try:
            raw = value.encode("latin-1")
        except UnicodeEncodeError as e:
            bad = value[e.start]
            raise ValueError(
                f"{name}: {bad!r} (U+{ord(bad):04X}) at place {e.start + 1} is not one of the "
                "library's single-byte characters (U+0000 to U+00FF); pass bytes for other "
                "encodings"
            ) from None
    else:
        raise TypeError(f"{name} must be str or bytes, not {type(value).__name__}")
    if b"\0" in raw:
        raise ValueError(f"{name}: a NUL character at place {raw.index(0) + 1} cannot be passed")
    return raw
