"""decode, encode and encode_answer: round trips of both generations, every part of an answer."""

import gc

import pytest

import rovodivur
from conftest import KEY, TRADING

ORDERS = [
    {1023: "A0001", 1024: "09:31:05", 1011: "600000", 1012: "浦发银行", 1020: "B",
     1021: "7.85", 1022: "1000", 1026: "1000", 1025: "已成", 1032: "P1"},
    {1023: "A0002", 1012: "贵州|茅台\r\n", 1025: "部成"},
]


@pytest.fixture(params=["legacy", "ix"])
def dictionary(request, legacy, ix):
    return legacy if request.param == "legacy" else ix


def test_request_round_trip_by_id_and_by_description(legacy):
    data = rovodivur.encode(legacy, 108, {1030: "20240101", "终止日期": "20240131", 1033: 3})
    assert data == b"||20240101|20240131||3|\r\n\x00"
    msg = rovodivur.decode(data, legacy, struct=108)
    assert (msg.generation, msg.role, msg.struct_id) == ("legacy", "request", 108)
    assert msg.return_code is None and msg.next_page is None
    (record,) = msg.records
    assert record[1030] == "20240101"
    assert record["终止日期"] == "20240131"
    assert record.get("起始日期") == "20240101"
    assert record.get("nothing", "-") == "-"
    assert record[1033] == "3"
    assert list(record) == [1003, 1001, 1030, 1031, 1032, 1033]
    assert [c.description for c in msg.fields][:2] == ["会话令牌", "资金账号"]


def test_ix_request_versions(ix):
    data = rovodivur.encode(ix, 102, {1010: "SH", 1011: "600000"})
    msg = rovodivur.decode(data, ix, struct=102)
    assert msg.generation == "ix" and msg.role == "request"
    assert msg[0][1011] == "600000"
    v1 = rovodivur.encode(ix, 102, [None, "SH", "600000"], version=1)
    assert rovodivur.decode(v1, ix, struct=102).package_version == 1
    v2 = rovodivur.encode(ix, 102, {1011: "600000"}, version=2)
    msg2 = rovodivur.decode(v2, ix)
    assert (msg2.package_version, msg2.struct_id, msg2[0][1011]) == (2, 102, "600000")


def test_answer_with_every_part(dictionary):
    data = rovodivur.encode_answer(
        dictionary, 109, ORDERS, return_code=0, return_text="查询成功",
        cookies={1004: "0101", 1003: "8A3F"}, next_page="A0002", attachment=b"RCPT\x00\x01")
    msg = rovodivur.decode(data, dictionary, struct=109)
    assert msg.role == "answer"
    assert (msg.return_code, msg.return_text, msg.total) == (0, "查询成功", 2)
    assert msg.cookies == {1004: "0101", 1003: "8A3F"}
    assert msg.cookies_text == "1004=0101&1003=8A3F"
    assert msg.next_page == "A0002"
    assert msg.attachment == b"RCPT\x00\x01"
    assert len(msg) == 2
    assert msg[0].as_dict() == ORDERS[0]
    assert msg[1][1012] == "贵州|茅台\r\n"
    assert msg[1][1024] == ""
    assert msg[1].raw(1012) == "贵州|茅台\r\n".encode("gbk")
    assert not msg[1].is_secret(1012)


def test_answer_records_as_sequences_and_an_error_answer(dictionary):
    data = rovodivur.encode_answer(dictionary, 105, [["A1", "10:00:00"], ["A2"]],
                                   return_code=-1, return_text="busy", total=7,
                                   cookies="1004=9")
    msg = rovodivur.decode(data, dictionary, struct=105)
    assert [r.as_dict() for r in msg] == [{1023: "A1", 1024: "10:00:00"},
                                        {1023: "A2", 1024: ""}]
    assert (msg.return_code, msg.return_text, msg.total, msg.cookies) == (-1, "busy", 7,
                                                                         {1004: "9"})
    assert msg.attachment is None


def test_ix_answer_in_the_format_of_the_request(ix):
    request = rovodivur.decode(rovodivur.encode(ix, 102, {1011: "600000"}, version=2), ix)
    data = rovodivur.encode_answer(ix, 103, [{1011: "600000", 1012: "浦发银行"}], request=request)
    msg = rovodivur.decode(data, ix)
    assert (msg.struct_id, msg.package_version, msg[0][1012]) == (103, 2, "浦发银行")
    v1 = rovodivur.encode_answer(ix, 103, [{1011: "1"}], version=1)
    assert rovodivur.decode(v1, ix, struct=103).package_version == 1


def test_secrets_need_the_key_to_read(dictionary):
    data = rovodivur.encode(dictionary, 100, {1001: "12345678", 1002: "pass"}, secret=[1002],
                            key=KEY)
    msg = rovodivur.decode(data, dictionary, struct=100)
    assert msg[0][1002] == "pass" and msg[0].is_secret(1002)
    assert msg[0][1001] == "12345678" and not msg[0].is_secret(1001)
    assert msg[0].raw(1002) == b"pass"


def test_a_secret_read_without_the_key_shows_as_secret(legacy):
    # A fresh interpreter has no key: the value reads as Secret with its wire text.
    import os
    import subprocess
    import sys
    data = rovodivur.encode(legacy, 100, {1002: "pass"}, secret=[1002])
    code = (
        "import sys, rovodivur\n"
        "d = rovodivur.Dictionary.load(sys.argv[1])\n"
        "v = rovodivur.decode(sys.stdin.buffer.read(), d, struct=100)[0][1002]\n"
        "print(type(v).__name__, str(v), len(v.wire) % 4 == 0 and len(v.wire) >= 12)\n"
    )
    env = {k: v for k, v in os.environ.items() if k != "ROVODIVUR_FIELD_KEY_FILE"}
    out = subprocess.run([sys.executable, "-c", code, legacy.path], input=data,
                         capture_output=True, check=True, env=env)
    assert out.stdout.decode().split() == ["Secret", "<secret>", "True"]


