"""The symbol as data against its picture, and the picture's size from
the lengths given in every unit."""

from __future__ import annotations

import io
import re
import sys
import warnings
import zlib

import pytest
from PIL import Image

import quillmark


def dark_pixels(png: bytes) -> Image.Image:
    return Image.open(io.BytesIO(png)).convert("L").point(lambda v: 255 if v < 128 else 0)


# EAN-13, EAN-8, EAN-5, EAN-2, UPC-A, UPC-E and ISBN (include/quillmark.h).
ISBN = 0x1000000
UPCA, UPCE, ADDONS = 0x10, 0x20000, 0x4 | 0x8
RETAIL = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20000 | ISBN


@pytest.mark.parametrize(
    "info", [s for s in quillmark.symbologies() if not s.type & ISBN], ids=lambda s: s.alias
)
@pytest.mark.parametrize("module", [1, 3])
def test_encode_agrees_with_render(info, module) -> None:
    # One pixel a unit across (100 pixels, whose texts are 10 high, as the
    # record's) and `module` pixels a module along: outside the rows of the
    # texts the picture's dark pixels are exactly the record's bars, moved
    # by the quiet zone that the row's own blank leaves to add. The
    # picture gives EAN, UPC and ISBN digits GS1's band, not the record's
    # tenth: those are compared without their text. ISBN keeps its line
    # above the bars, in a band of the picture's own: it is left out. The
    # picture's band of a line of text is 1.2 of its em and a module's gap
    # to the bars (12 pixels and 1 or 3), the record's the text height it
    # is given. UPC-A's and UPC-E's margins in the picture are GS1's quiet
    # zones (9 modules, 7 after UPC-E), shorter than the row's blank of 11:
    # the picture leaves out the rest before them, and after them when no
    # add-on follows.
    retail = (info.type & ~RETAIL) == 0
    texts = {"text": "none", "addon_text": "none"} if retail else {"font_height": "10px"}
    picture = dark_pixels(
        quillmark.render(info.example, info.alias, xdim=f"{module}px", height="100px", **texts)
    )
    symbol = quillmark.encode(
        info.example, info.alias, height=100, text_height=12 + module,
        **{k: v for k, v in texts.items() if k != "font_height"},
    )
    assert symbol.symbology == info.alias and symbol.type == info.type
    upc = info.type & (UPCA | UPCE)
    before = max(0, symbol.quiet_left - symbol.leading_blank)
    after = max(0, symbol.quiet_right - symbol.trailing_blank)
    if upc:
        before = symbol.quiet_left - symbol.leading_blank
        if not info.type & ADDONS:
            after = symbol.quiet_right - symbol.trailing_blank
    assert picture.size == ((before + symbol.width + after) * module, 100)
    expected = Image.new("L", picture.size, 0)
    for bar in symbol.bars:
        expected.paste(255, ((before + bar.left) * module, bar.top, (before + bar.right) * module, bar.bottom))
    text_rows = set()
    for text in symbol.texts:
        top = text.across - symbol.text_height if text.align == "bottom" else text.across
        text_rows.update(range(top, top + symbol.text_height))
    rows = [y for y in range(picture.height) if y not in text_rows]
    assert len(rows) >= 50
    for y in rows:
        got = [picture.getpixel((x, y)) for x in range(picture.width)]
        want = [expected.getpixel((x, y)) for x in range(picture.width)]
        if got != want:
            x = next(x for x in range(picture.width) if got[x] != want[x])
            pytest.fail(f"{info.alias}: pixel ({x}, {y}) differs, in module {x // module - before} of the record")


