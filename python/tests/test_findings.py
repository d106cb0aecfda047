"""Damage is a result: Message.findings with byte offsets, strict=True raising rovodivur.Error
at the first finding, and the next-page identifier in the same words as the tool."""

import json
import subprocess

import pytest

import rovodivur
from conftest import TRADING

ORDERS = [{1023: "A0001"}, {1023: "A0002"}, {1023: "A0003"}]


def answer(dictionary, **kw):
    return rovodivur.encode_answer(dictionary, 109, ORDERS, return_text="ok",
                                   cookies={1004: "0101"}, attachment=b"RCPT\x01", **kw)


def test_whole_capture_has_no_findings(legacy):
    msg = rovodivur.decode(answer(legacy), legacy, struct=109, strict=True)
    assert msg.findings == [] and len(msg) == 3


def test_capture_cut_at_every_position(legacy):
    """Every cut is refused or read with findings inside the cut bytes; only the whole text
    without its attachment trailer, and the capture without its last NUL, are whole."""
    wire = answer(legacy)
    text_end = wire.index(b"\x00")
    for cut in range(len(wire)):
        data = wire[:cut]
        try:
            msg = rovodivur.decode(data, legacy, struct=109)
        except rovodivur.Error:
            continue
        if cut in (text_end, text_end + 1, len(wire) - 1):
            assert msg.findings == [], cut
            continue
        assert msg.findings, cut
        assert all(0 <= f.offset <= cut for f in msg.findings), cut
        with pytest.raises(rovodivur.Error) as refused:
            rovodivur.decode(data, legacy, struct=109, strict=True)
        assert refused.value.offset == msg.findings[0].offset
        assert f"byte offset {msg.findings[0].offset}: " in str(refused.value)


def test_wrong_dictionary_counts_values(legacy):
    """The answer of structure 109 read as structure 105: every line holds too many values."""
    wire = answer(legacy)
    msg = rovodivur.decode(wire, legacy, struct=105)
    assert len(msg) == 3
    assert [f.offset for f in msg.findings] == [
        i + 2 for i in range(len(wire)) if wire[i:i + 2] == b"\r\n"][:3]
    assert msg.findings[0].what.startswith("record 1 holds 10 values, the message has ")
    assert msg.notes == [f.what for f in msg.findings]


def test_wrong_generation(legacy, ix):
    package = rovodivur.encode(ix, 102, {1011: "600000"}, version=2)
    msg = rovodivur.decode(package, legacy, struct=102)
    assert msg.findings[0].offset == 0
    assert "an IX package, not a legacy message" in msg.findings[0].what
    with pytest.raises(rovodivur.Error) as refused:
        rovodivur.decode(package, legacy, struct=102, strict=True)
    assert refused.value.offset == 0
    assert "--" not in str(refused.value)


def test_next_page_is_the_identifier_as_in_the_tool(legacy, tool, tmp_path):
    wire = answer(legacy, next_page="A0003")
    assert b"|PA0003|" in wire
    assert rovodivur.decode(wire, legacy, struct=109).next_page == "A0003"
    assert rovodivur.decode(answer(legacy), legacy, struct=109).next_page is None
    capture = tmp_path / "answer.bin"
    capture.write_bytes(wire)
    shown = subprocess.run([tool, "msg", "decode", "--dict", str(TRADING), "--struct", "109",
                            "--json", str(capture)], capture_output=True, check=True)
    assert json.loads(shown.stdout)["return"]["nextPage"] == "A0003"


def test_tool_shows_what_it_read_and_lists_the_findings(legacy, tool, tmp_path):
    wire = answer(legacy)
    capture = tmp_path / "cut.bin"
    capture.write_bytes(wire[:wire.index(b"A0003") + 3])
    msg = rovodivur.decode(capture.read_bytes(), legacy, struct=109)
    args = [tool, "msg", "decode", "--dict", str(TRADING), "--struct", "109", str(capture)]
    shown = subprocess.run(args + ["--json"], capture_output=True)
    assert shown.returncode == 4
    doc = json.loads(shown.stdout)
    assert [(f["offset"], f["what"]) for f in doc["findings"]] == [
        (f.offset, f.what) for f in msg.findings]
    assert shown.stderr.decode().splitlines() == [
        f"rovodivur: {capture}: byte offset {f.offset}: {f.what}" for f in msg.findings]
    strict = subprocess.run(args + ["--strict"], capture_output=True)
    assert strict.returncode == 1 and strict.stdout == b""
    assert strict.stderr.decode() == (
        f"rovodivur: {capture}: byte offset {msg.findings[0].offset}: {msg.findings[0].what}\n")


def test_capture_read_with_another_dictionary():
    """A request written with a dictionary whose structure 10 gained a field, read with the
    one before: its line holds one value more than the reader's structure has fields."""
    from conftest import SOURCE_DIR
    pairs = SOURCE_DIR / "tests" / "model" / "pairs"
    writer = rovodivur.Dictionary.load(pairs / "inserted.xml")
    reader = rovodivur.Dictionary.load(pairs / "base.xml")
    request = rovodivur.encode(writer, 10, {103: "S1", 105: "memo", 100: "600000"})
    assert rovodivur.decode(request, writer, struct=10, strict=True).findings == []
    msg = rovodivur.decode(request, reader, struct=10)
    assert [(f.offset, f.what) for f in msg.findings] == [
        (0, "record 1 holds 5 values, the message has 4 fields")]
    with pytest.raises(rovodivur.Error) as refused:
        rovodivur.decode(request, reader, struct=10, strict=True)
    assert refused.value.offset == 0
