"""Every way a call can go wrong raises the right exception, with the
library's reason where it has one; nothing Python passes crashes."""

from __future__ import annotations

import errno
import os
import random
import shutil
import subprocess
import sys

import pytest

import quillmark
from quillmark import EncodeError


@pytest.mark.parametrize(
    "args,options,reason",
    [
        # The library's sentences (BarWhyRefused).
        (("4006381333932", "ean13"), {}, "EAN-13: the check digit '2' is wrong, the right one is '1'"),
        (("ABC", "ean13"), {}, "EAN-13 cannot encode 'A' (character 1)"),
        (("", "ean13"), {}, "EAN-13 takes 13 digits (12 or 13 digits when its check digit is added); this text has 0"),
        # With the check digit to add, the lengths before it.
        (("40063813339", "ean13"), {"check": True}, "EAN-13 takes 12 or 13 digits (13 digits when its check digit is not added); this text has 11"),
        (("ABC\xe9",), {}, "Code 128 cannot encode byte 0xE9 (character 4)"),
        (("x" * 255,), {}, "the text has 255 characters; a symbol takes at most 254"),
        (("x" * 255, "code128"), {}, "the text has 255 characters; a symbol takes at most 254"),
        # Nothing to encode: refused, not an empty interleaved 2 of 5.
        (("",), {}, "the text is empty: a symbol encodes at least one character"),
        # Drawn but not at this size.
        (("1234", "code128"), {"height": "1px"}, "the picture leaves no room for it"),
        (("4006381333931",), {"size": "20x10px"}, "less than one pixel a module"),
    ],
)
def test_refusals_carry_the_library_reason(tmp_path, args, options, reason) -> None:
    with pytest.raises(EncodeError) as caught:
        quillmark.render(*args, **options)
    assert isinstance(caught.value, ValueError)
    assert reason in caught.value.reason and reason in str(caught.value)
    with pytest.raises(EncodeError):
        quillmark.save(tmp_path / "never-written.png", *args, **options)
    assert list(tmp_path.iterdir()) == []


# Pictures no scanner or reader could read: ValueError with the library's
# sentence, the same the program prints and the JavaScript package throws,
# from render and save alike, and no file is written.
@pytest.mark.parametrize(
    "options,sentence",
    [
        ({"mono": True, "color": "grey"}, "the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% (in a monochrome PNG each colour is black or white by its lightness), and a symbol needs 20% or more"),
        ({"color": "white"}, "the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0%, and a symbol needs 20% or more"),
        ({"color": "#fff", "background": "#fff", "format": "svg"}, "the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0%, and a symbol needs 20% or more"),
        ({"color": "#e8e8e8"}, "the bars and the ground are too alike for a scanner: their reflectances, 80% and 100%, differ by 19%, and a symbol needs 20% or more"),
        ({"color": "white", "background": None}, "the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% (laid over white where translucent), and a symbol needs 20% or more"),
        # Black at 20 of 255 over white is 235 grey; at 30 (below) it is drawn.
        ({"color": "#00000014"}, "the bars and the ground are too alike for a scanner: their reflectances, 83% and 100%, differ by 16% (laid over white where translucent), and a symbol needs 20% or more"),
        ({"color": "cmyk(0,0,0,0)", "format": "eps"}, "the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% (as their CMYK inks print on white), and a symbol needs 20% or more"),
        ({"color": "cmyk(0,0,0,0)", "format": "pdf"}, "the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% (as their CMYK inks print on white), and a symbol needs 20% or more"),
        ({"font_height": "1px"}, "a text 1 pixel high cannot draw a digit: a PNG's text needs 6 pixels or more, or none at all"),
        ({"font_height": "0.1mm", "format": "svg"}, "a text 0.10 mm high is too small to read: it needs 0.50 mm or more, or none at all"),
    ],
)
def test_unreadable_pictures_raise_the_library_sentence(tmp_path, options, sentence) -> None:
    for call in (
        lambda: quillmark.render("4006381333931", **options),
        lambda: quillmark.save(tmp_path / ("refused." + options.get("format", "png")), "4006381333931", **options),
    ):
        with pytest.raises(ValueError) as caught:
            call()
        assert not isinstance(caught.value, EncodeError)
        assert str(caught.value) == sentence
    assert list(tmp_path.iterdir()) == []


