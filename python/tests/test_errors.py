"""Every way a call can go wrong raises the right exception, with the
library's reason where it has one; nothing Python passes crashes."""

from __future__ import annotations

import random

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
        ({"symbology": 0x10000000}, ValueError, "type bits"),
        ({"format": "gif"}, ValueError, "format takes png, svg, eps, pdf"),
        ({"format": "bmp"}, ValueError, "format takes png, svg, eps, pdf"),
        ({"format": None}, TypeError, "format must be a str"),
        ({"xdim": "3furlongs"}, ValueError, "unknown unit 'furlongs'"),
        ({"xdim": "mm"}, ValueError, "takes a number with a unit"),
        ({"xdim": -1}, ValueError, "greater than 0"),
        ({"xdim": 0}, ValueError, "greater than 0"),
        ({"xdim": float("nan")}, ValueError, "finite"),
        ({"xdim": 10**400}, ValueError, "finite"),
        ({"xdim": None}, TypeError, "xdim must be a number"),
        ({"xdim": "1e9mm"}, ValueError, "too large"),
        ({"xdim": "100mm"}, ValueError, "library's limits"),
        ({"height": True}, TypeError, "height must be a number"),
        ({"dpi": 0}, ValueError, "dpi takes 1 to 100000"),
        ({"dpi": 10**30}, ValueError, "dpi takes 1 to 100000"),
        ({"dpi": "300"}, TypeError, "dpi must be a whole number"),
        ({"size": "50mm"}, ValueError, "WIDTHxHEIGHT"),
        ({"size": 5}, TypeError, "size takes"),
        ({"size": "40000x10px"}, ValueError, "library's limits"),
        ({"size": "50x20mm", "height": 10}, ValueError, "leave out height"),
        ({"size": "50x20mm", "xdim": 1}, ValueError, "not both"),
        ({"quiet_zone": -1}, ValueError, "quiet_zone takes 0 to 10000"),
        ({"quiet_zone": 10001}, ValueError, "quiet_zone takes 0 to 10000"),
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
        ({"color": "#12"}, ValueError, "color takes #RRGGBB"),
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
    with pytest.raises(OSError, match="cannot write"):
        quillmark.save(tmp_path / "missing" / "a.png", "ABC")
    with pytest.raises(OSError):
        quillmark.save(tmp_path, "ABC", format="png")
    assert list(tmp_path.iterdir()) == []
    with pytest.raises(ValueError, match="cannot tell the format"):
        quillmark.save(tmp_path / "a.gif", "ABC")
    with pytest.raises(ValueError, match="cannot tell the format"):
        quillmark.save(tmp_path / "a.bmp", "ABC")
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
        assert picture[:4] in (b"\x89PNG", b"<?xm", b"%!PS", b"%PDF")
