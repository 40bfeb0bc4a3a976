"""Quillmark: one-dimensional barcodes as PNG, SVG, EPS, PDF, BMP and WMF pictures.

    >>> import quillmark
    >>> png = quillmark.render("4006381333931")              # EAN-13, bytes
    >>> quillmark.save("label.svg", "Hello, world", xdim="0.25mm", height=15)
    >>> symbol = quillmark.encode("CODE-39", "code39")       # the bars as data

Texts are str of the characters U+0000 to U+00FF (each one the library's
byte of that value; ASCII for most symbologies) or bytes. Lengths are
numbers in millimetres or strings with a unit: "0.33mm", "2cm", "0.013in",
"10pt", "2px" (pixels at dpi). A text that cannot be encoded raises
EncodeError, with the library's reason; a wrong argument TypeError or
ValueError (options whose picture no scanner could read, with the
library's reason); a file that cannot be written OSError. Every function is safe
to call from many threads at once; the drawing runs without the GIL.

SVG, EPS and PDF are drawn at the exact sizes asked for (a 0.33 mm module
is 0.33 mm) unless ``dpi=`` is given, which puts them on its grid as PNG,
BMP and WMF always are. A PNG, BMP or WMF whose module comes out more than
5 % from the xdim asked for (or from the default one at a dpi given) warns
with RoundingWarning.

GS1 element strings such as "(01)09501101530003(17)250101" (or
"[01]..."), with symbology "gs1-128" or none, are GS1-128: the data they
stand for under their line, or EncodeError with the GS1 rule they break.
A requisite the string lacks, which another symbol of the label may hold
("(02)" needs "(37)"), warns with Gs1Warning, or with ``gs1_strict=True``
raises EncodeError; gs1_check() checks a label's strings together, and
to_digital_link() and from_digital_link() convert GS1 Digital Link URIs.

Reserved for later versions of the library (given now, they raise
NotImplementedError, so that code written today keeps its meaning):
``gs1=`` for further GS1 settings, and ``print_options=`` for further
print settings.
"""

from __future__ import annotations

import os
import warnings
from typing import Any, Iterable, List, NamedTuple, Optional, Tuple, Union

from . import _quillmark as _q
from . import _units
from ._symbol import Bar, Symbol, Text
from ._units import Colour, Length

__all__ = [
    "render",
    "save",
    "encode",
    "detect",
    "symbologies",
    "isbn_to_ean",
    "ean_to_isbn",
    "gs1_check",
    "to_digital_link",
    "from_digital_link",
    "EncodeError",
    "Gs1Warning",
    "FontError",
    "RoundingWarning",
    "Symbol",
    "Bar",
    "Text",
    "SymbologyInfo",
    "Symbology",
    "FORMATS",
]

__version__ = "0.1.0"

Symbology = Union[None, str, int, Iterable[Union[str, int]]]

FORMATS = ("png", "svg", "eps", "pdf", "bmp", "wmf")
_FORMAT_CODES = {"png": _q.PNG, "svg": _q.SVG, "eps": _q.EPS, "pdf": _q.PDF, "bmp": _q.BMP, "wmf": _q.WMF}
# On the grid of the resolution whatever dpi says, as the library lays them out.
_GRID_FORMATS = ("png", "bmp", "wmf")


class EncodeError(ValueError):
    """The text cannot be drawn in the symbologies allowed; `reason` is
    the library's sentence (for example "EAN-13: the check digit '2' is
    wrong, the right one is '1'")."""

    def __init__(self, message: str, reason: str = "") -> None:
        super().__init__(message)
        self.reason = reason or message


class FontError(LookupError):
    """The text's face is not installed, or is a bitmap face, which SVG,
    EPS and PDF cannot draw (PNG can); `face` is its name ("" for the
    default face)."""

    def __init__(self, message: str, face: str = "") -> None:
        super().__init__(message)
        self.face = face


class RoundingWarning(UserWarning):
    """A PNG's module is more than 5 % from the xdim asked for, being whole
    pixels at dpi; the message names the exact modules on either side (for
    example "a 0.33 mm module is 3 pixels at 203 dpi, 0.375 mm (+13.7 %);
    exact here: 0.250 mm (2 px) or 0.375 mm (3 px)"). The picture is drawn
    all the same; ``warnings.simplefilter("error", RoundingWarning)`` makes
    it an error."""


