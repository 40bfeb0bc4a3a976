"""The symbol as data: what the library's BarToSymbol records."""

from __future__ import annotations

import io
from dataclasses import dataclass, field
from typing import TYPE_CHECKING, Any, Dict, Tuple

if TYPE_CHECKING:  # pragma: no cover
    from PIL import Image


@dataclass(frozen=True)
class Bar:
    """One bar: modules along from the symbol's start (left < right) and
    units across from its top edge (top < bottom)."""

    left: int
    top: int
    right: int
    bottom: int


@dataclass(frozen=True)
class Text:
    """One human-readable text, one line centred on its point: along in
    modules, across in units; align is "top" or "bottom" (the edge of the
    text at the point), side "above" or "below" the bars, part "main" or
    "addon"."""

    along: int
    across: int
    align: str
    side: str
    part: str
    text: str


@dataclass(frozen=True)
class Symbol:
    """A symbol laid out at orientation 0: one unit per module along it,
    `height` units across it and texts `text_height` units high. `bars` and
    `texts` are what the library draws; `quiet_left` and `quiet_right` are
    the quiet zones its standard asks for beside the bars, in modules, of
    which `leading_blank` and `trailing_blank` are already inside `width`.

    In Jupyter a Symbol shows as its picture; `render`, `save` and
    `to_image` draw it with the library's writers at any size."""

    data: str
    symbology: str
    name: str
    type: int
    width: int
    height: int
    text_height: int
    leading_blank: int
    trailing_blank: int
    quiet_left: int
    quiet_right: int
    bars: Tuple[Bar, ...] = field(repr=False)
    texts: Tuple[Text, ...] = field(repr=False)
    options: Dict[str, Any] = field(default_factory=dict, repr=False, compare=False)
    # A two-dimensional symbol's modules: its rows from the top, each a
    # string of '1' (dark) and '0' (light), quiet zone not included; empty
    # for a linear symbol.
    matrix: Tuple[str, ...] = field(default=(), repr=False)

    @property
    def modules(self) -> str:
        """'1' for each module along the symbol that a bar covers, '0'
        for the others: the symbol's pattern, its blanks included."""
        dark = bytearray(b"0" * self.width)
        for bar in self.bars:
            dark[max(bar.left, 0) : max(bar.right, 0)] = b"1" * (max(bar.right, 0) - max(bar.left, 0))
        return dark[: self.width].decode("ascii")

    def render(self, format: str = "png", **options: Any) -> bytes:
        """The symbol drawn by quillmark.render, with the symbology and the
        options it was encoded with (options given here win)."""
        from . import render

        return render(self.data, self.type, format, **{**self.options, **options})

    def save(self, path: Any, **options: Any) -> None:
        """The symbol written by quillmark.save, as render."""
        from . import save

        save(path, self.data, self.type, **{**self.options, **options})

    def to_image(self, **options: Any) -> "Image.Image":
        """The symbol as a Pillow image (PNG drawn by the library)."""
        try:
            from PIL import Image
        except ImportError:
            raise ImportError(
                "Symbol.to_image needs Pillow: pip install Pillow (or apt install python3-pil)"
            ) from None
        image = Image.open(io.BytesIO(self.render("png", **options)))
        image.load()
        return image

    def _repr_svg_(self) -> str:
        return self.render("svg").decode("utf-8")

    def _repr_png_(self) -> bytes:
        return self.render("png")
