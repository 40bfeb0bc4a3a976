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
    # The names are the library's English ones; the aliases stay short.
    assert listed[0] == ("ean13", "EAN-13", 0x1, "4006381333931")
    names = {s.alias: s.name for s in listed}
    assert names["itf"] == "Interleaved 2 of 5"
    assert names["ean13+5"] == "EAN-13 with a 5-digit add-on"
    assert names["code39-ext"] == "Code 39 extended"


# Without a symbology, the library's choice (BarDetect). Expected values
# are the standards' check digits: 4006381333931 and 036000291452 are
# right, so their neighbours are wrong, and 400638133393 as a UPC-A sums to
# 80 before its check digit, which is therefore 0.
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
        # An ISBN-13 written as one is ISBN; without hyphens it is EAN-13.
        ("978-3-16-148410-0", "isbn"),
        ("9783161484100", "ean13"),
        ("123456", "itf"),
        ("A40156B", "codabar"),
        ("CODE-39", "code39"),
        ("Hello", "code128"),
        ("Hello, world", "code128"),
        # The add-ons alone only when asked for.
        ("12", "itf"),
        ("54495", "code39"),
    ],
)
def test_detect_picks_the_library_choice(text, alias) -> None:
    assert quillmark.detect(text).alias == alias
    assert quillmark.encode(text).symbology == alias


# A retail number with a wrong check digit is refused with the library's
# sentence, not drawn as interleaved 2 of 5 or Code 128.
@pytest.mark.parametrize(
    "text,reason",
    [
        ("4006381333932", "EAN-13: the check digit '2' is wrong, the right one is '1'"),
        ("036000291453", "UPC-A: the check digit '3' is wrong, the right one is '2'"),
        ("400638133393", "UPC-A: the check digit '3' is wrong, the right one is '0'"),
        ("12345678", "EAN-8: the check digit '8' is wrong, the right one is '0'"),
        ("4006381333932+12", "EAN-13: the check digit '2' is wrong, the right one is '1'"),
    ],
)
def test_wrong_check_digits_are_refused_with_the_reason(tmp_path, text, reason) -> None:
    calls = (
        quillmark.detect,
        quillmark.encode,
        quillmark.render,
        lambda data: quillmark.save(tmp_path / "refused.svg", data),
    )
    for call in calls:
        with pytest.raises(quillmark.EncodeError) as refused:
            call(text)
        assert refused.value.reason == reason
        assert str(refused.value) == f"cannot encode {text!r}: {reason}"
    assert list(tmp_path.iterdir()) == []
    # Named, the same digits are still drawn by the symbology that takes them.
    assert quillmark.detect(text, "code128").alias == "code128"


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
