"""Every symbology in every format, read back by real readers."""

from __future__ import annotations

import io
import xml.etree.ElementTree as ElementTree

import pytest
from PIL import Image

import quillmark
from conftest import raster, zbar

# (alias, text, zbar symbologies, what zbar reads). zbar shows an add-on as
# a symbol of its own (UPC-A and ISBN only with EAN-13 enabled too), an ISBN as its EAN-13, full-ASCII Code 39 as the
# plain Code 39 characters it is made of, PZN as Code 39 with its '-' and
# Leitcode and Identcode as the interleaved 2 of 5 they are.
DECODED = [
    ("ean13", "4006381333931", ["ean13"], ["EAN-13:4006381333931"]),
    ("ean8", "96385074", ["ean8"], ["EAN-8:96385074"]),
    ("upca", "036000291452", ["ean13", "upca"], ["UPC-A:036000291452"]),
    ("upce", "01234565", ["upce"], ["UPC-E:01234565"]),
    ("isbn", "3-86680-192-0", ["ean13", "isbn13"], ["ISBN-13:9783866801929"]),
    ("ean13+5", "4006381333931+54495", ["ean13", "ean5"], ["EAN-13:4006381333931", "EAN-5:54495"]),
    ("ean13+2", "4006381333931+12", ["ean13", "ean2"], ["EAN-13:4006381333931", "EAN-2:12"]),
    ("upca+5", "036000291452+54495", ["ean13", "upca", "ean5"], ["EAN-5:54495", "UPC-A:036000291452"]),
    ("upca+2", "036000291452+12", ["ean13", "upca", "ean2"], ["EAN-2:12", "UPC-A:036000291452"]),
    ("ean8+5", "96385074+54495", ["ean8", "ean5"], ["EAN-5:54495", "EAN-8:96385074"]),
    ("ean8+2", "96385074+12", ["ean8", "ean2"], ["EAN-2:12", "EAN-8:96385074"]),
    ("upce+5", "01234565+54495", ["upce", "ean5"], ["EAN-5:54495", "UPC-E:01234565"]),
    ("upce+2", "01234565+12", ["upce", "ean2"], ["EAN-2:12", "UPC-E:01234565"]),
    ("isbn+5", "3-86680-192-0+54495", ["ean13", "isbn13", "ean5"], ["EAN-5:54495", "ISBN-13:9783866801929"]),
    ("ean5", "54495", ["ean5"], ["EAN-5:54495"]),
    ("ean2", "12", ["ean2"], ["EAN-2:12"]),
    ("itf", "12345670", ["i25"], ["I2/5:12345670"]),
    ("leitcode", "21348075016401", ["i25"], ["I2/5:21348075016401"]),
    ("identcode", "563102430313", ["i25"], ["I2/5:563102430313"]),
    ("code39", "CODE-39", ["code39"], ["CODE-39:CODE-39"]),
    ("code39-ext", "Code 39 ext", ["code39"], ["CODE-39:C+O+D+E 39 +E+X+T"]),
    ("pzn", "PZN-1234562", ["code39"], ["CODE-39:-1234562"]),
    ("code93", "CODE 93", ["code93"], ["CODE-93:CODE 93"]),
    ("code93-ext", "Code 93 ext", ["code93"], ["CODE-93:Code 93 ext"]),
    ("code128", "Hello, world", ["code128"], ["CODE-128:Hello, world"]),
    ("gs1-128", "0101234567890128", ["code128"], ["CODE-128:0101234567890128"]),
    ("codabar", "A40156B", ["codabar"], ["Codabar:A40156B"]),
]
# zbar reads none of these; they are drawn and checked against their
# record (test_layout.py) only.
UNREAD = {"2of5-industrial", "2of5-matrix", "code11", "msi", "telepen", "postnet", "rm4scc"}


def test_the_table_covers_every_symbology() -> None:
    aliases = {s.alias for s in quillmark.symbologies()}
    assert len(aliases) == 34
    assert aliases == {row[0] for row in DECODED} | UNREAD


@pytest.mark.parametrize("format", quillmark.FORMATS)
@pytest.mark.parametrize("alias,text,enabled,expected", DECODED, ids=[r[0] for r in DECODED])
def test_decodes_to_the_text_given(tmp_path, alias, text, enabled, expected, format) -> None:
    picture = quillmark.render(text, alias, format)
    assert zbar(raster(picture, format, tmp_path), enabled) == expected


@pytest.mark.parametrize("format", quillmark.FORMATS)
@pytest.mark.parametrize("info", quillmark.symbologies(), ids=lambda s: s.alias)
def test_every_symbology_draws_a_well_formed_picture(info, format) -> None:
    picture = quillmark.render(info.example, info.alias, format)
    if format == "png":
        image = Image.open(io.BytesIO(picture))
        image.load()
        assert image.format == "PNG" and image.width > 0 and image.height > 0
    elif format == "svg":
        root = ElementTree.fromstring(picture)
        assert root.tag == "{http://www.w3.org/2000/svg}svg"
        assert root.find("{http://www.w3.org/2000/svg}path") is not None
    elif format == "pdf":
        assert picture.startswith(b"%PDF-1.") and picture.endswith(b"%%EOF\n")
        assert b"/MediaBox [0 0 " in picture
    elif format == "bmp":
        image = Image.open(io.BytesIO(picture))
        image.load()
        assert image.format == "BMP" and image.width > 0 and image.height > 0
    elif format == "wmf":
        # The placeable metafile's key, and its box as large as the PNG's.
        assert picture[:4] == b"\xd7\xcd\xc6\x9a"
        png = Image.open(io.BytesIO(quillmark.render(info.example, info.alias, "png")))
        assert tuple(int.from_bytes(picture[i : i + 2], "little") for i in (10, 12)) == png.size
    else:
        assert picture.startswith(b"%!PS-Adobe-3.0 EPSF-3.0\n")
        assert b"%%BoundingBox: 0 0 " in picture


