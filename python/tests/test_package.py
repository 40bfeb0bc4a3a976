"""The package as installed: its stubs, its documentation, its names."""

from __future__ import annotations

import inspect
import pydoc
import sys
from pathlib import Path

import pytest

import quillmark

HERE = Path(__file__).resolve().parent


def test_installed_with_its_stubs_and_marker() -> None:
    package = Path(quillmark.__file__).parent
    # Imported from where pip installed it, not from the source tree.
    assert HERE.parent / "quillmark" != package
    assert str(package).startswith(sys.prefix), (package, sys.prefix)
    assert (package / "py.typed").is_file()
    assert (package / "_quillmark.pyi").is_file()
    assert list(package.glob("_quillmark*.so"))


def test_help_shows_the_documentation() -> None:
    text = pydoc.render_doc(quillmark, renderer=pydoc.plaintext)
    for words in ("render(data", "EncodeError", "0.013in", "Reserved for later versions", "isbn_to_ean"):
        assert words in text
    for function in (quillmark.render, quillmark.save, quillmark.encode, quillmark.detect):
        assert inspect.getdoc(function) and inspect.signature(function).return_annotation != inspect.Signature.empty


def test_symbologies_are_the_library_names() -> None:
    listed = quillmark.symbologies()
    assert len(listed) == 34 == len({s.alias for s in listed}) == len({s.type for s in listed})
    for info in listed:
        # Each example is its own symbology's, and each name leads back.
        assert quillmark.detect(info.example, info.alias) == info
        for name in (info.alias, info.alias.upper(), info.name, info.type):
            assert quillmark.detect(info.example, name).alias == info.alias
    assert listed[0] == ("ean13", "EAN 13", 0x1, "4006381333931")


@pytest.mark.parametrize(
    "text,alias",
    [
        # EAN/UPC and their add-ons first: the library alone would make a
        # text with an add-on Code 39.
        ("4006381333931", "ean13"),
        ("4006381333931+12", "ean13+2"),
        ("036000291452 54495", "upca+5"),
        # A valid EAN-8 is EAN-8 before it is interleaved 2 of 5.
        ("12345670", "ean8"),
        ("3-86680-192-0", "isbn"),
        ("123456", "itf"),
        ("A40156B", "codabar"),
        ("CODE-39", "code39"),
        ("Hello, world", "code128"),
        # The add-ons alone only when asked for.
        ("12", "itf"),
        ("54495", "code39"),
    ],
)
def test_detect_picks_as_the_program_does(text, alias) -> None:
    assert quillmark.detect(text).alias == alias
    assert quillmark.encode(text).symbology == alias


def test_allowed_lists() -> None:
    assert quillmark.detect("12", "ean2").alias == "ean2"
    assert quillmark.detect("12345670", "itf,code128").alias == "itf"
    assert quillmark.detect("12345670", ["Code 128", "itf"]).alias == "itf"
    assert quillmark.detect("1234567", ["ean8", 0x1000]).alias == "code128"
    assert quillmark.detect("400638133393", "ean13", check=True).alias == "ean13"


def test_isbn_conversions() -> None:
    assert quillmark.isbn_to_ean("3-86680-192-0") == "9783866801929"
    assert quillmark.isbn_to_ean(b"3866801920") == "9783866801929"
    assert quillmark.ean_to_isbn("9783866801929").replace("-", "") == "3866801920"