def test_pictures_just_inside_the_rules_are_drawn() -> None:
    # 231 grey on white is 20.1%; 127 grey is black in one bit; light bars
    # on a dark ground; no text at any height.
    for options in (
        {"color": "#e7e7e7"},
        {"color": "#0000001e"},
        {"mono": True, "color": "#7f7f7f"},
        {"color": "white", "background": "black"},
        {"font_height": "6px"},
        {"font_height": "1px", "text": "none"},
        {"bar_reduction": "0.043mm"},
    ):
        assert quillmark.render("4006381333931", **options)[:4] == b"\x89PNG", options


# A nonzero length that rounds to none of the library's units is refused,
# naming the unit, not drawn as the least one.
@pytest.mark.parametrize(
    "options,message",
    [
        ({"xdim": "1e-9mm", "format": "svg"}, "xdim 1e-9mm rounds to 0 micrometres, the unit SVG, EPS and PDF take it in; give at least 0.0005mm"),
        ({"height": "0.004mm", "format": "svg"}, "height 0.004mm rounds to 0 hundredths of a millimetre, the unit SVG, EPS and PDF take it in; give at least 0.005mm"),
        # A PNG on the grid of its 300 dpi: half a pixel is 0.0424 mm.
        ({"height": "0.004mm"}, "height 0.004mm rounds to 0 pixels at 300 dpi; give at least 0.0424mm (half a pixel)"),
        ({"font_height": 0.001}, "font_height 0.001mm rounds to 0 pixels at 300 dpi"),
        ({"bar_reduction": "0.0004mm"}, "bar_reduction 0.0004mm rounds to 0 pixels at 300 dpi"),
        ({"bar_reduction": "0.04mm"}, "bar_reduction 0.04mm rounds to 0 pixels at 300 dpi; give at least 0.0424mm (half a pixel)"),
        ({"size": "10x0.001mm"}, "size 0.001mm rounds to 0 pixels at 300 dpi"),
    ],
)
def test_lengths_that_round_to_nothing_are_refused(options, message) -> None:
    with pytest.raises(ValueError) as caught:
        quillmark.render("4006381333931", **options)
    assert str(caught.value).startswith(message)


# A text refused once its symbology is named: the program's words for it
# (quillmark -t NAME [OPTIONS] TEXT prints 'cannot encode "TEXT": WORDS'
# or 'cannot draw "TEXT" as NAME: WORDS'), written down from the program
# and, with QUILLMARK_PROGRAM set to it, asked of it again.
NAMED_REFUSALS = [
    # GS1 element strings: the rule BarGs1Encode names.
    ("(01)09501101530004", "gs1-128", {}, "GS1 (01): the check digit '4' is wrong, the right one is '3'"),
    ("(00)123456789012345678", "gs1-128", {}, "GS1 (00): the check digit '8' is wrong, the right one is '5'"),
    ("(17)261331", "gs1-128", {}, "GS1 (17): 261331 is not a date (YYMMDD)"),
    ("[01]09501101530003[17]250230", "gs1-128", {}, "GS1 (17): 250230 is not a date (YYMMDD)"),
    ("(01)1234", "gs1-128", {}, "GS1 (01): 14 digits, this has 4"),
    ("[99]", "gs1-128", {}, "GS1 (99): at least 1 character, this has 0"),
    ("(10)AB~C", "gs1-128", {}, "GS1 (10): '~' at 3 is not one of GS1's 82 characters"),
    ("(10)ABCDEFGHIJKLMNOPQRSTU", "gs1-128", {}, "GS1 (10): at most 20 characters, this has 21"),
    # Element widths the symbology refuses: the wide no wider than the
    # narrow.
    ("ABC", "code39", {"narrow": 2, "wide": 2}, "the symbology refuses the text"),
    ("ABC", "code39", {"narrow": 3, "wide": 2}, "the symbology refuses the text"),
    ("1234", "itf", {"narrow": 3, "wide": 3}, "the symbology refuses the text"),
]