# Options that change the picture but not what it says.
@pytest.mark.parametrize(
    "format,text,symbology,options,enabled,expected",
    [
        ("png", "4006381333931+12", None, {"rotate": 90}, ["ean13", "ean2"], ["EAN-13:4006381333931", "EAN-2:12"]),
        ("svg", "4006381333931+54495", None, {"rotate": 180}, ["ean13", "ean5"], ["EAN-13:4006381333931", "EAN-5:54495"]),
        ("eps", "Rotated", None, {"rotate": 270}, ["code128"], ["CODE-128:Rotated"]),
        ("png", "96385074", None, {"mono": True}, ["ean8"], ["EAN-8:96385074"]),
        # The check digit appended: EAN-13's is 1, ITF's of 12345 is 7.
        ("png", "400638133393", "ean13", {"check": True}, ["ean13"], ["EAN-13:4006381333931"]),
        ("svg", "12345", "itf", {"check": True}, ["i25"], ["I2/5:123457"]),
        ("png", "12345670", "itf", {"narrow": 2, "wide": 5}, ["i25"], ["I2/5:12345670"]),
        ("png", "red on yellow", None, {"color": "#c00000", "background": "#ffff80"}, ["code128"], ["CODE-128:red on yellow"]),
        ("png", "see through", None, {"background": None}, ["code128"], ["CODE-128:see through"]),
        ("eps", "no text", None, {"text": "none"}, ["code128"], ["CODE-128:no text"]),
        ("svg", "wide quiet", None, {"quiet_zone": 30, "text": "above"}, ["code128"], ["CODE-128:wide quiet"]),
        ("png", "sized", None, {"size": "50x20mm", "align": "left"}, ["code128"], ["CODE-128:sized"]),
        ("png", "Liberation", None, {"font": "Liberation Sans", "font_height": "3mm"}, ["code128"], ["CODE-128:Liberation"]),
        ("png", b"bytes", "code128", {}, ["code128"], ["CODE-128:bytes"]),
    ],
)
def test_options_keep_the_symbol_readable(tmp_path, format, text, symbology, options, enabled, expected) -> None:
    picture = quillmark.render(text, symbology, format, **options)
    png = raster(picture, format, tmp_path)
    if options.get("background", "white") is None:
        # zbar reads the picture on white; the ground itself is transparent.
        image = Image.open(png)
        assert image.convert("RGBA").getpixel((0, 0))[3] == 0
        ground = Image.new("RGBA", image.size, "white")
        Image.alpha_composite(ground, image.convert("RGBA")).save(png)
    assert zbar(png, enabled) == expected


# Without a symbology, the library's choice, read back: an ISBN-13 written
# with hyphens as the ISBN it is, digits as EAN-13 or EAN-8, a word as
# Code 128.
CHOSEN = [
    ("978-3-16-148410-0", ["ean13", "isbn13"], ["ISBN-13:9783161484100"]),
    ("979-10-90636-07-1", ["ean13", "isbn13"], ["ISBN-13:9791090636071"]),
    ("4006381333931", ["ean13"], ["EAN-13:4006381333931"]),
    ("12345670", ["ean8", "i25"], ["EAN-8:12345670"]),
    ("Hello", ["code128", "code39"], ["CODE-128:Hello"]),
]


@pytest.mark.parametrize("text,enabled,expected", CHOSEN, ids=[r[0] for r in CHOSEN])
def test_the_chosen_symbology_reads_back(tmp_path, text, enabled, expected) -> None:
    assert zbar(raster(quillmark.render(text), "png", tmp_path), enabled) == expected


def test_save_writes_what_render_returns(tmp_path) -> None:
    for format in quillmark.FORMATS:
        path = tmp_path / f"label.{format.upper()}"
        quillmark.save(path, "4006381333931", xdim="0.25mm", text="none")
        assert path.read_bytes() == quillmark.render("4006381333931", None, format, xdim="0.25mm", text="none")
    named = tmp_path / "no-suffix"
    quillmark.save(str(named), "CODE-39", "code39", format="svg")
    assert named.read_bytes() == quillmark.render("CODE-39", "code39", "svg")
    # An existing file is replaced.
    quillmark.save(named, "OTHER", "code39", format="svg")
    assert zbar(raster(named.read_bytes(), "svg", tmp_path), ["code39"]) == ["CODE-39:OTHER"]


def test_gs1_element_strings_are_gs1_128(tmp_path) -> None:
    # The bracketed form, as GS1 users write it: the data it stands for
    # (no brackets, no FNC1 after the fixed-length (01) and (17)), and a
    # string that breaks a GS1 rule refused with the rule.
    for text in ("(01)09501101530003(17)261231(10)ABC123", "[01]09501101530003[17]261231[10]ABC123"):
        for symbology in ("gs1-128", None):
            png = raster(quillmark.render(text, symbology), "png", tmp_path)
            assert zbar(png, ["code128"]) == ["CODE-128:01095011015300031726123110ABC123"]
    for symbology in ("gs1-128", None):
        with pytest.raises(quillmark.EncodeError, match=r"\(01\)"):
            quillmark.render("(01)09501101530004", symbology)
