"""rovodivur.diff: the tool's dictionary diff from Python, on the sample pairs."""

import json
import subprocess

import pytest

import rovodivur
from conftest import SOURCE_DIR

PAIRS = SOURCE_DIR / "tests" / "model" / "pairs"


def load(name, ix=False):
    return rovodivur.Dictionary.load(PAIRS / f"{name}.xml", ix=ix)


def test_an_inserted_field_breaks_positional_readers_only():
    report = rovodivur.diff(load("base", ix=True), load("inserted", ix=True))
    assert report["generation"] == "ix"
    assert report["wire"] == ["ix1", "ix2"]
    assert report["breaking"] is True
    assert report["counts"] == {"breaking": 2, "safe": 0, "display": 0}
    first = report["changes"][0]
    where = (first["subject"], first["id"], first["field"], first["change"])
    assert where == ("structure", 10, 105, "inserted")
    assert first["effects"]["ix1"] == {"request": "breaking", "answer": "none"}
    assert first["effects"]["ix2"] == {"request": "safe", "answer": "none"}
    tagged = rovodivur.diff(load("base", ix=True), load("inserted", ix=True), wire=["ix2"])
    assert tagged["breaking"] is False
    assert [c["class"] for c in tagged["changes"]] == ["safe", "safe"]


def test_captions_come_as_str_and_mappers_count():
    report = rovodivur.diff(load("base"), load("display"))
    captions = [c for c in report["changes"] if c["change"] == "caption"]
    assert [(c["old"], c["new"]) for c in captions] == [("code", "证券代码")]
    mapped = load("base")
    mapped.load_mapper(str(PAIRS / "mapper.xml"))
    view = rovodivur.diff(load("base"), mapped)
    assert [c["change"] for c in view["changes"]] == ["caption", "shown order"]


@pytest.mark.parametrize("name", ["removed", "cache_cleared", "structures", "scope"])
def test_the_same_document_as_the_tool(tool, name):
    args = [tool, "dict", "diff", str(PAIRS / "base.xml"), str(PAIRS / f"{name}.xml"), "--ix",
            "--json"]
    done = subprocess.run(args, capture_output=True, check=False, cwd=SOURCE_DIR)
    assert done.returncode in (0, 3), done.stderr
    from_tool = json.loads(done.stdout)
    report = rovodivur.diff(load("base", ix=True), load(name, ix=True))
    for member in ("generation", "wire", "breaking", "counts", "changes"):
        assert report[member] == from_tool[member]
    assert done.returncode == (3 if report["breaking"] else 0)


def test_refused_pairs_and_wire_forms():
    with pytest.raises(rovodivur.Error):
        rovodivur.diff(load("base"), load("base", ix=True))
    with pytest.raises(rovodivur.UsageError):
        rovodivur.diff(load("base"), load("base"), wire="ix2")
    with pytest.raises(rovodivur.UsageError):
        rovodivur.diff(load("base"), load("base"), wire="ix3")
