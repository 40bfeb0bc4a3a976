"""Lengths, colours and the other option values, in the forms the quillmark
program takes them, turned into the library's numbers."""

from __future__ import annotations

import math
import re
from typing import Optional, Tuple, Union

Length = Union[int, float, str]
Colour = Union[str, Tuple[int, int, int], Tuple[int, int, int, int]]

# Millimetres per unit; px is handled apart, through the resolution.
_MILLIMETRES = {"": 1.0, "mm": 1.0, "cm": 10.0, "in": 25.4, "pt": 25.4 / 72}
_LENGTH = re.compile(r"\s*([0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*([A-Za-z]*)\s*")

_NAMED = {
    "black": (0, 0, 0),
    "white": (255, 255, 255),
    "red": (255, 0, 0),
    "green": (0, 128, 0),
    "blue": (0, 0, 255),
    "grey": (128, 128, 128),
    "gray": (128, 128, 128),
}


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


def _too_large(name: str, value: object) -> ValueError:
    return ValueError(f"{name} {shown(value)} is too large for a picture")


def millimetres(name: str, value: object, dpi: int) -> float:
    """A length in millimetres: a number is millimetres; a string may end
    in mm, cm, in, pt or px (pixels at the resolution)."""
    if isinstance(value, str):
        match = _LENGTH.fullmatch(value)
        if match is None:
            raise ValueError(
                f"{name} takes a number with a unit (mm, cm, in, pt or px), not {value!r}"
            )
        amount, unit = float(match.group(1)), match.group(2).lower()
        if unit == "px":
            result = amount * 25.4 / dpi
        elif unit in _MILLIMETRES:
            result = amount * _MILLIMETRES[unit]
        else:
            raise ValueError(f"{name}: unknown unit {unit!r} (mm, cm, in, pt or px)")
    else:
        result = number(name, value)
    # A huge amount times its unit is infinite: too large, never an
    # OverflowError further on.
    if not math.isfinite(result):
        raise _too_large(name, value)
    if result <= 0:
        raise ValueError(f"{name} must be greater than 0, not {shown(value)}")
    return result


_UNIT_NAMES = {100: "hundredths of a millimetre", 1000: "micrometres"}


def scaled(name: str, value: object, dpi: int, per_millimetre: int, largest: int) -> int:
    """A length in the library's fixed units (100 a millimetre for sizes,
    1000 for the module and the bar reduction), 1 to largest: one that
    rounds to none of them is refused, not drawn as the least."""
    units = millimetres(name, value, dpi) * per_millimetre
    if not math.isfinite(units) or round(units) > largest:
        raise _too_large(name, value)
    result = round(units)
    if result < 1:
        least = f"{1 / per_millimetre:g}mm"
        raise ValueError(
            f"{name} {shown(value)} rounds to 0 {_UNIT_NAMES[per_millimetre]}, the unit the library "
            f"takes it in; give at least {least}"
        )
    return result


def size(value: object, dpi: int) -> Tuple[int, int]:
    """(width, height) in hundredths of a millimetre, from "50x20mm",
    "600x200px" or a pair of lengths."""
    if isinstance(value, str):
        first, sep, second = value.lower().partition("x")
        if not sep:
            raise ValueError(f"size takes WIDTHxHEIGHT, for example '50x20mm', not {value!r}")
        unit = re.search(r"[a-z]*\s*$", second)
        suffix = unit.group(0).strip() if unit else ""
        if not re.search(r"[a-z]\s*$", first):
            first += suffix
        pair: Tuple[object, object] = (first, second)
    elif isinstance(value, (tuple, list)) and len(value) == 2:
        pair = (value[0], value[1])
    else:
        raise TypeError("size takes 'WxH' with a unit or a (width, height) pair of lengths")
    return (
        scaled("size", pair[0], dpi, 100, 2**31 - 1),
        scaled("size", pair[1], dpi, 100, 2**31 - 1),
    )


_NUMBER = r"\s*([0-9]*\.?[0-9]+)\s*"
_CMYK = re.compile(r"cmyk\(" + ",".join([_NUMBER] * 4) + r"\)")