@pytest.mark.parametrize(
    "text,symbology,options,text_height",
    [
        # A text of 24 pixels (2 mm at 300 dpi are 23.6), below the bars
        # where no glyph reaches the first bar's column, in a band of 1.2
        # of its em and the module's pixel: the record's of 30 units.
        ("Hello", "code128", {"font_height": "24px"}, 30),
        ("CODE-39", "code39", {"font_height": "2mm"}, 30),
        ("4006381333931+12", None, {"text": "none", "addon_text": "below", "font_height": "40px"}, 40),
        ("12345670", "itf", {"narrow": 2, "wide": 5, "text": "none"}, 10),
    ],
)
def test_options_reach_record_and_picture_alike(text, symbology, options, text_height) -> None:
    symbol = quillmark.encode(
        text, symbology, height=100, text_height=text_height,
        **{k: v for k, v in options.items() if k != "font_height"},
    )
    picture = dark_pixels(quillmark.render(text, symbology, xdim="1px", height="100px", **options))
    before = max(0, symbol.quiet_left - symbol.leading_blank)
    # The first bar's column, from its top to its bottom.
    column = [picture.getpixel((before + symbol.bars[0].left, y)) for y in range(100)]
    assert column.index(255) == symbol.bars[0].top
    assert 100 - column[::-1].index(255) == symbol.bars[0].bottom


def test_options_in_the_record() -> None:
    # Interleaved 2 of 5 of 12345670 (four pairs): start nnnn, each pair of
    # digits 6 narrow and 4 wide elements, stop wnn. At 1 and 3 modules:
    # 4 + 4 * 18 + 5 = 81; at 2 and 5: 8 + 4 * 32 + 9 = 145.
    for narrow, wide, modules in [(None, None, 81), (1, 3, 81), (2, 5, 145)]:
        symbol = quillmark.encode("12345670", "itf", narrow=narrow, wide=wide)
        assert symbol.width - symbol.leading_blank - symbol.trailing_blank == modules
    # The add-on's text above its bars unless told otherwise.
    sides = lambda s: {(t.part, t.side) for t in s.texts}
    assert sides(quillmark.encode("4006381333931+12")) == {("main", "below"), ("addon", "above")}
    assert sides(quillmark.encode("4006381333931+12", addon_text="below", text="above")) == {
        ("main", "above"),
        ("addon", "below"),
    }
    assert {t.part for t in quillmark.encode("4006381333931+12", addon_text="none").texts} == {"main"}


def test_symbol_record_of_ean13() -> None:
    # EAN-13: 95 modules, quiet zones of 11 and 7 (GS1 General
    # Specifications); the library's row leaves the 11 before the bars
    # blank, 3-module guards at both ends and in the middle.
    symbol = quillmark.encode("4006381333931", height=100, text_height=10)
    assert (symbol.symbology, symbol.name, symbol.type) == ("ean13", "EAN-13", 1)
    assert (symbol.quiet_left, symbol.quiet_right, symbol.leading_blank) == (11, 7, 11)
    assert symbol.width - symbol.leading_blank - symbol.trailing_blank == 95
    pattern = symbol.modules[symbol.leading_blank : symbol.leading_blank + 95]
    assert pattern.startswith("101") and pattern.endswith("101") and pattern[45:50] == "01010"
    # The first digit is printed before the bars, the others below them.
    assert [t.text for t in symbol.texts] == list("4006381333931")
    assert {t.side for t in symbol.texts} == {"below"} and {t.part for t in symbol.texts} == {"main"}
    guards = [bar for bar in symbol.bars if bar.bottom > symbol.bars[2].bottom]
    assert len(guards) == 6
    addon = quillmark.encode("4006381333931+12")
    assert addon.symbology == "ean13+2" and {t.part for t in addon.texts} == {"main", "addon"}


def test_symbol_shows_in_jupyter_and_as_an_image() -> None:
    symbol = quillmark.encode("Hello", "code128", check=False)
    assert symbol._repr_svg_().startswith("<?xml")
    assert symbol._repr_png_() == quillmark.render("Hello", "code128")
    image = symbol.to_image(xdim="1px", height="50px")
    assert image.size == (symbol.width + 20 - symbol.leading_blank - symbol.trailing_blank, 50)
    assert "bars" not in repr(symbol) and "Hello" in repr(symbol)