class Gs1Warning(UserWarning):
    """A GS1 element string lacks a requisite its identifiers have, which
    another symbol of the same label may hold; the message is the library's
    sentence ("GS1 (02): needs (37) beside it on the item"). The symbol is
    drawn all the same; ``gs1_strict=True`` refuses it instead."""


class SymbologyInfo(NamedTuple):
    """One symbology: the short name to pass as `symbology`, the library's
    English name (BarCodeEnglishName: "EAN-13", "Interleaved 2 of 5"), its
    type bits and a text it accepts. Both names, and the registry's
    ("EAN 13", "2 aus 5 interleaved"), are accepted as `symbology`."""

    alias: str
    name: str
    type: int
    example: str


# Type bits of include/quillmark.h.
_EAN13, _EAN8, _EAN5, _EAN2, _UPCA = 0x1, 0x2, 0x4, 0x8, 0x10
_CODABAR, _ITF, _IND25, _CODE39, _CODE39X = 0x20, 0x40, 0x80, 0x100, 0x200
_CODE93, _CODE93X, _CODE128, _EAN128, _RM4SCC = 0x400, 0x800, 0x1000, 0x2000, 0x4000
_POSTNET, _MSI, _UPCE, _CODE11, _MAT25 = 0x8000, 0x10000, 0x20000, 0x40000, 0x80000
_TELEPEN, _ISBN, _IDENTCODE, _LEITCODE, _PZN = 0x100000, 0x1000000, 0x2000000, 0x4000000, 0x8000000
# The two-dimensional symbologies, taken only as the one symbology asked for.
_QRCODE, _DATAMATRIX, _GS1_QRCODE, _GS1_DATAMATRIX = 0x10000000, 0x20000000, 0x40000000, 0x80000000
_TWO_DIMENSIONAL = (_QRCODE, _DATAMATRIX, _GS1_QRCODE, _GS1_DATAMATRIX)
_ALL_BITS = 0x1FFFFF | _ISBN | _IDENTCODE | _LEITCODE | _PZN | sum(_TWO_DIMENSIONAL)
_ECC_LEVELS = {"l": 1, "m": 2, "q": 3, "h": 4}
_ECIS = {"utf8": 26, "utf-8": 26, "sjis": 20, "shift-jis": 20, "shift_jis": 20}
# BAR_CHECK_STANDARD: each symbology's check characters as its standard requires.
_CHECK_STANDARD = 2

_TEXT_POSITIONS = {"none": 1, "below": 2, "above": 3}
_ALIGNMENTS = {"left": 0, "center": 1, "centre": 1, "right": 2}
_ROTATIONS = {0: 0, 90: 900, 180: 1800, 270: 2700}
# ISBN-13 texts (978 and 979) are the ISBN row's too.
_ISBN13_NAMES = ("isbn13", "isbn-13")
_LONGEST_TEXT = 254


def _decode(raw: bytes) -> str:
    return raw.decode("latin-1")


def _mask(symbology: Symbology) -> int:
    """The type bits allowed: 0 for the package's own choice."""
    if symbology is None:
        return 0
    if isinstance(symbology, bool):
        raise TypeError("symbology takes a name, a type number or a list of them, not bool")
    if isinstance(symbology, int):
        if symbology <= 0 or symbology & ~_ALL_BITS:
            raise ValueError(f"symbology {symbology:#x} has no symbology's type bits")
        return symbology
    if isinstance(symbology, str):
        names: List[Union[str, int]] = list(symbology.split(","))
    else:
        try:
            names = list(symbology)
        except TypeError:
            raise TypeError(
                f"symbology takes a name, a type number or a list of them, not {type(symbology).__name__}"
            ) from None
        if not names:
            raise ValueError("symbology: an empty list allows no symbology")
    mask = 0
    for name in names:
        if not isinstance(name, str):
            mask |= _mask(name)
            continue
        key = name.strip()
        if key.lower() in _ISBN13_NAMES:
            mask |= _ISBN
            continue
        found = _q.type_from_name(key) if "\0" not in key else 0
        if found == 0:
            raise ValueError(
                f"unknown symbology {name!r}; quillmark.symbologies() lists the names"
            )
        mask |= found
    return mask