def _program_words(directory, text: str, symbology: str, options: dict) -> str:
    command = [os.environ["QUILLMARK_PROGRAM"], "-t", symbology, "-o", str(directory / "never.png")]
    for name, value in options.items():
        command += [f"--{name}", str(value)]
    result = subprocess.run(command + ["--", text], capture_output=True, timeout=60)
    assert result.returncode == 1, result
    line = result.stderr.decode("latin-1").strip()
    assert line.startswith("quillmark: cannot ") and f'"{text}"' in line, line
    return line.split(f'"{text}"', 1)[1].split(": ", 1)[1]


@pytest.mark.parametrize("text,symbology,options,words", NAMED_REFUSALS)
def test_a_named_symbology_refuses_with_the_programs_words(tmp_path, text, symbology, options, words) -> None:
    if "QUILLMARK_PROGRAM" in os.environ:
        assert _program_words(tmp_path, text, symbology, options) == words
    for call in (
        lambda: quillmark.render(text, symbology, **options),
        lambda: quillmark.render(text, symbology, "svg", height="50mm", **options),
        lambda: quillmark.encode(text, symbology, height=10**6, text_height=1, **options),
        lambda: quillmark.save(tmp_path / "never-written.pdf", text, symbology, **options),
    ):
        with pytest.raises(EncodeError) as caught:
            call()
        assert caught.value.reason == words
        message = str(caught.value)
        assert message.startswith("cannot ") and message.endswith(f": {words}"), message
        assert repr(text) in message, message
    assert list(tmp_path.iterdir()) == []


def test_an_empty_code_128_has_the_librarys_sentence() -> None:
    # The program refuses every empty text before it names a symbology;
    # the library's own sentence is BarWhyRefused's, as JavaScript's.
    with pytest.raises(EncodeError) as caught:
        quillmark.render("", "code128")
    assert caught.value.reason == "Code 128 needs at least one character"
    assert caught.value.reason == quillmark._quillmark.why_refused(b"", 0x1000, 0).decode()


# The conversions and their English reasons, the library's (BarIsbnConvert)
# for the program and the package alike: the program's words written down
# and, with QUILLMARK_PROGRAM set to it, asked of it again. Check
# characters worked by hand (ISBN-10 modulo 11, EAN-13 modulo 10).
CONVERSIONS = [
    ("isbn-to-ean", "3-86680-192-0", "9783866801929", None),
    ("isbn-to-ean", "080442957", "9780804429573", None),
    ("isbn-to-ean", "979-10-90636-07-1", "9791090636071", None),
    ("isbn-to-ean", "3-86680-192-1", None, "the check character '1' is wrong, the right one is '0'"),
    ("isbn-to-ean", "080442957x", None, "the check character 'x' is wrong, the right one is 'X'"),
    ("isbn-to-ean", "978-3-16-148410-1", None, "the check digit '1' is wrong, the right one is '0'"),
    ("isbn-to-ean", "977-3-16-148410-0", None, "a 13-digit ISBN begins with 978 or 979"),
    ("isbn-to-ean", "9" * 100, None, "it is not an ISBN: 10 characters with the right check "
     "character (hyphens allowed), 9 digits without it, or 13 digits from 978 or 979"),
    # The ISBN-10 without hyphens: its groups are the ISBN Agency's ranges.
    ("ean-to-isbn", "9783866801929", "3866801920", None),
    ("ean-to-isbn", "9780804429573", "080442957X", None),
    ("ean-to-isbn", "9783866801928", None, "the check digit '8' is wrong, the right one is '9'"),
    ("ean-to-isbn", "9791090636071", None, "a 979 ISBN has no ten-character form"),
    ("ean-to-isbn", "4006381333931", None,
     "only EAN-13 numbers beginning with 978 are ISBNs with a ten-character form"),
    ("ean-to-isbn", "978080442957", None, "it is not an EAN-13 of 13 digits with its right check digit"),
]