def test_to_image_without_pillow_says_what_to_install(monkeypatch) -> None:
    # None in sys.modules makes the import fail as if Pillow were absent.
    monkeypatch.setitem(sys.modules, "PIL", None)
    with pytest.raises(ImportError, match="Symbol.to_image needs Pillow: pip install Pillow"):
        quillmark.encode("Hello").to_image()


def size_of(png: bytes) -> tuple:
    return Image.open(io.BytesIO(png)).size


# EAN-13 is 95 modules with quiet zones of 11 and 7: 113 modules along.
# Code 128 of ABC: start, three characters and the check of 11 modules,
# the stop of 13, quiet zones of 10: 88 modules.
@pytest.mark.parametrize(
    "text,options,expected",
    [
        # 0.33 mm at 300 dpi is 3.9 pixels, so 4; 20 mm is 236.2.
        ("4006381333931", {"xdim": 0.33, "height": 20}, (452, 236)),
        ("4006381333931", {"xdim": "0.33mm", "height": "2cm"}, (452, 236)),
        # 0.013 in is 0.3302 mm; 10 pt is 3.53 mm, 41.7 pixels.
        ("4006381333931", {"xdim": "0.013in", "height": "10pt"}, (452, 42)),
        ("4006381333931", {"xdim": "2px", "height": "100px"}, (226, 100)),
        ("4006381333931", {"xdim": "2PX", "height": "100Px"}, (226, 100)),
        # Pixels at the resolution given.
        ("ABC", {"xdim": "2px", "height": "100px", "dpi": 600}, (176, 100)),
        ("ABC", {"xdim": "0.02in", "height": "72pt", "dpi": 100}, (176, 100)),
        # 0.5 mm at 600 dpi is 11.8 pixels, so 12; 20 mm 472.4.
        ("ABC", {"xdim": "0.5mm", "dpi": 600, "height": 20}, (1056, 472)),
        ("ABC", {"xdim": "1px", "height": "100px", "rotate": 90}, (100, 88)),
        ("ABC", {"xdim": "1px", "height": "100px", "quiet_zone": 0}, (68, 100)),
        ("ABC", {"xdim": "1px", "height": "100px", "quiet_zone": (2, 5)}, (75, 100)),
        # The whole picture when the size is given.
        ("4006381333931", {"size": "50x20mm"}, (591, 236)),
        ("4006381333931", {"size": (50, "2cm")}, (591, 236)),
        ("Hello", {"size": "1x0.5in", "dpi": 600}, (600, 300)),
        ("12345670", {"size": "640x200px"}, (640, 200)),
        ("12345670", {"size": "640x200px", "rotate": 270}, (640, 200)),
        # The postal codes are 5 mm high unless told: 59 pixels.
        ("12345", {"xdim": "1px"}, None),
    ],
)
def test_picture_size_from_lengths(text, options, expected) -> None:
    symbology = "postnet" if text == "12345" else ("code128" if text == "ABC" else None)
    width, height = size_of(quillmark.render(text, symbology, **options))
    if expected is None:
        assert height == 59
    else:
        assert (width, height) == expected


@pytest.mark.parametrize(
    "text,bars_mm",
    [
        # GS1: EAN-13's bars 22.85 mm high at 0.33 mm, EAN-8's 18.23 mm.
        ("4006381333931", 22.85),
        ("96385074", 18.23),
    ],
)
def test_the_default_height_is_the_standards(text, bars_mm) -> None:
    picture = dark_pixels(quillmark.render(text))
    lengths = [
        next(y for y in range(picture.height) if not picture.getpixel((x, y)))
        for x in range(picture.width)
        if picture.getpixel((x, 0))
    ]
    assert abs(min(lengths) - bars_mm * 300 / 25.4) <= 1
    # The digits below, GS1's 2.75 mm of them.
    assert picture.height - min(lengths) > 2.75 * 300 / 25.4