def _check_flag(check: Optional[bool]) -> int:
    """The library's bAddCheck: None the standard's check characters,
    True and False all or none."""
    if check is None:
        return _CHECK_STANDARD
    if not isinstance(check, bool):
        raise TypeError(f"check must be True or False (or None), not {type(check).__name__}")
    return int(check)


def _choose(raw: bytes, mask: int, check: int) -> int:
    """The type bits to draw `raw` in: the first allowed row that takes it,
    or without a mask the library's choice (BarDetect). Raises EncodeError
    with the library's sentence when there is none."""
    if mask == 0:
        kind, sentence = _q.detect(raw, check)
        if kind:
            return kind
        raise _refusal(raw, _decode(sentence) or "no symbology accepts it")
    if len(raw) > _LONGEST_TEXT and mask not in _TWO_DIMENSIONAL:
        raise _refusal(
            raw, f"the text has {len(raw)} characters; a symbol takes at most {_LONGEST_TEXT}"
        )
    kind = _q.code_type(raw, mask, check)
    if kind:
        return kind
    raise _refusal(raw, _decode(_q.why_refused(raw, mask, check)) or "no symbology allowed accepts it")


def _shown(raw: bytes) -> str:
    """The text as a message shows it, a long one cut short."""
    shown = _decode(raw)
    return shown if len(shown) <= 60 else shown[:57] + "..."


def _refusal(raw: bytes, reason: str) -> EncodeError:
    return EncodeError(f"cannot encode {_shown(raw)!r}: {reason}", reason)


def _block(
    data: object,
    symbology: Symbology,
    *,
    narrow: Optional[int],
    wide: Optional[int],
    check: Optional[bool],
    text: Optional[str],
    addon_text: Optional[str],
    rotate: int = 0,
    align: str = "center",
    gs1_strict: bool = False,
    gs1: None = None,
    print_options: None = None,
    ecc: Optional[str] = None,
    symbol_size: Optional[int] = None,
    eci: Union[None, str, int] = None,
) -> "_q.Block":
    if gs1 is not None:
        raise NotImplementedError("GS1 element strings come with a later version of the library")
    if print_options is not None:
        raise NotImplementedError("print options come with a later version of the library")
    eci_value = 0
    if eci is not None:
        if isinstance(eci, str):
            eci_value = _units.choice("eci", eci, _ECIS)
        else:
            eci_value = _units.whole("eci", eci, 1, 999999)
    # UTF-8 text as its bytes, under its ECI; else the single-byte text.
    if eci_value == 26 and isinstance(data, str):
        raw = data.encode("utf-8")
        if b"\0" in raw:
            raise ValueError("data: a NUL character cannot be encoded")
    else:
        raw = _units.latin1("data", data)
    block = _q.Block()
    block.eci = eci_value
    if ecc is not None:
        block.ecc = _units.choice("ecc", ecc, _ECC_LEVELS)
    if symbol_size is not None:
        block.symbol_size = _units.whole("symbol_size", symbol_size, 1, 1000)
    block.add_check = _check_flag(check)
    allowed = _mask(symbology)
    block.mask = _choose(raw, allowed, block.add_check)
    block.text = raw
    if not isinstance(gs1_strict, bool):
        raise TypeError(f"gs1_strict must be True or False, not {type(gs1_strict).__name__}")
    if block.mask == _EAN128 and raw[:1] in (b"(", b"["):
        # The requisites, which another symbol of the label may meet.
        result, sentence = _q.gs1_check([raw], gs1_strict)
        if result < 0:
            raise MemoryError("out of memory while checking the element string")
        if result == 0:
            raise _refusal(raw, _decode(sentence))
        if result == 2:
            warnings.warn(Gs1Warning(_decode(sentence)), stacklevel=3)
    if narrow is not None:
        block.narrow = _units.whole("narrow", narrow, 1, 100)
    if wide is not None:
        block.wide = _units.whole("wide", wide, 1, 100)
    if text is not None:
        block.text_pos = _units.choice("text", text, _TEXT_POSITIONS)
    if addon_text is not None:
        block.addon_text_pos = _units.choice("addon_text", addon_text, _TEXT_POSITIONS)
    if rotate:
        if isinstance(rotate, bool) or not isinstance(rotate, int) or rotate not in _ROTATIONS:
            raise ValueError(f"rotate takes 0, 90, 180 or 270, not {rotate!r}")
        block.orientation = _ROTATIONS[rotate]
    if align != "center":
        block.align = _units.choice("align", align, _ALIGNMENTS)
    return block


