"""QR Code from Python: every format read back by zbar, the options'
effect seen by the reader, encode's matrix, and the refusals."""

from __future__ import annotations

import subprocess

import pytest

import quillmark
from conftest import raster, zbar

URL = "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231"


@pytest.mark.parametrize("format", ["png", "svg", "eps", "pdf", "bmp", "wmf"])
def test_every_format_reads(format, tmp_path):
    picture = quillmark.render(URL, "qr", format, ecc="Q")
    assert zbar(raster(picture, format, tmp_path), ["qrcode"]) == [f"QR-Code:{URL}"]


def test_utf8_by_its_eci(tmp_path):
    text = "Grüße 日本"
    picture = quillmark.render(text, "qr", eci="utf8", rotate=90)
    # zbar writes UTF-8, which zbar() reads byte for byte.
    read = text.encode("utf-8").decode("latin-1")
    assert zbar(raster(picture, "png", tmp_path), ["qrcode"]) == [f"QR-Code:{read}"]


def test_encode_gives_the_matrix_zint_draws():
    # zint --dump of the same text and level, as the oracle.
    symbol = quillmark.encode("HELLO WORLD", "qr", ecc="Q")
    assert symbol.type == 0x10000000 and symbol.symbology == "qr"
    assert len(symbol.matrix) == 21 and all(len(row) == 21 for row in symbol.matrix)
    assert symbol.quiet_left == 4 and symbol.quiet_right == 4
    # zint dumps each row as hex bytes, the first module the highest bit.
    lines = subprocess.run(
        ["zint", "-b", "58", "--secure=3", "--dump", "-d", "HELLO WORLD"],
        capture_output=True, text=True, timeout=60, check=True,
    ).stdout.splitlines()
    dump = ["".join(f"{int(h, 16):08b}" for h in line.split())[:21] for line in lines if line]
    assert list(symbol.matrix) == dump
    # A linear symbol has none.
    assert quillmark.encode("12345670", "itf").matrix == ()


def test_version_asked_and_too_small():
    assert len(quillmark.encode("HELLO", "qr", symbol_size=10).matrix) == 57
    with pytest.raises(quillmark.EncodeError, match="version 1 at error correction level H"):
        quillmark.render("123456789012345678901234567890", "qr", ecc="H", symbol_size=1)
    with pytest.raises(ValueError):
        quillmark.render("HELLO", "qr", ecc="X")
    with pytest.raises(quillmark.EncodeError, match="check digit"):
        quillmark.render("(01)09501101530004", "gs1-qr")


def test_never_picked_by_detection():
    assert quillmark.detect("https://example.com/").alias != "qr"
