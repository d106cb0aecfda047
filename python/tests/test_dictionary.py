"""Dictionary.load and what a dictionary tells: every source kind, lookups, writing back."""

import pytest

import rovodivur
from conftest import EXAMPLES, TRADING


def test_xml_file_reads_version_code_pages_fields_and_structures(legacy):
    assert legacy.generation == "legacy"
    assert legacy.source == "XML file"
    assert legacy.version == 0x020A
    assert legacy.version_text == "2.10 (0x020A)"
    assert (legacy.data_code_page, legacy.user_code_page) == (936, 936)
    assert legacy.structures[108] == (1003, 1001, 1030, 1031, 1032, 1033)
    account = legacy.field(1001)
    assert (account.id, account.type, account.align, account.width) == (1001, 1, 1, 12)
    assert account.description == "资金账号"
    assert account.description_bytes == "资金账号".encode("gbk")
    assert [f.id for f in legacy.fields][:3] == [1001, 1002, 1003]


def test_ix_reading_of_the_same_file(ix):
    assert ix.generation == "ix"
    assert ix.structures[102] == (1003, 1010, 1011)
    assert ix.structure_refs(102) == [(1003, 0, 0), (1010, 0, 0), (1011, 0, 0)]


def test_lookups_of_what_is_not_there_raise_key_error(legacy):
    with pytest.raises(KeyError):
        legacy.field(9999)
    with pytest.raises(KeyError):
        legacy.structure_refs(9999)


@pytest.mark.parametrize("ix", [False, True])
def test_image_and_xml_round_trip_by_path_and_bytes(tmp_path, ix):
    d = rovodivur.Dictionary.load(TRADING, ix=ix)
    image = d.to_image()
    from_bytes = rovodivur.Dictionary.load(image, ix=ix)
    assert from_bytes.source == ("IX image" if ix else "legacy image")
    assert from_bytes.path == "<bytes>"
    path = tmp_path / "dict.img"
    path.write_bytes(image)
    from_path = rovodivur.Dictionary.load(str(path), kind="ix-image" if ix else "legacy-image")
    xml = rovodivur.Dictionary.load(d.to_xml(), ix=ix)
    for other in (from_bytes, from_path, xml):
        assert other.structures == d.structures
        assert [(f.id, f.width, f.description) for f in other.fields] == [
            (f.id, f.width, f.description) for f in d.fields
        ]
        assert other.to_image() == image


def test_every_example_dictionary_loads():
    for path in sorted(EXAMPLES.glob("*.xml")):
        if "mapper" in path.name:
            continue
        for ix in (False, True):
            d = rovodivur.Dictionary.load(path, ix=ix)
            assert d.structures, path


def test_mapper_changes_the_view():
    d = rovodivur.Dictionary.load(EXAMPLES / "dictionary.xml")
    d.load_mapper(str(EXAMPLES / "fields_mapper.xml"))
    assert d.structures[11] == (101, 100)
    assert d.field(101).description == "amount"


@pytest.mark.parametrize(
    "source, kind, text",
    [
        (b"", None, "not a dictionary"),
        (b"\x01\x02\x03", None, "not a dictionary"),
        (b"<root>", None, "<bytes>: malformed XML, line 1, column "),
        (b"\x00" * 64, "legacy-image", "not a legacy dictionary image"),
        (b"\x00" * 64, "ix-image", "not an IX dictionary image"),
        ("/nonexistent/dict.xml", None, "cannot open"),
    ],
)
def test_refused_sources_raise_error(source, kind, text):
    with pytest.raises(rovodivur.Error, match=text):
        rovodivur.Dictionary.load(source, kind=kind)


@pytest.mark.parametrize("code_pages", [(936, 1252), (0, 936), (65001, 65001)])
def test_code_pages_other_than_gbk_and_big5_are_refused(code_pages):
    with pytest.raises(rovodivur.Error, match="neither 936 \\(GBK\\) nor 950 \\(Big5\\)"):
        rovodivur.Dictionary.load(TRADING, code_pages=code_pages)


def test_a_kind_that_is_none_is_a_usage_error():
    with pytest.raises(rovodivur.UsageError):
        rovodivur.Dictionary.load(TRADING, kind="json")


def test_refused_xml_bytes_name_no_temporary_file():
    with pytest.raises(rovodivur.Error) as e:
        rovodivur.Dictionary.load(b"<?xml version='1.0'?><root><x></root>")
    assert "<bytes>" in str(e.value) and "tmp" not in str(e.value)


@pytest.mark.parametrize("ix", [False, True])
@pytest.mark.parametrize(
    "name, text, message",
    [
        ("page.html", "<html><head/><body/></html>",
         "not a dictionary file: its root element is <html>, holding <head>, <body>"),
        ("mapper.xml", (EXAMPLES / "trading_mapper.xml").read_bytes(),
         "not a dictionary file: its root element is <FielderMapper>, holding <NamesMapper>, "
         "<OrdersMapper>"),
        ("mismatch.xml", "<root>\n  <fields>\n    <field id='1'>\n  </fields>\n</root>\n",
         "malformed XML, line 4, column 5: Start-end tags mismatch"),
        ("comment.xml", "<root>\n <!-- a note -->\n <fields/>\n</root>\n",
         "line 2, column 2: a comment, which a dictionary file cannot hold"),
    ],
)
def test_wrong_files_and_xml_errors_say_what_and_where(tmp_path, name, text, message, ix):
    path = tmp_path / name
    if isinstance(text, str):
        path.write_text(text)
    else:
        path.write_bytes(text)
    with pytest.raises(rovodivur.Error) as refused:
        rovodivur.Dictionary.load(path, ix=ix)
    assert str(refused.value) == f"{path}: {message}"
    with pytest.raises(rovodivur.Error) as from_bytes:
        rovodivur.Dictionary.load(path.read_bytes(), ix=ix)
    assert str(from_bytes.value).endswith(message)


def test_messages_name_no_command_line_option(tmp_path, legacy, ix):
    """The package's messages use its own words: arguments, never the tool's options."""
    (tmp_path / "junk.bin").write_bytes(b"\x01\x02\x03")
    refusals = [
        lambda: rovodivur.Dictionary.load(tmp_path / "junk.bin"),
        lambda: rovodivur.Dictionary.load(tmp_path / "junk.bin", kind="png"),
        lambda: rovodivur.decode(b"1|2|\r\n", ix),
        lambda: rovodivur.diff(legacy, ix),
        lambda: rovodivur.diff(legacy, legacy, wire="ix3"),
        lambda: rovodivur.decode(b"IX,SPEC=2834,STRUCT=102\r\n", legacy, struct=102, strict=True),
    ]
    for refuse in refusals:
        with pytest.raises(rovodivur.Error) as refused:
            refuse()
        assert "--" not in str(refused.value), str(refused.value)


def test_images_take_the_size_the_library_gives(tmp_path):
    """3,000 field records, beyond any first guess of a buffer: the image is exactly its
    layout's bytes and reads back."""
    fields = "".join(f'<field id="{i}" name="F{i}" desc="field"/>' for i in range(100, 3100))
    path = tmp_path / "big.xml"
    path.write_text(f"<root><version>1.50</version><fields>{fields}</fields><sessions><session>"
                    '<request id="10"><F100/><F101/></request></session></sessions></root>')
    image = rovodivur.Dictionary.load(path).to_image()
    assert len(image) == 2 + 35 * 3000 + 2 + (4 + 2 * 2) + 8 + 4
    assert len(rovodivur.Dictionary.load(image).fields) == 3000