@pytest.mark.parametrize("command,text,result,reason", CONVERSIONS)
def test_conversions_say_what_the_program_says(command, text, result, reason) -> None:
    target = "an EAN-13" if command == "isbn-to-ean" else "an ISBN"
    if "QUILLMARK_PROGRAM" in os.environ:
        run = subprocess.run(
            [os.environ["QUILLMARK_PROGRAM"], f"--{command}", text], capture_output=True, timeout=60
        )
        if result is not None:
            assert (run.returncode, run.stdout, run.stderr) == (0, f"{result}\n".encode(), b"")
        else:
            said = f'quillmark: cannot convert "{text}" to {target}: {reason}\n'
            assert (run.returncode, run.stderr.decode()) == (1, said)
    convert = quillmark.isbn_to_ean if command == "isbn-to-ean" else quillmark.ean_to_isbn
    for given in (text, text.encode()):
        if result is not None:
            assert convert(given) == result
            continue
        with pytest.raises(EncodeError) as caught:
            convert(given)
        assert caught.value.reason == reason
        assert str(caught.value).endswith(f" to {target}: {reason}")


@pytest.mark.parametrize(
    "face,format",
    [
        # Not installed: refused in every format, not drawn in a fallback.
        ("No Such Face", "png"),
        ("No Such Face", "pdf"),
        # A bitmap face: no outlines for SVG, no font file for PDF.
        ("Terminus", "svg"),
        ("Terminus", "pdf"),
    ],
)
def test_a_face_not_there_is_refused_by_name(tmp_path, face, format) -> None:
    with pytest.raises(quillmark.FontError) as caught:
        quillmark.render("CODE-39", "code39", format, font=face)
    assert isinstance(caught.value, LookupError)
    assert caught.value.face == face and f"the face {face!r}" in str(caught.value)
    with pytest.raises(quillmark.FontError):
        quillmark.save(tmp_path / f"never-written.{format}", "CODE-39", "code39", font=face)
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize(
    "face,drawn",
    [
        # fontconfig's metric-compatible faces and a face's names in any case.
        ("courier new", "Liberation Mono"),
        ("Arial", "Liberation Sans"),
        ("ocr b", "OCR B"),
    ],
)
def test_a_face_found_draws_that_face(face, drawn) -> None:
    picture = quillmark.render("CODE-39", "code39", font=face)
    assert picture == quillmark.render("CODE-39", "code39", font=drawn)
    assert picture != quillmark.render("CODE-39", "code39", font="Liberation Serif")


def test_refusals_of_detect_encode_and_the_conversions() -> None:
    with pytest.raises(EncodeError, match="the check digit '2' is wrong, the right one is '1'"):
        quillmark.detect("4006381333932", "ean13")
    with pytest.raises(EncodeError, match="EAN-8 takes 8 digits"):
        quillmark.encode("123", "ean8")
    for call in (quillmark.detect, quillmark.encode):
        with pytest.raises(EncodeError) as caught:
            call("")
        assert caught.value.reason == "the text is empty: a symbol encodes at least one character"
    with pytest.raises(EncodeError, match="no room for the text"):
        quillmark.encode("4006381333931", height=1, text_height=10)
    with pytest.raises(EncodeError, match="to an EAN-13: ") as caught:
        quillmark.isbn_to_ean("3-86680-192-1")
    assert caught.value.reason
    with pytest.raises(EncodeError, match="to an ISBN"):
        quillmark.ean_to_isbn("4006381333931")
    with pytest.raises(EncodeError):
        quillmark.isbn_to_ean("9" * 100)