@pytest.mark.parametrize(
    "call, text",
    [
        (lambda d: rovodivur.encode(d, 9999, {}), "structure 9999: not in"),
        (lambda d: rovodivur.encode(d, 108, {9999: "x"}), "field 9999 is not in structure 108"),
        (lambda d: rovodivur.encode(d, 108, {1030: "a\x00b"}), "NUL"),
        (lambda d: rovodivur.encode(d, 108, {1030: "€"}), "code page 936 lacks"),
        (lambda d: rovodivur.encode(d, 108, {1030: 1.5}), "not float"),
        (lambda d: rovodivur.encode(d, 108, "1030=x"), "mapping"),
        (lambda d: rovodivur.encode_answer(d, 109, [{1023: "x"}], attachment=b"x" * 70000),
         "at most 65535"),
        (lambda d: rovodivur.encode_answer(d, 109, [list("x" * 11)]), "11 values"),
        (lambda d: rovodivur.decode(b"x", d, struct=0), "1 to 65535"),
        (lambda d: rovodivur.encode(d, 100, {1001: "1"}, key=b"abc"), "4 to 56 bytes"),
        (lambda d: rovodivur.encode(d, 108, {}, version=3), "an IX package is version 1 or 2"),
        (lambda d: rovodivur.encode_answer(d, 109, [], version=0),
         "an IX package is version 1 or 2"),
    ],
)
def test_refused_requests_raise_error(legacy, call, text):
    with pytest.raises(rovodivur.Error, match=text):
        call(legacy)


# Simplified in GBK, traditional in Big5: the library converts between the two.
SIMPLIFIED = "浦发银行"
TRADITIONAL = "浦發銀行"


@pytest.mark.parametrize("ix", [False, True])
@pytest.mark.parametrize(
    "code_pages, given, wire",
    [
        ((950, 936), SIMPLIFIED, TRADITIONAL.encode("cp950")),  # Big5 messages, GBK values
        ((936, 950), TRADITIONAL, SIMPLIFIED.encode("gbk")),  # GBK messages, Big5 values
    ],
)
def test_code_page_950_on_either_side_of_the_messages(ix, code_pages, given, wire):
    d = rovodivur.Dictionary.load(TRADING, ix=ix, code_pages=code_pages)
    assert (d.data_code_page, d.user_code_page) == code_pages
    # IX version 1 writes the same lines as the legacy generation.
    version = {"version": 1} if ix else {}
    data = rovodivur.encode(d, 108, {1030: given}, **version)
    assert data == b"||" + wire + b"||||\r\n\x00"
    msg = rovodivur.decode(data, d, struct=108)
    assert msg.code_page == code_pages[1]
    assert msg[0][1030] == given
    assert msg[0].raw(1030) == given.encode("cp950" if code_pages[1] == 950 else "gbk")
    answer = rovodivur.encode_answer(d, 109, [{1012: given}], return_text=given, **version)
    assert answer == b"0|" + wire + b"|1|||\r\n|||" + wire + b"|||||||\r\n\x00"
    read = rovodivur.decode(answer, d, struct=109)
    assert (read[0][1012], read.return_text) == (given, given)


def test_a_legacy_message_needs_its_structure(legacy):
    with pytest.raises(rovodivur.UsageError):
        rovodivur.decode(b"|\r\n\x00", legacy)


def test_every_kind_of_buffer_reads_alike(dictionary):
    data = rovodivur.encode_answer(dictionary, 109, ORDERS, return_text="ok")
    assert data.endswith(b"\x00")
    framed = bytearray(b"##" + data + b"##")
    for given in (data, data.rstrip(b"\x00"), bytearray(data), memoryview(framed)[2:-2],
                  memoryview(framed)[2:-3]):
        msg = rovodivur.decode(given, dictionary, struct=109)
        assert [r.as_dict() for r in msg] == [dict.fromkeys(ORDERS[0], "") | r for r in ORDERS]
        assert msg.return_text == "ok"


def test_repeated_values_read_back_exactly(dictionary):
    # Values that repeat share their str; values alike in length, head and tail must not.
    shapes = [f"{'x' * (i % 20)}{i:03d}{'y' * (i % 7)}" for i in range(120)] + ["", "7", "77"]
    records = [{1023: shapes[i % len(shapes)], 1012: "浦发银行" if i % 3 else "平安银行",
                1020: "BS"[i % 2]} for i in range(1000)]
    msg = rovodivur.decode(rovodivur.encode_answer(dictionary, 109, records), dictionary,
                           struct=109)
    assert [(r[1023], r[1012], r[1020]) for r in msg] == [
        (r[1023], r[1012], r[1020]) for r in records]


def test_values_outlive_the_input(legacy):
    data = bytearray(rovodivur.encode_answer(legacy, 109, ORDERS))
    msg = rovodivur.decode(data, legacy, struct=109)
    data[:] = b"\xff" * len(data)
    del data
    gc.collect()
    assert msg[0][1012] == "浦发银行"
    assert msg[0].raw(1023) == b"A0001"


def test_records_are_dicts_that_outlive_their_message(legacy):
    record = rovodivur.decode(rovodivur.encode_answer(legacy, 109, ORDERS), legacy,
                              struct=109)[0]
    gc.collect()
    assert isinstance(record, dict) and isinstance(record, rovodivur.Record)
    assert record["委托编号"] == "A0001" and record.raw("委托编号") == b"A0001"
    with pytest.raises(KeyError):
        record["no such field"]