def test_quiet_marks_and_spread_text(tmp_path) -> None:
    def svg(text: str, symbology=None, **options) -> str:
        return quillmark.render(text, symbology, "svg", **options).decode()

    # The SVG outlines each text and names it in a title.
    assert "<title>&gt;</title>" in svg("4006381333931", quiet_marks=True)
    assert "<title>&gt;</title>" not in svg("4006381333931")
    marked = svg("96385074", quiet_marks=True)
    assert "<title>&lt;</title>" in marked and "<title>&gt;</title>" in marked
    # Code 128's text one centred line, or one text a character.
    assert svg("CODE", "code128").count("<title>") == 1
    assert svg("CODE", "code128", spread_text=True).count("<title>") == 4
    quillmark.save(tmp_path / "marked.svg", "4006381333931", quiet_marks=True, spread_text=True)
    assert "<title>&gt;</title>" in (tmp_path / "marked.svg").read_text()
    with pytest.raises(TypeError, match="quiet_marks must be True or False"):
        quillmark.render("4006381333931", quiet_marks=1)
    with pytest.raises(TypeError, match="spread_text must be True or False"):
        quillmark.render("CODE", spread_text="yes")


def test_quiet_zones_on_their_sides() -> None:
    # Code 128 ends in the stop pattern's two-module bar.
    picture = dark_pixels(
        quillmark.render("ABC", "code128", xdim="1px", height="20px", quiet_zone=(2, 5), text="none")
    )
    dark = [x for x in range(picture.width) if picture.getpixel((x, 10))]
    assert (dark[0], picture.width - 1 - dark[-1]) == (2, 5)
    picture = dark_pixels(quillmark.render("ABC", "code128", size="200x20px", align="right", text="none"))
    dark = [x for x in range(picture.width) if picture.getpixel((x, 10))]
    # 88 modules fit twice in 200 pixels: 24 left over go before them.
    assert (dark[0], picture.width - 1 - dark[-1]) == (24 + 20, 20)


@pytest.mark.parametrize("rotate", [0, 90, 180, 270])
def test_rotation_turns_counter_clockwise(rotate) -> None:
    # The symbol's start, 2 modules from its edge, and its end, 5: turned
    # counter-clockwise the start is at the bottom at 90 degrees, at the
    # right at 180 and at the top at 270.
    picture = dark_pixels(
        quillmark.render("ABC", "code128", xdim="1px", height="20px", quiet_zone=(2, 5), text="none", rotate=rotate)
    )
    if rotate in (0, 180):
        dark = [x for x in range(picture.width) if picture.getpixel((x, 10))]
        start, end = dark[0], picture.width - 1 - dark[-1]
    else:
        dark = [y for y in range(picture.height) if picture.getpixel((10, y))]
        start, end = picture.height - 1 - dark[-1], dark[0]
    assert (start, end) == ((2, 5) if rotate in (0, 90) else (5, 2))


def test_svg_and_eps_state_the_physical_size() -> None:
    # On the grid of dpi=300, 452 x 236 dots: 38.27 mm and 108.48 points wide.
    svg = quillmark.render("4006381333931", format="svg", dpi=300, height=20)
    assert b'width="38.2693mm" height="19.9813mm"' in svg
    eps = quillmark.render("4006381333931", format="eps", dpi=300, height=20)
    assert b"%%HiResBoundingBox: 0 0 108.4800 56.6400" in eps
    # Without dpi the sizes asked: 113 modules of 0.33 mm, 37.29 mm (105.7039
    # points) by 20 mm, every bar a whole number of 0.33 mm.
    svg = quillmark.render("4006381333931", format="svg", height=20)
    assert b'width="37.2900mm" height="20.0000mm" viewBox="0 0 37290 20000"' in svg
    assert {w % 330 for w in svg_bar_widths(svg)} == {0}
    eps = quillmark.render("4006381333931", format="eps", height=20)
    assert b"%%HiResBoundingBox: 0 0 105.7039 56.6929" in eps
    pdf = quillmark.render("4006381333931", format="pdf", text="none", height=20)
    assert b"/MediaBox [0 0 105.7039 56.6929]" in pdf
    # A PNG has its pixels whatever the rule.
    assert quillmark.render("4006381333931") == quillmark.render("4006381333931", dpi=300)


