"""GS1 data in the ecc200 package: the shared table of verdicts
(tests/gs1/verdict_cases.txt, which the library call and the command-line
reader run too) through parse_gs1, and a GS1 symbol read from a picture.
"""
import os

import pytest

import ecc200
from test_read import ROOT, needs_zint, zint_png

CASES = os.path.join(ROOT, "tests", "gs1", "verdict_cases.txt")


def verdict_cases():
    cases = []
    with open(CASES, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            data, verdict, ai, error, _ = line.rstrip("\n").split("\t")
            cases.append((data.replace("<GS>", "\x1d"), verdict == "valid",
                          None if ai == "-" else ai, None if error == "-" else error))
    return cases


@pytest.mark.parametrize("data,valid,ai,error", verdict_cases())
def test_parse_gs1_gives_the_verdict_and_the_first_error(data, valid, ai, error):
    gs1 = ecc200.parse_gs1(data)
    assert gs1.valid is valid
    assert gs1.digital_link is data.startswith("http")
    if valid:
        assert gs1.errors == []
        assert gs1.bracketed is not None
    else:
        assert (gs1.errors[0].ai, gs1.errors[0].error) == (ai, error)
        assert "AI (%s)" % ai in gs1.errors[0].message


def test_parse_gs1_takes_bytes_and_refuses_other_types():
    from_bytes = ecc200.parse_gs1(b"0109521234543213\x1d10ABC")
    assert [(e.ai, e.title, e.value) for e in from_bytes.elements] == [
        ("01", "GTIN", "09521234543213"), ("10", "BATCH/LOT", "ABC")]
    assert from_bytes.bracketed == "(01)09521234543213(10)ABC"
    assert ecc200.parse_gs1(bytearray(b"0109521234543213")).valid
    with pytest.raises(TypeError, match="data"):
        ecc200.parse_gs1(109521234543213)


@needs_zint
def test_a_gs1_symbol_carries_its_elements(tmp_path):
    path = zint_png(tmp_path, "gs1", "[01]09521234543210[17]261331[10]ABC", "--gs1", "--gs1nocheck")
    [symbol] = ecc200.read(path)
    assert symbol.gs1 is True
    assert symbol.text_encoding == "ISO-8859-1"
    gs1 = symbol.gs1_data
    assert gs1.valid is False
    assert gs1.bracketed == "(01)09521234543210(17)261331(10)ABC"
    assert [e.ai for e in gs1.elements] == ["01", "17", "10"]
    assert [(e.ai, e.error) for e in gs1.errors] == [("01", "check_digit"), ("17", "bad_month")]


@needs_zint
def test_other_symbols_have_no_gs1_data_and_tell_their_encoding(tmp_path):
    [plain] = ecc200.read(zint_png(tmp_path, "plain", "plain text"))
    assert plain.gs1_data is None
    assert (plain.text_encoding, plain.text_encoding_guessed) == ("ISO-8859-1", False)
    [utf8] = ecc200.read(zint_png(tmp_path, "utf8", "Grüße ✓", "--binary"))
    assert utf8.text == "Grüße ✓"
    assert (utf8.text_encoding, utf8.text_encoding_guessed) == ("UTF-8", True)
    [exact] = ecc200.read_exact(zint_png(tmp_path, "exact", "[01]09521234543213", "--gs1"))
    assert exact.gs1_data is None