def _picture(
    block: "_q.Block",
    format: str,
    *,
    xdim: Length,
    dpi: Optional[int],
    height: Optional[Length],
    size: Union[None, str, Tuple[Length, Length]],
    quiet_zone: Union[None, int, Tuple[int, int]],
    font: Optional[str],
    font_height: Optional[Length],
    color: Colour,
    background: Optional[Colour],
    mono: bool,
    bar_reduction: Optional[Length],
    quiet_marks: bool,
    spread_text: bool,
) -> "_q.Picture":
    picture = _q.Picture()

    def put(name: str, value: str) -> None:
        reason = picture.set(name, value)
        if reason:
            raise ValueError(reason)

    if not isinstance(format, str):
        raise TypeError(f"format must be a str, not {type(format).__name__}")
    # The format and the resolution first: a length in px is pixels at it.
    put("format", format)
    if dpi is not None:
        if isinstance(dpi, bool) or not isinstance(dpi, int):
            raise TypeError(f"dpi must be a whole number, not {type(dpi).__name__}")
        put("dpi", str(dpi))
    if size is not None:
        if height is not None:
            raise ValueError("size gives the height already; leave out height")
        if xdim != "0.33mm":
            raise ValueError("give xdim or size, not both")
        put("size", _units.size(size))
    else:
        if xdim != "0.33mm":
            put("xdim", _units.length("xdim", xdim))
        if format.lower() in _GRID_FORMATS and (xdim != "0.33mm" or dpi is not None):
            warning = picture.warning()
            if warning:
                warnings.warn(RoundingWarning(warning), stacklevel=3)
        # Without a height the library's standard one for the symbology.
        if height is not None:
            put("height", _units.length("height", height))
    if quiet_zone is not None:
        if isinstance(quiet_zone, tuple) and len(quiet_zone) == 2:
            sides = (("quiet-left", quiet_zone[0]), ("quiet-right", quiet_zone[1]))
        else:
            sides = (("quiet_zone", quiet_zone),)
        for name, modules in sides:
            if isinstance(modules, bool) or not isinstance(modules, int):
                raise TypeError(f"quiet_zone must be a whole number, not {type(modules).__name__}")
            put(name, str(modules))
    if font is not None:
        picture.face = _units.latin1("font", font)
    if font_height is not None:
        put("font_height", _units.length("font_height", font_height))
    # Either colour given as inks gives EPS and PDF inks for both.
    if color != "black":
        put("color", _units.colour("color", color, False))
    if background != "white":
        put("background", _units.colour("background", background, True))
    if bar_reduction is not None:
        put("bar_reduction", _units.length("bar_reduction", bar_reduction))
    put("mono", _units.switch("mono", mono))
    put("quiet_marks", _units.switch("quiet_marks", quiet_marks))
    put("spread_text", _units.switch("spread_text", spread_text))
    return picture


def _not_drawn(block: "_q.Block") -> Optional[EncodeError]:
    """The library's reason why the block's symbol cannot be drawn at any
    size: its sentence (BarWhyRefused; a GS1 element string's rule), or
    the symbology refusing the element widths; None when only the size is
    to blame."""
    reason = _decode(_q.block_why_refused(block))
    if reason:
        return _refusal(block.text, reason)
    if _q.symbol_width(block) <= 0:
        reason = "the symbology refuses the text"
        name = _q.english_name(block.mask) or "the symbology"
        return EncodeError(f"cannot draw {_shown(block.text)!r} as {name}: {reason}", reason)
    return None