@pytest.mark.parametrize(
    "options,exception,message",
    [
        ({"symbology": "nope"}, ValueError, "unknown symbology 'nope'"),
        ({"symbology": "code128,nope"}, ValueError, "unknown symbology 'nope'"),
        ({"symbology": []}, ValueError, "allows no symbology"),
        ({"symbology": 3.5}, TypeError, "symbology takes"),
        ({"symbology": True}, TypeError, "not bool"),
        ({"symbology": 1 << 40}, ValueError, "type bits"),
        ({"symbology": 0x200000}, ValueError, "type bits"),
        ({"format": "gif"}, ValueError, "format takes png, svg, eps, pdf, bmp or wmf"),
        ({"format": "tiff"}, ValueError, "format takes png, svg, eps, pdf, bmp or wmf"),
        ({"format": None}, TypeError, "format must be a str"),
        ({"xdim": "3furlongs"}, ValueError, 'unknown unit "furlongs"'),
        ({"xdim": "mm"}, ValueError, "needs a length"),
        # Blanks as the program refuses them.
        ({"xdim": "2 PX"}, ValueError, 'xdim needs a number, not "2 "'),
        ({"height": " 100px"}, ValueError, 'height needs a number, not " 100"'),
        ({"xdim": -1}, ValueError, "greater than 0"),
        ({"xdim": 0}, ValueError, "greater than 0"),
        ({"xdim": float("nan")}, ValueError, "finite"),
        ({"xdim": 10**400}, ValueError, "finite"),
        ({"xdim": None}, TypeError, "xdim must be a number"),
        ({"xdim": "1e9mm"}, ValueError, "more than any picture has"),
        ({"xdim": "100mm"}, ValueError, "library's limits"),
        ({"height": True}, TypeError, "height must be a number"),
        ({"dpi": 0}, ValueError, "dpi takes a whole number from 10 to 10000"),
        ({"dpi": 10**30}, ValueError, "dpi takes a whole number from 10 to 10000"),
        ({"dpi": "300"}, TypeError, "dpi must be a whole number"),
        ({"size": "50mm"}, ValueError, "WIDTHxHEIGHT"),
        ({"size": 5}, TypeError, "size takes"),
        ({"size": "40000x10px"}, ValueError, "library's limits"),
        ({"size": "50x20mm", "height": 10}, ValueError, "leave out height"),
        ({"size": "50x20mm", "xdim": 1}, ValueError, "not both"),
        ({"quiet_zone": -1}, ValueError, "quiet_zone takes a whole number from 0 to 1000"),
        ({"quiet_zone": 1001}, ValueError, "quiet_zone takes a whole number from 0 to 1000"),
        ({"quiet_zone": "5"}, TypeError, "quiet_zone must be a whole number"),
        ({"rotate": 45}, ValueError, "rotate takes 0, 90, 180 or 270"),
        ({"rotate": True}, ValueError, "rotate takes"),
        ({"align": "middle"}, ValueError, "align takes"),
        ({"text": "middle"}, ValueError, "text takes"),
        ({"text": False}, TypeError, "text takes"),
        ({"addon_text": 3}, TypeError, "addon_text takes"),
        ({"narrow": 0}, ValueError, "narrow takes 1 to 100"),
        ({"wide": 2**70}, ValueError, "wide takes 1 to 100"),
        ({"check": "yes"}, TypeError, "check must be True or False"),
        ({"mono": 1}, TypeError, "mono must be True or False"),
        ({"color": "#12"}, ValueError, "color takes #RGB, #RRGGBB, #RRGGBBAA"),
        ({"color": "none"}, ValueError, "color takes"),
        ({"color": (1, 2)}, TypeError, "color takes a colour"),
        ({"color": (300, 0, 0)}, ValueError, "0 to 255"),
        ({"background": (0.5, 0, 0)}, TypeError, "whole numbers"),
        ({"font": "Liberation\0Sans"}, ValueError, "NUL"),
        ({"font": "Libération €"}, ValueError, "U\\+20AC"),
        ({"font": 7}, TypeError, "font must be str or bytes"),
        ({"font_height": "0pt"}, ValueError, "greater than 0"),
    ],
)
def test_bad_arguments(options, exception, message) -> None:
    symbology = options.pop("symbology", None)
    with pytest.raises(exception, match=message):
        quillmark.render("4006381333931", symbology, **options)


HUGE = [1e306, 1e308, 10**400, 2**60, "1e306mm", "1e308in", "1e306px", "1e400mm",
        float("inf"), float("-inf"), float("nan")]