def svg_bar_widths(svg: bytes) -> list:
    path = svg[svg.index(b' d="M') :]
    return [int(step[1:]) for step in re.findall(rb"h[0-9]+", path[: path.index(b'"', 4)])]


def dark_runs(png: bytes, y: int) -> list:
    row = dark_pixels(png)
    runs: list = []
    for x in range(row.width):
        if row.getpixel((x, y)):
            if runs and runs[-1][0] + runs[-1][1] == x:
                runs[-1][1] += 1
            else:
                runs.append([x, 1])
    return runs


def test_bar_reduction_narrows_every_bar() -> None:
    # 0.05 mm at 600 dpi is a pixel, off each bar's trailing edge; in an
    # exact SVG 50 micrometres.
    whole = dark_runs(quillmark.render("4006381333931", dpi=600), 100)
    narrowed = dark_runs(quillmark.render("4006381333931", dpi=600, bar_reduction="0.05mm"), 100)
    assert len(whole) == 30
    assert narrowed == [[x, w - 1] for x, w in whole]
    plain = svg_bar_widths(quillmark.render("4006381333931", format="svg"))
    reduced = svg_bar_widths(quillmark.render("4006381333931", format="svg", bar_reduction=0.05))
    assert reduced == [w - 50 for w in plain]
    with pytest.raises(ValueError, match="^a bar reduction of 330 micrometres leaves the narrowest bar no width at this module$"):
        quillmark.render("4006381333931", format="svg", bar_reduction="0.33mm")
    with pytest.raises(ValueError, match="bar_reduction must be greater than 0"):
        quillmark.render("4006381333931", bar_reduction=-1)


def pdf_content(pdf: bytes) -> bytes:
    start = pdf.index(b"stream\n", pdf.index(b"/Contents")) + 7
    stream = pdf[pdf.index(b"/Filter /FlateDecode", start - 200) :]
    begin = stream.index(b"stream\n") + 7
    return zlib.decompress(stream[begin : stream.index(b"\nendstream", begin)])


@pytest.mark.parametrize(
    "colours, bars, ground",
    [
        ({"color": "cmyk(0,0,0,100)"}, b"0.0000 0.0000 0.0000 1.0000", b"0.0000 0.0000 0.0000 0.0000"),
        # The other colour's inks from its RGB: #ff0000 is magenta and yellow.
        ({"color": "cmyk(0,0,0,100)", "background": "#ff0000"}, b"0.0000 0.0000 0.0000 1.0000", b"0.0000 1.0000 1.0000 0.0000"),
        ({"background": "cmyk(0, 0, 20, 0)"}, b"0.0000 0.0000 0.0000 1.0000", b"0.0000 0.0000 0.2000 0.0000"),
    ],
)
def test_cmyk_colours_are_inks_in_eps_and_pdf(colours, bars, ground) -> None:
    eps = quillmark.render("4006381333931", format="eps", **colours)
    assert bars + b" setcmykcolor" in eps and ground + b" setcmykcolor" in eps
    assert b"setrgbcolor" not in eps
    content = pdf_content(quillmark.render("4006381333931", format="pdf", text="none", **colours))
    assert bars + b" k\n" in content and ground + b" k\n" in content
    assert b" rg\n" not in content