def _failure(
    code: int, block: "_q.Block", path: Optional[str] = None, font: Union[None, str, bytes] = None
) -> Exception:
    shown = _decode(block.text)
    if code == _q.ERR_DRAW:
        refused = _not_drawn(block)
        if refused is not None:
            return refused
        reason = (
            "the picture leaves no room for it: the height has no room for the text, or the "
            "size gives less than one pixel a module; give a larger height or size, or text='none'"
        )
        return EncodeError(f"cannot draw {shown!r}: {reason}", reason)
    if code == _q.ERR_FILE:
        # Only when the system gave no reason: picture_file raises the
        # OSError open() would for the reason it gave.
        error = OSError(f"cannot write {path}")
        error.filename = path
        return error
    if code == _q.ERR_OPTIONS:
        return ValueError(
            "the picture is beyond the library's limits: a PNG of 1 to 32767 pixels each way "
            "and at most 2**28 pixels, a resolution of 1 to 100000, quiet zones of at most "
            "10000 modules, a text at most 32767 pixels high, a bar_reduction that leaves "
            "every bar some width"
        )
    if code == _q.ERR_FONT:
        face = _decode(bytes(font)) if isinstance(font, (bytes, bytearray)) else font or ""
        named = (
            f"the face {face!r}"
            if face
            else "the default face (OCR B for EAN, UPC and ISBN, Courier New for the others)"
        )
        return FontError(
            f"cannot draw {shown!r}: {named} is not installed, or is a bitmap face, which "
            "SVG, EPS and PDF cannot draw (PNG and BMP can); give another font, or text='none'",
            face,
        )
    return MemoryError(f"out of memory or of font resources while drawing {shown!r}")


def render(
    data: Union[str, bytes],
    symbology: Symbology = None,
    format: str = "png",
    *,
    xdim: Length = "0.33mm",
    dpi: Optional[int] = None,
    height: Optional[Length] = None,
    size: Union[None, str, Tuple[Length, Length]] = None,
    quiet_zone: Union[None, int, Tuple[int, int]] = None,
    rotate: int = 0,
    align: str = "center",
    text: Optional[str] = None,
    addon_text: Optional[str] = None,
    font: Optional[str] = None,
    font_height: Optional[Length] = None,
    color: Colour = "black",
    background: Optional[Colour] = "white",
    mono: bool = False,
    bar_reduction: Optional[Length] = None,
    quiet_marks: bool = False,
    spread_text: bool = False,
    check: Optional[bool] = None,
    narrow: Optional[int] = None,
    wide: Optional[int] = None,
    gs1_strict: bool = False,
    gs1: None = None,
    print_options: None = None,
    ecc: Optional[str] = None,
    symbol_size: Optional[int] = None,
    eci: Union[None, str, int] = None,
) -> bytes:
    """The barcode of `data` as a picture file's bytes.

    data        the text to encode: str (characters U+0000 to U+00FF) or bytes
    symbology   None: the library's choice for the text (EAN/UPC and
                add-ons, ISBN, ITF, Codabar, PZN, Code 39, else Code 128; a
                retail number with a wrong check digit is refused); a name ("ean13",
                "code128", "EAN-13", see symbologies()), several ("ean13,upca"
                or a list) or type bits
    format      "png", "svg", "eps", "pdf", "bmp" or "wmf"
    xdim        the module width (default 0.33mm), rounded to whole pixels
                in PNG, BMP and WMF (RoundingWarning when that moves it
                over 5 %); SVG,
                EPS and PDF have it exactly unless dpi is given
    dpi         pixels per inch, 10 to 10000 (default 300); given, it puts
                SVG, EPS and PDF on its grid of whole units too
    height      across the symbol, text included; default the symbology's
                standard at the module (EAN-13 bars 22.85mm at 0.33mm, EAN-8
                18.23mm, ITF-14 and GS1-128 31.75mm, postal 5mm in all, others
                15% of the length, at least 6.35mm) and the text's room
    size        the whole picture instead of xdim and height: "50x20mm",
                "600x200px" or (width, height); the module is the largest
                whole number of pixels that fits
    quiet_zone  modules of blank each side, 0 to 1000, or (left, right); default the
                symbology's standard quiet zones
    rotate      0, 90, 180 or 270 degrees counter-clockwise
    align       "left", "center" or "right" within size
    text        the human-readable text: "none", "below", "above"; None is
                the symbology's own place
    addon_text  the same for an EAN/UPC add-on (default above)
    font        the text's face, for example "Liberation Sans"; default
                "OCR B" for EAN, UPC and ISBN, a monospaced one for the others
    font_height the text's height; default GS1's for EAN, UPC and ISBN
                digits (2.75mm at 0.33mm), for the others as high (at most
                a quarter of the bars or of the height given); with size a
                tenth of the height
    color       bars and text: "#RGB", "#RRGGBB", "#RRGGBBAA", a CSS colour
                name ("navy", "rebeccapurple"), (r, g, b[, a]) or
                "cmyk(C,M,Y,K)", inks in per cent (0 to 100, decimals
                allowed): EPS and PDF print inks for both colours (the
                other's from its RGB), PNG and SVG their likeness
    background  the ground, likewise, or None / "none" / "transparent" for
                transparent. Lengths and colours are the quillmark program's
                words, which the library reads (BarPictureSet); a word it
                refuses is a ValueError with its sentence
    mono        PNG of one bit per pixel
    bar_reduction  every bar narrower by this length, half at each edge,
                for ink spread (a PNG's in whole pixels, an odd one off the
                bar's trailing edge); it must leave every bar some width
    quiet_marks EAN-13, UPC-A, ISBN: ">" in the quiet zone after the symbol;
                EAN-8: "<" before and ">" after it
    spread_text the text of Code 39, Code 128 and the others spread under
                the symbol's characters, not one centred line
    check       None: the check characters the symbology's standard requires
                (Telepen, RM4SCC, POSTNET, Code 93 and Code 128
                have them; EAN/UPC, ISBN, PZN, Leitcode and Identcode texts
                carry theirs, verified); True appends them to every
                symbology that has them, False leaves them out
    narrow, wide  element widths in modules (default 1 and 3)
    gs1_strict  a GS1 element string lacking a requisite of its identifiers
                raises EncodeError (default: drawn, with Gs1Warning)
    gs1, print_options  reserved for a later version; must be None
    ecc         the two-dimensional symbols ("qr", "gs1-qr", "datamatrix",
                "gs1-datamatrix", named alone): QR Code's error correction,
                "L", "M", "Q" or "H" (default "M")
    symbol_size QR Code's version 1 to 40, or the Data Matrix size's number
                (default the smallest that holds the text; too small is refused)
    eci         "utf8": a str is encoded as UTF-8 under ECI 26; "sjis" bytes
                of Shift JIS under ECI 20; or an ECI number (default none:
                the single-byte text as Latin-1)

    Raises EncodeError (a ValueError) with the library's reason when the
    text cannot be encoded or drawn, TypeError or ValueError for a wrong
    argument, FontError (a LookupError) naming the face when it is not
    installed (or, in SVG, EPS and PDF, is a bitmap face), MemoryError when
    memory runs out.
    """
    block = _block(
        data, symbology, narrow=narrow, wide=wide, check=check, text=text,
        addon_text=addon_text, rotate=rotate, align=align, gs1_strict=gs1_strict, gs1=gs1,
        print_options=print_options, ecc=ecc, symbol_size=symbol_size, eci=eci,
    )
    picture = _picture(
        block, format, xdim=xdim, dpi=dpi, height=height, size=size, quiet_zone=quiet_zone,
        font=font, font_height=font_height, color=color, background=background, mono=mono,
        bar_reduction=bar_reduction, quiet_marks=quiet_marks, spread_text=spread_text,
    )
    code, result = _q.picture_memory(block, picture)
    if code != _q.OK:
        raise _failure(code, block, font=font)
    return result