# Every length keyword at sizes beyond any picture, infinite or not a
# number: ValueError naming the keyword, never OverflowError, from render,
# save and a symbol's render alike.
@pytest.mark.parametrize("value", HUGE, ids=lambda v: repr(v)[:12])
@pytest.mark.parametrize(
    "options",
    [
        lambda v: {"xdim": v},
        lambda v: {"height": v},
        lambda v: {"font_height": v},
        lambda v: {"bar_reduction": v},
        lambda v: {"size": (v, 10)},
        lambda v: {"size": ("20mm", v)},
        lambda v: {"xdim": v, "dpi": 203},
    ],
    ids=["xdim", "height", "font_height", "bar_reduction", "size-width", "size-height", "xdim-at-dpi"],
)
def test_huge_lengths_are_value_errors(tmp_path, options, value) -> None:
    given = options(value)
    name = next(iter(given))
    symbol = quillmark.encode("ABC", "code128")
    for call in (
        lambda: quillmark.render("ABC", "code128", **given),
        lambda: quillmark.render("ABC", "code128", "pdf", **given),
        lambda: quillmark.save(tmp_path / "never-written.svg", "ABC", "code128", **given),
        lambda: symbol.render(**given),
    ):
        with pytest.raises(ValueError, match=name) as caught:
            call()
        assert not isinstance(caught.value, EncodeError)
        assert len(str(caught.value)) < 120, str(caught.value)
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize("value", [10**400, 2**64, -(2**64)], ids=lambda v: repr(v)[:12])
@pytest.mark.parametrize("name", ["dpi", "quiet_zone", "narrow", "wide"])
def test_huge_whole_numbers_are_value_errors(name, value) -> None:
    with pytest.raises(ValueError, match=f"{name} takes"):
        quillmark.render("ABC", "code39", **{name: value})
    for name in ("height", "text_height"):
        with pytest.raises(ValueError, match=f"{name} takes"):
            quillmark.encode("ABC", "code39", **{name: value})


@pytest.mark.parametrize(
    "data,exception,message",
    [
        (None, TypeError, "must be str or bytes, not NoneType"),
        (12345670, TypeError, "must be str or bytes, not int"),
        (b"AB\0C", ValueError, "NUL character at place 3"),
        ("AB\0C", ValueError, "NUL character at place 3"),
        ("Preis 5 €", ValueError, "U\\+20AC\\) at place 9"),
        ("日本", ValueError, "U\\+65E5"),
    ],
)
def test_bad_texts(data, exception, message) -> None:
    for call in (quillmark.render, quillmark.encode, quillmark.detect, quillmark.isbn_to_ean):
        with pytest.raises(exception, match=message):
            call(data)


def test_isbn13_names_the_isbn_row() -> None:
    for name in ("isbn13", "ISBN-13", ["isbn-13", "code128"]):
        for text in ("978-3-86680-192-9", "9783161484100"):
            assert quillmark.detect(text, name).alias == "isbn"
    with pytest.raises(quillmark.EncodeError, match="ISBN"):
        quillmark.render("978-3-86680-192-8", "isbn13")


def test_reserved_parameters_are_refused_until_the_library_has_them() -> None:
    with pytest.raises(NotImplementedError, match="GS1 element strings"):
        quillmark.render("0101234567890128", "gs1-128", gs1="(01)01234567890128")
    with pytest.raises(NotImplementedError, match="print options"):
        quillmark.encode("ABC", print_options={"bar_width_reduction": "0.02mm"})


def test_file_errors(tmp_path) -> None:
    with pytest.raises(FileNotFoundError, match="No such file or directory"):
        quillmark.save(tmp_path / "missing" / "a.png", "ABC")
    with pytest.raises(OSError):
        quillmark.save(tmp_path, "ABC", format="png")
    assert list(tmp_path.iterdir()) == []
    with pytest.raises(ValueError, match="cannot tell the format"):
        quillmark.save(tmp_path / "a.gif", "ABC")
    with pytest.raises(ValueError, match="cannot tell the format"):
        quillmark.save(tmp_path / "a.tiff", "ABC")
    with pytest.raises(ValueError, match="NUL"):
        quillmark.save(str(tmp_path / "a\0.png"), "ABC")
    with pytest.raises(TypeError):
        quillmark.save(42, "ABC")
    with pytest.raises(TypeError, match="unexpected keyword argument 'colour'"):
        quillmark.save(tmp_path / "a.png", "ABC", colour="red")
    assert list(tmp_path.iterdir()) == []