def test_cmyk_colours_are_their_likeness_in_png_and_svg() -> None:
    svg = quillmark.render("ABC", "code128", "svg", color="cmyk(100,0,0,50)", background="cmyk(0,0,0,0)")
    assert b'fill="#008080"' in svg and b'fill="#ffffff"' in svg
    for bad in ("cmyk(0,0,0)", "cmyk(0,0,0,101)", "cmyk(0,0,0,-1)", "cmyk(a,b,c,d)"):
        with pytest.raises(ValueError, match=r"color takes cmyk\(C,M,Y,K\)"):
            quillmark.render("ABC", color=bad)


@pytest.mark.parametrize(
    "options, message",
    [
        ({"dpi": 203}, r"a 0\.33 mm module is 3 pixels at 203 dpi, 0\.375 mm \(\+13\.7 %\); exact here: 0\.250 mm \(2 px\) or 0\.375 mm \(3 px\)$"),
        ({"dpi": 96, "xdim": "0.2mm"}, r"a 0\.2 mm module is 1 pixel at 96 dpi, 0\.265 mm \(\+32\.3 %\); exact here: 0\.265 mm \(1 px\)$"),
    ],
)
def test_a_png_warns_when_its_module_moves(options, message) -> None:
    with pytest.warns(quillmark.RoundingWarning, match=message) as caught:
        quillmark.render("4006381333931", **options)
    assert len(caught) == 1 and caught[0].filename == __file__


def test_no_warning_within_five_per_cent_nor_for_exact_vectors() -> None:
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        quillmark.render("4006381333931", dpi=300)  # 3.9 pixels as 4: +2.6 %
        quillmark.render("4006381333931", "ean13", "svg", xdim="0.1mm")
        quillmark.render("4006381333931", "ean13", "eps", dpi=203, xdim="0.1mm")


def test_colours_reach_the_picture() -> None:
    png = quillmark.render("ABC", "code128", color="#c00000", background=(255, 255, 128), text="none")
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    assert image.getpixel((0, 0)) == (255, 255, 128, 255)
    colours = {c for _, c in image.getcolors(1 << 16)}
    assert colours == {(255, 255, 128, 255), (192, 0, 0, 255)}
    svg = quillmark.render("ABC", "code128", "svg", color="#00f", background="#11223344")
    assert b'fill="#0000ff"' in svg and b"#112233" in svg
    mono = Image.open(io.BytesIO(quillmark.render("ABC", "code128", mono=True)))
    assert mono.mode == "1"


def test_bmp_is_the_pngs_pixels_in_a_windows_bitmap() -> None:
    # Pillow reads the BMP as Windows writes one: the PNG's pixels, the
    # resolution in its header, one bit a pixel with the two colours, 32
    # with their opacity where the ground is transparent.
    for options in ({}, {"rotate": 90, "color": "#c00000", "background": "#ffff80"}, {"mono": True}):
        png = Image.open(io.BytesIO(quillmark.render("Hello", "code128", dpi=600, **options)))
        bmp = Image.open(io.BytesIO(quillmark.render("Hello", "code128", "bmp", dpi=600, **options)))
        assert bmp.format == "BMP" and bmp.mode in ("1", "P")
        assert [round(d) for d in bmp.info["dpi"]] == [600, 600]
        assert list(bmp.convert("RGB").getdata()) == list(png.convert("RGB").getdata()), options
    # 32 bits a pixel, bottom row first: transparent white, as PNG stores
    # its transparent ground (Pillow drops a BMP's fourth byte).
    clear = quillmark.render("Hello", "code128", "bmp", background=None)
    assert int.from_bytes(clear[28:30], "little") == 32
    offset = int.from_bytes(clear[10:14], "little")
    assert clear[offset : offset + 4] == b"\xff\xff\xff\x00"


def test_wmf_names_its_face_and_never_looks_for_it() -> None:
    # No such face is installed: the PNG and the BMP are refused, the WMF
    # names it for its reader.
    for format in ("png", "bmp"):
        with pytest.raises(quillmark.FontError):
            quillmark.render("Hello", "code128", format, font="No Such Face")
    wmf = quillmark.render("Hello", "code128", "wmf", font="No Such Face", dpi=600)
    assert b"No Such Face\0" in wmf and b"Hello" in wmf
    assert int.from_bytes(wmf[14:16], "little") == 600