def save(
    path: Union[str, "os.PathLike[str]"],
    data: Union[str, bytes],
    symbology: Symbology = None,
    *,
    format: Optional[str] = None,
    **options: Any,
) -> None:
    """Writes the barcode of `data` to the file `path` (str or a path-like
    object): PNG, SVG, EPS, PDF, BMP or WMF by its suffix unless `format` is given. The
    file is written whole or not at all: an existing file is replaced only
    once the new one is complete. The options are render's.

    Raises what render raises, and when the file cannot be written the
    OSError open() would raise (FileNotFoundError, IsADirectoryError, ...),
    with errno, strerror and filename.
    """
    name = os.fspath(path)
    if isinstance(name, bytes):
        name = os.fsdecode(name)
    if not isinstance(name, str):
        raise TypeError(f"path must be str or os.PathLike, not {type(path).__name__}")
    if format is None:
        suffix = os.path.splitext(name)[1].lower().lstrip(".")
        if suffix not in _FORMAT_CODES:
            raise ValueError(
                f"cannot tell the format of {name!r}: name it .png, .svg, .eps, .pdf, .bmp or .wmf, "
                "or give format="
            )
        format = suffix
    unknown = set(options) - _RENDER_OPTIONS
    if unknown:
        raise TypeError(f"save() got an unexpected keyword argument {sorted(unknown)[0]!r}")
    block = _block(
        data, symbology,
        **{k: options.get(k, d) for k, d in _BLOCK_DEFAULTS.items()},
    )
    picture = _picture(block, format, **{k: options.get(k, d) for k, d in _PICTURE_DEFAULTS.items()})
    encoded = os.fsencode(name)
    if b"\0" in encoded:
        raise ValueError("path: a NUL character cannot be in a file name")
    code = _q.picture_file(encoded, block, picture)
    if code != _q.OK:
        raise _failure(code, block, name, options.get("font"))


