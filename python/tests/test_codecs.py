"""The value codecs as bytes -> bytes: known values, round trips, refusals with offsets."""

import pytest

import rovodivur

PAIRS = [
    (rovodivur.escape, rovodivur.unescape),
    (rovodivur.base64_encode, rovodivur.base64_decode),
    (rovodivur.encode_4x, rovodivur.decode_4x),
]


@pytest.mark.parametrize(
    "codec, data, expected",
    [
        (rovodivur.escape, b"a|b\\c\r\n\x00\x0f", b"a\\sb\\\\c\\r\\n\\0\\f"),
        (rovodivur.base64_encode, b"hello", b"aGVsbG8="),
        (rovodivur.base64_decode, b"aGVs\nbG8=", b"hello"),
        (rovodivur.encode_4x, b"AB", b"330331"),
        (rovodivur.decode_4x, b"330331\n", b"AB"),
        (rovodivur.gbk_to_big5, "发".encode("gbk"), "發".encode("cp950")),
        (rovodivur.big5_to_gbk, "發".encode("cp950"), "发".encode("gbk")),
        (rovodivur.escape, b"", b""),
    ],
)
def test_known_values(codec, data, expected):
    assert codec(data) == expected


@pytest.mark.parametrize("encode, decode", PAIRS)
@pytest.mark.parametrize("data", [b"x", bytes(range(1, 256)), b"long|value\r\n" * 5000])
def test_round_trips(encode, decode, data):
    assert decode(encode(data)) == data


def test_inputs_are_any_bytes_like_object():
    assert rovodivur.escape(bytearray(b"|")) == rovodivur.escape(memoryview(b"|")) == b"\\s"
    with pytest.raises(TypeError):
        rovodivur.escape("text")


@pytest.mark.parametrize(
    "codec, data, offset",
    [
        (rovodivur.unescape, b"ab\\q", 2),
        (rovodivur.unescape, b"abc\\", 3),
        (rovodivur.base64_decode, b"aGV*", 3),
        (rovodivur.decode_4x, b"33033x", 5),
        (rovodivur.encode_4x, b"a\x00b", 1),
        # bytes that are not text of the code page converted from
        (rovodivur.gbk_to_big5, b"ab\xff", 2),
        (rovodivur.gbk_to_big5, "发".encode("utf-8"), 2),
        (rovodivur.big5_to_gbk, b"\xb5\x6f\x81", 2),
    ],
)
def test_refusals_name_the_offset(codec, data, offset):
    with pytest.raises(rovodivur.Error) as e:
        codec(data)
    assert e.value.offset == offset
    assert f"byte offset {offset}" in str(e.value)


def test_code_page_conversions_take_text():
    """A str is text whatever the terminal's bytes were; bytes are the code page's."""
    assert rovodivur.gbk_to_big5("发") == rovodivur.gbk_to_big5("发".encode("gbk"))
    assert rovodivur.gbk_to_big5("发") == "發".encode("cp950")
    assert rovodivur.big5_to_gbk("發") == "发".encode("gbk")
    with pytest.raises(rovodivur.Error, match="lacks"):
        rovodivur.gbk_to_big5("\U0001F600")


def test_refusals_without_a_position_have_no_offset():
    with pytest.raises(rovodivur.Error) as e:
        rovodivur.decode_4x(b"33033")
    assert e.value.offset is None


def test_key_file_follows_the_librarys_rule(tmp_path, field_key):
    """set_field_key_file refuses what the library refuses for ROVODIVUR_FIELD_KEY_FILE, with
    the same reason; a file for its owner alone sets the key."""
    path = tmp_path / "field.key"
    path.write_text(field_key.hex())
    path.chmod(0o644)
    with pytest.raises(rovodivur.Error) as refused:
        rovodivur.set_field_key_file(path)
    assert str(refused.value) == (
        f"{path}: refused as a key file: it may be read or written by other users than its owner")
    with pytest.raises(rovodivur.Error, match="refused as a key file: it is not a regular file"):
        rovodivur.set_field_key_file(tmp_path)
    path.write_text("00112x")
    path.chmod(0o600)
    with pytest.raises(rovodivur.Error, match="neither a hex digit nor white space at byte offset 5"):
        rovodivur.set_field_key_file(str(path))
    path.write_text(field_key.hex())
    rovodivur.set_field_key_file(path)
