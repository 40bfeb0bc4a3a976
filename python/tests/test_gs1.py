"""GS1's pair rules and GS1 Digital Link from Python: a label's element
strings checked together, a missing requisite a Gs1Warning or, strict, an
EncodeError, and the library's sentences word for word, as the program
says them."""

from __future__ import annotations

import os
import subprocess
import warnings

import pytest

import quillmark

from conftest import raster, zbar

SSCC_LABEL = ("(00)095011010000000018", "(02)09501101530003(37)12", "(10)ABC(15)261231")

# One label per row: the strings, and the requisite they lack ("" none).
LABELS = [
    (SSCC_LABEL, ""),
    (("(02)09501101530003",), "GS1 (02): needs (37) beside it on the item"),
    (SSCC_LABEL[1:], "GS1 (37): needs (00) beside it on the item"),
    (("(8018)095011010000000018(7258)1/2",), "GS1 (7258): needs (8018) with (7259) beside it on the item"),
]


@pytest.mark.parametrize("strings, missing", LABELS)
def test_requisites_warn_or_strictly_refuse(strings, missing) -> None:
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert quillmark.gs1_check(*strings) is None
    assert [str(w.message) for w in caught] == ([missing] if missing else [])
    assert all(w.category is quillmark.Gs1Warning for w in caught)
    if missing:
        with pytest.raises(quillmark.EncodeError) as refused:
            quillmark.gs1_check(*strings, strict=True)
        assert refused.value.reason == missing
    else:
        quillmark.gs1_check(*strings, strict=True)


def test_exclusions_and_a_strings_own_rules_refuse_whatever_strict_says() -> None:
    for strings, reason in (
        (("(00)095011010000000018(420)12345", "(421)2761234"), "GS1 (420): may not be used with (421)"),
        (("(01)09501101530003", "(17)261331"), "GS1 (17): 261331 is not a date (YYMMDD)"),
        ((), "GS1: no element string"),
    ):
        for strict in (False, True):
            with pytest.raises(quillmark.EncodeError) as refused:
                quillmark.gs1_check(*strings, strict=strict)
            assert refused.value.reason == reason
    with pytest.raises(TypeError):
        quillmark.gs1_check("(01)09501101530003", strict="yes")


def test_pictures_warn_of_a_missing_requisite_or_refuse_it_when_strict(tmp_path) -> None:
    with pytest.warns(quillmark.Gs1Warning, match=r"GS1 \(02\): needs \(37\)"):
        png = quillmark.render("(02)09501101530003")
    assert zbar(raster(png, "png", tmp_path), ["code128"]) == ["CODE-128:0209501101530003"]
    for call in (quillmark.render, quillmark.encode):
        with pytest.raises(quillmark.EncodeError) as refused:
            call("(02)09501101530003", gs1_strict=True)
        assert refused.value.reason == "GS1 (02): needs (37) beside it on the item"
    with pytest.raises(quillmark.EncodeError) as refused:
        quillmark.save(tmp_path / "x.svg", "(02)09501101530003", gs1_strict=True)
    assert not (tmp_path / "x.svg").exists()
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        quillmark.render("(01)09501101530003(10)ABC", gs1_strict=True)
    with pytest.raises(quillmark.EncodeError, match=r"GS1 \(420\): may not be used with \(421\)"):
        quillmark.render("(420)12345(421)2761234")


LINKS = [
    ("(01)09506000134352(10)ABC123(17)261231", None, "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231"),
    ("(01)09506000134352(21)A/B", "https://example.com/p/", "https://example.com/p/01/09506000134352/21/A%2FB"),
]


@pytest.mark.parametrize("elements, domain, uri", LINKS)
def test_digital_links_both_ways(elements, domain, uri) -> None:
    assert quillmark.to_digital_link(elements, domain) == uri
    assert quillmark.from_digital_link(uri) == elements


def test_digital_link_refusals_are_the_librarys() -> None:
    with pytest.raises(quillmark.EncodeError) as refused:
        quillmark.from_digital_link("https://id.gs1.org/01/09506000134352?17=261331")
    assert refused.value.reason == "GS1 (17): 261331 is not a date (YYMMDD)"
    with pytest.raises(quillmark.EncodeError, match=r"GS1 Digital Link \(01\): its qualifiers go in the order"):
        quillmark.from_digital_link("https://id.gs1.org/01/09506000134352/21/1/10/A")


@pytest.mark.skipif(not os.environ.get("QUILLMARK_PROGRAM"), reason="the program is not built")
def test_the_program_says_the_same() -> None:
    program = os.environ["QUILLMARK_PROGRAM"]
    for strings, missing in LABELS:
        result = subprocess.run([program, "--gs1-check", *strings], capture_output=True, text=True)
        assert result.returncode == 0
        assert result.stderr == (f"quillmark: warning: {missing}\n" if missing else "")
    for elements, domain, uri in LINKS:
        extra = ["--domain", domain] if domain else []
        result = subprocess.run([program, "--to-digital-link", elements, *extra], capture_output=True, text=True)
        assert result.stdout == uri + "\n"