_BLOCK_DEFAULTS = dict(
    narrow=None, wide=None, check=None, text=None, addon_text=None, rotate=0, align="center",
    gs1_strict=False, gs1=None, print_options=None, ecc=None, symbol_size=None, eci=None,
)
_PICTURE_DEFAULTS = dict(
    xdim="0.33mm", dpi=None, height=None, size=None, quiet_zone=None, font=None,
    font_height=None, color="black", background="white", mono=False, bar_reduction=None,
    quiet_marks=False, spread_text=False,
)
_RENDER_OPTIONS = frozenset(_BLOCK_DEFAULTS) | frozenset(_PICTURE_DEFAULTS)


def encode(
    data: Union[str, bytes],
    symbology: Symbology = None,
    *,
    height: int = 100,
    text_height: int = 10,
    text: Optional[str] = None,
    addon_text: Optional[str] = None,
    check: Optional[bool] = None,
    narrow: Optional[int] = None,
    wide: Optional[int] = None,
    gs1_strict: bool = False,
    gs1: None = None,
    print_options: None = None,
    ecc: Optional[str] = None,
    symbol_size: Optional[int] = None,
    eci: Union[None, str, int] = None,
) -> Symbol:
    """The symbol of `data` as data: its bars in modules along and units
    across (`height` units, texts `text_height` units high), its texts, the
    blanks at its ends, its standard quiet zones and the symbology chosen.
    The symbology and the other arguments are render's; Symbol.render,
    Symbol.save and Symbol.to_image draw it with them. A two-dimensional
    symbol's modules are its `matrix`, a string of '1' and '0' a row.

    Raises EncodeError when the text cannot be encoded or the height leaves
    no room for the text.
    """
    height = _units.whole("height", height, 1, 2**28)
    text_height = _units.whole("text_height", text_height, 0, 2**28)
    block = _block(
        data, symbology, narrow=narrow, wide=wide, check=check, text=text,
        addon_text=addon_text, gs1_strict=gs1_strict, gs1=gs1, print_options=print_options,
        ecc=ecc, symbol_size=symbol_size, eci=eci,
    )
    record = _q.symbol(block, height, text_height)
    if record is None:
        refused = _not_drawn(block)
        if refused is not None:
            raise refused
        reason = "the height leaves no room for the text; give a larger height or text='none'"
        raise EncodeError(f"cannot lay out {_decode(block.text)!r}: {reason}", reason)
    kind = record["type"]
    options = {
        "check": check, "text": text, "addon_text": addon_text, "narrow": narrow, "wide": wide,
        "ecc": ecc, "symbol_size": symbol_size, "eci": eci,
    }
    return Symbol(
        data=block.text.decode("utf-8") if block.eci == 26 else _decode(block.text),
        symbology=_q.code_alias(kind) or "",
        name=_q.english_name(kind) or "",
        type=kind,
        width=record["width"],
        height=record["height"],
        text_height=record["text_height"],
        leading_blank=record["leading_blank"],
        trailing_blank=record["trailing_blank"],
        quiet_left=record["quiet_left"],
        quiet_right=record["quiet_right"],
        bars=tuple(Bar(*bar) for bar in record["bars"]),
        texts=tuple(Text(*t[:5], _decode(t[5])) for t in record["texts"]),
        options={k: v for k, v in options.items() if v is not None},
        matrix=tuple(record["matrix"]),
    )


def detect(
    data: Union[str, bytes], symbology: Symbology = None, *, check: Optional[bool] = None
) -> SymbologyInfo:
    """The symbology render would choose for `data` among those allowed
    (the library's choice when None), `check` as render's. Raises
    EncodeError with the library's sentence when none accepts it."""
    raw = _units.latin1("data", data)
    return _info(_choose(raw, _mask(symbology), _check_flag(check)))


