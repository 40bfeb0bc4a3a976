"""The shared table of option words (tests/picture_words.tsv, which the
library's, the program's and the JavaScript package's tests read too)
through render's keyword arguments: each case taken, its fields in the
library's options as the table says and a picture drawn, or refused with
the library's sentence naming the argument."""

from __future__ import annotations

import warnings
from pathlib import Path
from typing import Dict, List, Tuple

import pytest

import quillmark
from quillmark import _picture, _PICTURE_DEFAULTS, _block

CASES = Path(__file__).resolve().parents[2] / "tests" / "picture_words.tsv"

# The table's options as render's keyword arguments; the ones render has no
# argument for (quiet-left, quiet-right) are left out.
NAMES = {
    "xdim": "xdim", "height": "height", "size": "size", "font-height": "font_height",
    "bwr": "bar_reduction", "dpi": "dpi", "quiet-zone": "quiet_zone", "color": "color",
    "background": "background", "format": "format", "mono": "mono", "quiet-marks": "quiet_marks",
    "spread-text": "spread_text",
}
SWITCHES = {"": True, "on": True, "off": False}
# The C names of the options' fields and the binding's.
FIELDS = {
    "dwFormat": "format", "nResolution": "resolution", "nModuleWidth": "module_width",
    "nHeight": "height", "cxSize": "cx", "cySize": "cy", "nQuietLeft": "quiet_left",
    "nQuietRight": "quiet_right", "nTextHeight": "text_height", "dwForeground": "foreground",
    "dwBackground": "background", "bMonochrome": "monochrome", "dwFlags": "flags",
    "nBarReduction": "bar_reduction", "dwForegroundCmyk": "foreground_cmyk",
    "dwBackgroundCmyk": "background_cmyk",
}


def _argument(name: str, value: str) -> object:
    """The word as Python passes it: switches as booleans, the resolution
    and quiet zones as whole numbers, the rest as the string it is."""
    if name in ("mono", "quiet-marks", "spread-text"):
        return SWITCHES.get(value.lower(), value)
    if name in ("dpi", "quiet-zone"):
        return int(value) if value.lstrip("-").isdigit() else value
    return value


def _cases() -> List[Tuple[int, Dict[str, object], str, object, str]]:
    cases = []
    for number, line in enumerate(CASES.read_text().splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        setup, name, value, expected = line.split("\t")
        if name not in NAMES:
            continue
        argument = _argument(name, value)
        # A word Python cannot pass as its type (dpi "300.0", a switch "yes")
        # is a TypeError of Python's own, not the library's refusal.
        if name in ("dpi", "quiet-zone", "mono", "quiet-marks", "spread-text") and isinstance(argument, str):
            continue
        options: Dict[str, object] = {}
        # render sets the format and the resolution before the rest, in
        # that order, whatever the order of its arguments.
        if any(not word.startswith(("format=", "dpi=")) for word in setup.split(" ") if setup != "-"):
            continue
        if setup != "-":
            for word in setup.split(" "):
                key, _, given = word.partition("=")
                options[NAMES[key]] = _argument(key, given)
        cases.append((number, options, NAMES[name], argument, expected))
    return cases


CASE_LIST = _cases()


def test_the_table_is_read() -> None:
    assert len(CASE_LIST) > 50


@pytest.mark.parametrize("number,options,name,argument,expected", CASE_LIST, ids=[str(c[0]) for c in CASE_LIST])
def test_the_shared_words(number, options, name, argument, expected) -> None:
    given = {**options, name: argument}
    format = str(given.pop("format", "png"))
    if expected.startswith("refused "):
        sentence = expected[len("refused "):].replace("{name}", name)
        with pytest.raises(ValueError) as caught:
            quillmark.render("4006381333931", format=format, text="none", **given)
        assert str(caught.value) == sentence
        return
    block = _block("4006381333931", None, **{"narrow": None, "wide": None, "check": False, "text": "none",
                                            "addon_text": None, "gs1": None, "print_options": None})
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillmark.RoundingWarning)
        picture = _picture(block, format, **{**_PICTURE_DEFAULTS, **given})
    for pair in expected.split(" ")[1:]:
        field, _, want = pair.partition("=")
        assert int(getattr(picture, FIELDS[field])) == int(want, 0), field
    # Drawn, a RoundingWarning of the module's pixels allowed.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillmark.RoundingWarning)
        assert quillmark.render("4006381333931", format=format, text="none", **given)