def test_any_bytes_and_options_give_a_picture_or_an_exception() -> None:
    # Random texts in every symbology, with random element widths, check
    # flags and text positions: a picture or EncodeError, nothing else.
    generator = random.Random(1)
    kinds = [s.alias for s in quillmark.symbologies()] + [None]
    for _ in range(600):
        alphabet = generator.choice([b"0123456789", b"0123456789+ ", b"0123456789+-. AZaz\x01\x7f\x80\xff"])
        data = bytes(generator.choice(alphabet) for _ in range(generator.randrange(0, 30)))
        options = {
            "narrow": generator.choice([None, 1, 2, 100]),
            "wide": generator.choice([None, 1, 3, 100]),
            "check": generator.choice([False, True]),
            "text": generator.choice([None, "none", "below", "above"]),
            "addon_text": generator.choice([None, "none", "below", "above"]),
            "rotate": generator.choice([0, 90, 180, 270]),
        }
        try:
            picture = quillmark.render(data, generator.choice(kinds), generator.choice(quillmark.FORMATS), **options)
        except EncodeError:
            continue
        except ValueError as e:
            # Wide elements of 100 modules can pass the picture's limits.
            assert "library's limits" in str(e)
            continue
        assert picture[:4] in (b"\x89PNG", b"<?xm", b"%!PS", b"%PDF", b"\xd7\xcd\xc6\x9a") or picture[:2] == b"BM"


def test_a_file_error_is_the_oserror_open_raises(tmp_path) -> None:
    # The exception of Python's own open() for the same path, with the
    # system's errno and words and the file name.
    (tmp_path / "file").write_bytes(b"old")
    (tmp_path / "dir").mkdir()
    os.symlink(tmp_path / "missing" / "x.png", tmp_path / "dangling.png")
    os.symlink("loop.png", tmp_path / "loop.png")
    cases = [
        (tmp_path / "missing" / "a.png", FileNotFoundError, errno.ENOENT),
        (tmp_path / "file" / "a.png", NotADirectoryError, errno.ENOTDIR),
        (tmp_path / "dir", IsADirectoryError, errno.EISDIR),
        (tmp_path / "dangling.png", FileNotFoundError, errno.ENOENT),
        (tmp_path / "loop.png", OSError, errno.ELOOP),
        (tmp_path / ("n" * 256 + ".png"), OSError, errno.ENAMETOOLONG),
    ]
    for path, kind, number in cases:
        with pytest.raises(OSError) as opened:
            open(path, "wb")
        with pytest.raises(kind) as caught:
            quillmark.save(path, "ABC", format="png")
        assert type(caught.value) is type(opened.value), path
        assert caught.value.errno == number, path
        assert caught.value.strerror == os.strerror(number)
        assert caught.value.filename == str(path)
    # A FIFO is never replaced by the picture (open() would wait for a
    # reader): refused as not supported.
    os.mkfifo(tmp_path / "fifo.png")
    with pytest.raises(OSError) as caught:
        quillmark.save(tmp_path / "fifo.png", "ABC")
    assert caught.value.errno == errno.EOPNOTSUPP
    assert sorted(p.name for p in tmp_path.iterdir()) == [
        "dangling.png", "dir", "fifo.png", "file", "loop.png"]


@pytest.mark.skipif(os.geteuid() != 0 or shutil.which("unshare") is None,
                    reason="mounting a small file system takes root and unshare")
def test_a_full_disk_is_enospc(tmp_path) -> None:
    # A 64 KiB tmpfs filled to its last byte, in a mount namespace of the
    # child's own, which goes with it.
    full = tmp_path / "full"
    full.mkdir()
    script = (
        "import errno, os, sys, quillmark\n"
        "d = sys.argv[1]\n"
        "fd = os.open(d + '/filler', os.O_WRONLY | os.O_CREAT)\n"
        "try:\n"
        "    while True: os.write(fd, b'f' * 4096)\n"
        "except OSError as e: assert e.errno == errno.ENOSPC\n"
        "os.close(fd)\n"
        "try:\n"
        "    quillmark.save(d + '/a.png', 'ABC')\n"
        "except OSError as e:\n"
        "    print(type(e).__name__, e.errno, e.filename == d + '/a.png')\n"
    )
    run = subprocess.run(
        ["unshare", "-m", "--propagation", "private", "sh", "-c",
         'mount -t tmpfs -o size=64k tmpfs "$1" && "$2" -c "$3" "$1"', "sh",
         str(full), sys.executable, script],
        capture_output=True, text=True, env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
    # Root in a container may be refused the namespace or the mount.
    if run.returncode != 0 and not run.stdout and ("unshare" in run.stderr or "mount" in run.stderr):
        pytest.skip(f"cannot mount a tmpfs: {run.stderr.strip()}")
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["OSError", str(errno.ENOSPC), "True"]
    assert list(full.iterdir()) == []  # the mount went with the child