@pytest.mark.parametrize("format", ["bmp", "wmf"])
def test_bmp_and_wmf_are_on_the_grid_and_warn_as_a_png_does(format) -> None:
    with pytest.warns(quillmark.RoundingWarning, match=r"a 0\.33 mm module is 3 pixels at 203 dpi") as caught:
        quillmark.render("4006381333931", None, format, dpi=203)
    assert len(caught) == 1


@pytest.mark.parametrize(
    "symbology,text,quiet,long_bars,bars_mm,outer",
    [
        # GS1 General Specifications: quiet zones in modules, the long bars
        # (EAN-13's and EAN-8's guards, UPC-A's with its first and last
        # characters, UPC-E's guards), the bars' height at 0.33 mm, and
        # UPC's outer digits small, outside the bars.
        ("ean13", "4006381333931", (11, 7), 6, 22.85, False),
        ("upca", "036000291452", (9, 9), 10, 22.85, True),
        ("ean8", "96385074", (7, 7), 6, 18.23, False),
        ("upce", "01234565", (9, 7), 5, 22.85, True),
        ("gs1-128", "(01)09501101530003(17)261231(10)ABC123", (10, 10), 0, 31.75, False),
    ],
)
@pytest.mark.parametrize("dpi", [300, 600])
def test_default_pictures_measure_to_gs1s_figures(symbology, text, quiet, long_bars, bars_mm, outer, dpi) -> None:
    # Measured from the PNG's pixels: the module is the narrowest bar of
    # the rows every bar crosses (4 pixels at 300 dpi, 8 at 600), the long
    # bars those reaching below them, 5 modules further; the text's ink a
    # module below the bars; the outer digits at most 4 modules wide.
    image = dark_pixels(quillmark.render(text, symbology, dpi=dpi))
    width, height = image.size
    rows = [tuple(image.getpixel((x, y)) for x in range(width)) for y in range(height)]
    # The longest run of identical rows with ink: the bars where all run.
    best, top, y = 0, 0, 0
    while y < height:
        end = y + 1
        while end < height and rows[end] == rows[y]:
            end += 1
        if any(rows[y]) and end - y > best:
            best, top = end - y, y
        y = end
    bottom = top + best  # the first row below the data bars
    band = rows[top]
    bars = []
    x = 0
    while x < width:
        if band[x]:
            start = x
            while x < width and band[x]:
                x += 1
            bars.append((start, x))
        else:
            x += 1
    module = min(b - a for a, b in bars)
    assert module == round(0.33 * dpi / 25.4)
    assert (bars[0][0], width - bars[-1][1]) == (quiet[0] * module, quiet[1] * module)
    # The bars' height is a length: of the exact module, not of its pixels.
    assert abs(best - bars_mm * dpi / 25.4) <= 1
    reach = []
    for a, b in bars:
        y = bottom
        while y < height and rows[y][(a + b) // 2]:
            y += 1
        reach.append(y - bottom)
    longs = [r for r in reach if r >= 2]
    assert len(longs) == long_bars
    assert all(r == 5 * module for r in longs)
    # The text: the first row below the bars with ink off the long bars.
    long_columns = {x for (a, b), r in zip(bars, reach) if r >= 2 for x in range(a, b)}
    ink_rows = [y for y in range(bottom, height) if any(v and x not in long_columns for x, v in enumerate(rows[y]))]
    gap = ink_rows[0] - bottom
    assert module <= gap <= (2 * module if symbology != "gs1-128" else module + height // 20)
    if outer:
        left = [x for y in ink_rows for x in range(bars[0][0]) if rows[y][x]]
        right = [x for y in ink_rows for x in range(bars[-1][1], width) if rows[y][x]]
        for side in (left, right):
            assert side and max(side) - min(side) + 1 <= 4 * module