def gs1_check(*strings: Union[str, bytes], strict: bool = False) -> None:
    """Checks GS1 element strings as the symbols of one label, one item's
    carriers: each string's own rules, the identifiers GS1 forbids together
    over them all, and the requisites over them all. Returns None when the
    label holds together; a missing requisite warns with Gs1Warning, or
    with strict=True raises EncodeError, as every broken rule does, with
    the library's sentence.

        >>> quillmark.gs1_check("(00)095011010000000018", "(02)09501101530003(37)12")
    """
    if not isinstance(strict, bool):
        raise TypeError(f"strict must be True or False, not {type(strict).__name__}")
    raws = [_units.latin1("element string", s) for s in strings]
    result, sentence = _q.gs1_check(raws, strict)
    if result < 0:
        raise MemoryError("out of memory while checking the label")
    reason = _decode(sentence)
    if result == 0:
        raise EncodeError(f"the label does not hold together: {reason}", reason)
    if result == 2:
        warnings.warn(Gs1Warning(reason), stacklevel=2)


def to_digital_link(elements: Union[str, bytes], domain: Optional[str] = None) -> str:
    """The GS1 Digital Link URI of a GS1 element string, under domain (a
    scheme, a host and any path; default https://id.gs1.org):

        >>> quillmark.to_digital_link("(01)09506000134352(17)261231(10)ABC123")
        'https://id.gs1.org/01/09506000134352/10/ABC123?17=261231'

    Raises EncodeError with the library's sentence when it cannot be one."""
    raw = _units.latin1("elements", elements)
    where = _units.latin1("domain", domain if domain is not None else "")
    return _linked(raw, *_q.gs1_to_digital_link(raw, where))


def from_digital_link(uri: Union[str, bytes]) -> str:
    """The GS1 element string of a GS1 Digital Link URI, checked by the same
    rules: "(01)09506000134352(10)ABC123(17)261231". Raises EncodeError with
    the library's sentence when the link is refused."""
    raw = _units.latin1("uri", uri)
    return _linked(raw, *_q.gs1_from_digital_link(raw))


def _linked(raw: bytes, length: int, out: bytes) -> str:
    if length < 0:
        raise MemoryError(f"out of memory while converting: {_decode(out)}")
    if length == 0:
        reason = _decode(out)
        raise EncodeError(f"cannot convert {_shown(raw)!r}: {reason}", reason)
    return _decode(out)


def _info(kind: int) -> SymbologyInfo:
    example = _q.code_example(kind) or ""
    return SymbologyInfo(_q.code_alias(kind) or "", _q.english_name(kind) or "", kind, example)


def symbologies() -> List[SymbologyInfo]:
    """Every symbology: (alias, English name, type bits, example), in the
    library's order (the program's --list)."""
    kinds = []
    while _q.code_listed(len(kinds)) != 0:
        kinds.append(_q.code_listed(len(kinds)))
    return [_info(kind) for kind in kinds]


def _convert(to_ean: bool, value: Union[str, bytes]) -> str:
    raw = _units.latin1("isbn" if to_ean else "ean", value)
    length, out = (_q.ean_from_isbn if to_ean else _q.isbn_from_ean)(raw)
    if length < 0:
        raise MemoryError("out of memory while converting")
    if length == 0:
        target = "an EAN-13" if to_ean else "an ISBN"
        reason = _decode(out)
        raise EncodeError(f"cannot convert {_shown(raw)!r} to {target}: {reason}", reason)
    return _decode(out)


def isbn_to_ean(isbn: Union[str, bytes]) -> str:
    """The EAN-13 of an ISBN: ten characters with the right check
    character, hyphens anywhere ("3-86680-192-0" -> "9783866801929"), nine
    digits without it, or a 13-digit ISBN of 978 or 979.
    Raises EncodeError with the library's reason ("the check character '1'
    is wrong, the right one is '0'")."""
    return _convert(True, isbn)


def ean_to_isbn(ean: Union[str, bytes]) -> str:
    """The ISBN-10 of an EAN-13 beginning with 978, ten characters without
    hyphens ("9783866801929" -> "3866801920"): where the ISBN's groups fall
    needs the International ISBN Agency's table of ranges, which the
    library does not carry.
    Raises EncodeError with the library's reason ("a 979 ISBN has no
    ten-character form")."""
    return _convert(False, ean)
