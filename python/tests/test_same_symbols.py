"""The program and the package draw the same picture, byte for byte, for
the same words: every symbology's example as the program's --list gives
it, with the defaults of both and with each option spelt each one's way.
QUILLMARK_PROGRAM names the program (the python stage builds it); without
it the tests are skipped, unless QUILLMARK_REQUIRE_PROGRAM is set."""

from __future__ import annotations

import os
import subprocess
from pathlib import Path
from typing import Dict, List, Optional, Tuple

import pytest

import quillmark
from quillmark import EncodeError

PROGRAM = os.environ.get("QUILLMARK_PROGRAM")
if not PROGRAM and os.environ.get("QUILLMARK_REQUIRE_PROGRAM"):
    raise RuntimeError("QUILLMARK_REQUIRE_PROGRAM is set but QUILLMARK_PROGRAM is not")
pytestmark = pytest.mark.skipif(not PROGRAM, reason="QUILLMARK_PROGRAM names no program")


def _listed() -> List[Tuple[str, str]]:
    """(alias, example) of every row of the program's --list, read by the
    header's columns (names and examples may hold blanks)."""
    if not PROGRAM:
        return []
    lines = subprocess.run([PROGRAM, "--list"], capture_output=True, check=True, timeout=60).stdout
    header, *rows = lines.decode("latin-1").splitlines()
    example_at = header.index("EXAMPLE")
    return [(row.split()[0], row[example_at:]) for row in rows]


LISTED = _listed()


def _program(directory: Path, words: List[str], text: str, format: str) -> Optional[bytes]:
    """The program's picture for the words, or None when it refuses the
    text (exit status 1); anything else fails the test."""
    out = directory / f"program.{format}"
    out.unlink(missing_ok=True)
    run = subprocess.run([PROGRAM, *words, "-o", str(out), "--", text], capture_output=True, timeout=60)
    assert run.returncode in (0, 1), run
    if run.returncode == 1:
        assert not out.exists()
        return None
    assert run.stderr in (b"",) or b"without its check characters" in run.stderr, run.stderr
    return out.read_bytes()


def _package(text: str, symbology: Optional[str], format: str, options: Dict) -> Optional[bytes]:
    try:
        return quillmark.render(text, symbology, format, **options)
    except EncodeError:
        return None


def _same(directory: Path, words: List[str], options: Dict, alias: Optional[str], text: str, format: str) -> None:
    named = ["-t", alias] if alias else []
    drawn = _program(directory, named + words, text, format)
    rendered = _package(text, alias, format, options)
    assert (drawn is None) == (rendered is None), f"refused by {'the program' if drawn is None else 'the package'}"
    assert drawn == rendered, f"{format} of {len(drawn or b'')} and {len(rendered or b'')} bytes differ"


def test_the_program_lists_the_packages_symbologies() -> None:
    assert LISTED == [(s.alias, s.example) for s in quillmark.symbologies()]
    assert len(LISTED) == 34


# The defaults, and the check characters each way.
CHECKS = [([], {}), (["--check"], {"check": True}), (["--no-check"], {"check": False})]


@pytest.mark.parametrize("format", ["svg", "png"])
@pytest.mark.parametrize("alias,example", LISTED, ids=[alias for alias, _ in LISTED])
def test_every_symbology_is_the_same_from_both(tmp_path, alias, example, format) -> None:
    for words, options in CHECKS:
        _same(tmp_path, words, options, alias, example, format)
    # The defaults draw: a refusal on both sides proves nothing.
    assert _program(tmp_path, ["-t", alias], example, format) is not None
    # The symbology each one picks for the text itself.
    _same(tmp_path, [], {}, None, example, format)


# Each option in the program's words and the package's, on symbols whose
# text, quiet zones and check characters it touches.
OPTIONS = [
    (["--xdim", "0.25mm"], {"xdim": "0.25mm"}),
    (["--xdim", "3px"], {"xdim": "3px"}),
    (["--height", "15mm"], {"height": "15mm"}),
    (["--dpi", "600"], {"dpi": 600}),
    (["--size", "50x20mm"], {"size": "50x20mm"}),
    (["--quiet-zone", "5"], {"quiet_zone": 5}),
    (["--rotate", "90"], {"rotate": 90}),
    (["--text", "above"], {"text": "above"}),
    (["--text", "none"], {"text": "none"}),
    (["--addon-text", "below"], {"addon_text": "below"}),
    (["--font-height", "3mm"], {"font_height": "3mm"}),
    (["--font", "Liberation Sans"], {"font": "Liberation Sans"}),
    (["--color", "#003366", "--background", "#ffffcc"], {"color": "#003366", "background": "#ffffcc"}),
    (["--narrow", "2", "--wide", "5"], {"narrow": 2, "wide": 5}),
    (["--quiet-marks"], {"quiet_marks": True}),
    (["--spread-text"], {"spread_text": True}),
]
TEXTS = [("ean13+2", "4006381333931+12"), ("itf", "12345670"), ("code39", "CODE-39"), ("telepen", "Telepen")]


@pytest.mark.parametrize("format", ["svg", "png"])
@pytest.mark.parametrize("words,options", OPTIONS, ids=[" ".join(w) for w, _ in OPTIONS])
def test_each_option_is_the_same_from_both(tmp_path, words, options, format) -> None:
    for alias, text in TEXTS:
        _same(tmp_path, words, options, alias, text, format)