def _percentages(name: str, value: str) -> Optional[Tuple[float, float, float, float]]:
    """The four inks of 'cmyk(C,M,Y,K)' as fractions, or None for another
    colour string."""
    v = value.strip().lower()
    if not v.startswith("cmyk"):
        return None
    match = _CMYK.fullmatch(v)
    inks = tuple(float(g) / 100 for g in match.groups()) if match else ()
    if len(inks) != 4 or not all(0 <= ink <= 1 for ink in inks):
        raise ValueError(f"{name} takes cmyk(C,M,Y,K) with four inks from 0 to 100 per cent, not {value!r}")
    return inks  # type: ignore[return-value]


def inks(name: str, value: object) -> Optional[int]:
    """BAR_CMYK's 0xKKYYMMCC of a 'cmyk(C,M,Y,K)' colour, or None for
    another colour."""
    if not isinstance(value, str):
        return None
    shares = _percentages(name, value)
    if shares is None:
        return None
    c, m, y, k = (round(share * 255) for share in shares)
    return c | (m << 8) | (y << 16) | (k << 24)


def inks_of(abgr: int) -> int:
    """The inks of an RGB colour (0xAABBGGRR): black from its lightest
    channel, the others from what is left of it."""
    r, g, b = abgr & 0xFF, (abgr >> 8) & 0xFF, (abgr >> 16) & 0xFF
    lightest = max(r, g, b)
    if lightest == 0:
        return 255 << 24
    c, m, y = ((255 * (lightest - channel) + lightest // 2) // lightest for channel in (r, g, b))
    return c | (m << 8) | (y << 16) | ((255 - lightest) << 24)


def colour(name: str, value: object, none_allowed: bool) -> int:
    """0xAABBGGRR from '#RRGGBB', '#RGB', '#RRGGBBAA', a name, 'none'
    (transparent, for the background), 'cmyk(C,M,Y,K)' (its likeness on
    screen, r = 255 (1 - C) (1 - K) and so on) or an (r, g, b[, a])
    tuple."""
    if value is None and none_allowed:
        return 0x00FFFFFF
    if isinstance(value, str):
        v = value.strip().lower()
        if v == "none" and none_allowed:
            return 0x00FFFFFF
        shares = _percentages(name, value)
        if shares is not None:
            c, m, y, k = shares
            rgb = tuple(round(255 * (1 - ink) * (1 - k)) for ink in (c, m, y))
            return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16) | (255 << 24)
        if v in _NAMED:
            rgba = _NAMED[v] + (255,)
        elif re.fullmatch(r"#[0-9a-f]{3}", v):
            rgba = tuple(int(c, 16) * 17 for c in v[1:]) + (255,)
        elif re.fullmatch(r"#[0-9a-f]{6}([0-9a-f]{2})?", v):
            rgba = tuple(int(v[i : i + 2], 16) for i in range(1, len(v), 2))
            rgba = rgba + (255,) * (4 - len(rgba))
        else:
            names = ", ".join(_NAMED) + (", none" if none_allowed else "")
            raise ValueError(
                f"{name} takes #RRGGBB, #RGB, #RRGGBBAA, cmyk(C,M,Y,K) or a name ({names}), not {value!r}"
            )
    elif isinstance(value, tuple) and len(value) in (3, 4):
        if not all(isinstance(c, int) and not isinstance(c, bool) for c in value):
            raise TypeError(f"{name}: the parts of a colour are whole numbers")
        if not all(0 <= c <= 255 for c in value):
            raise ValueError(f"{name}: the parts of a colour are 0 to 255, not {value!r}")
        rgba = tuple(value) + (255,) * (4 - len(value))
    else:
        raise TypeError(f"{name} takes a colour string or an (r, g, b[, a]) tuple, not {type(value).__name__}")
    r, g, b, a = rgba
    return r | (g << 8) | (b << 16) | (a << 24)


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


def optional_latin1(name: str, value: object) -> Optional[bytes]:
    return None if value is None else latin1(name, value)
