"""Readers of the package's pictures, as the program's tests read its
files: PNG and BMP as they are, SVG drawn by librsvg (rsvg-convert), EPS by
Ghostscript, WMF by libwmf (wmf2gd), each then decoded by zbar (zbarimg) with only the symbologies
a test names enabled."""

from __future__ import annotations

import os
import shutil
import subprocess
from pathlib import Path
from typing import Iterable, List

import pytest

READERS = ("zbarimg", "rsvg-convert", "gs", "wmf2gd")
# The readers run as they are, without the sanitizer runtimes that a test
# run under AddressSanitizer preloads into Python.
READER_ENVIRONMENT = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}


@pytest.fixture(scope="session", autouse=True)
def readers_present() -> None:
    missing = [tool for tool in READERS if shutil.which(tool) is None]
    if missing:
        pytest.fail(f"the tests need {', '.join(missing)} (scripts/packages/python.txt)")


def raster(picture: bytes, format: str, directory: Path, name: str = "picture") -> Path:
    """The picture as a PNG file: the PNG as it is, an SVG at 300 dpi, an
    EPS or PDF at a printer's 600 (at 300 an exact 0.33 mm module is 3.9
    dots, which Ghostscript's fill rule widens to 5 in the bars)."""
    source = directory / f"{name}.{format}"
    source.write_bytes(picture)
    # zbarimg reads a BMP as it is.
    if format in ("png", "bmp"):
        return source
    out = directory / f"{name}.{format}.png"
    if format == "svg":
        command = ["rsvg-convert", "--dpi-x", "300", "--dpi-y", "300", str(source), "-o", str(out)]
    elif format == "eps":
        command = [
            "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r600",
            "-dEPSCrop", f"-sOutputFile={out}", str(source),
        ]
    elif format == "pdf":
        command = [
            "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r600",
            f"-sOutputFile={out}", str(source),
        ]
    elif format == "wmf":
        # Drawn as large as the program's tests draw it.
        command = [
            "wmf2gd", "--maxwidth=2400", "--maxheight=2400", "--maxpect", "-t", "png",
            "-o", str(out), str(source),
        ]
    else:
        raise ValueError(format)
    subprocess.run(command, check=True, capture_output=True, timeout=60, env=READER_ENVIRONMENT)
    return out


def zbar(png: Path, symbologies: Iterable[str]) -> List[str]:
    """zbarimg's "TYPE:data" lines for the picture, sorted, with only the
    given zbar symbologies (ean13, i25, code128, ...) enabled."""
    command = ["zbarimg", "-q", "-Sdisable"] + [f"-S{s}.enable" for s in symbologies]
    result = subprocess.run(command + [str(png)], capture_output=True, timeout=60, env=READER_ENVIRONMENT)
    # 4: nothing found.
    assert result.returncode in (0, 4), result.stderr.decode(errors="replace")
    return sorted(line for line in result.stdout.decode("latin-1").splitlines() if line)
