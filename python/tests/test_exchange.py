"""The demo's exchanges replayed from Python against C++: the request is written here and
read by the C++ side (a host program on the public API, and the rovodivur tool), and what
the C++ side writes is read back here."""

import json
import subprocess

import rovodivur
from conftest import TRADING


def run(*args, data):
    return subprocess.run(list(args), input=data, capture_output=True, check=True).stdout


def readable(data):
    """The tool's readable form of ASCII wire text (its NUL left out)."""
    return data[:-1].decode("ascii").replace("\r", "\\x0D").replace("\n", "\\x0A")


def test_ix_quote_node_side(ix, host, tool):
    request = rovodivur.encode(
        ix, 102, {(1003, "session"): "8A3F2C9D", (1010, "market"): "SH", (1011, "code"): "600000"})
    # Byte for byte the request of the tool's demo.
    demo = json.loads(run(tool, "demo", "--json", "--examples", str(TRADING.parent), data=b""))
    assert readable(request) == demo["steps"][3]["wire"]
    answer = rovodivur.decode(run(host, "ix", str(TRADING), data=request), ix)
    assert (answer.role, answer.struct_id, answer.package_version) == ("answer", 103, 2)
    assert (answer.return_code, answer.return_text, answer.total) == (0, "行情", 1)
    assert answer[0].as_dict() == {1011: "600000", 1012: "浦发银行", 1013: "7.85",
                                   1014: "7.84", 1015: "7.86", 1016: "1520300"}


def test_legacy_order_query_with_a_secret_account(legacy, host, key_file):
    request = rovodivur.encode(legacy, 108, {1001: "12345678", 1030: "20240101",
                                             1031: "20240131", 1033: 3}, secret=[1001])
    answer = rovodivur.decode(run(host, "legacy", str(TRADING), key_file, data=request),
                              legacy, struct=109)
    assert (answer.return_code, answer.return_text, answer.total) == (0, "查询成功", 1)
    assert (answer.cookies, answer.next_page, answer.attachment) == (
        {1004: "0101"}, "A0001", b"RCPT\x01")
    order = answer[0]
    assert order["委托时间"] == "20240101"
    assert order[1032] == "12345678"  # the host decrypted the account
    assert order[1012] == "浦发银行" and order[1025] == "已成"


def test_the_tool_reads_what_python_writes_and_back(legacy, tool, key_file):
    request = rovodivur.encode(legacy, 108, {1030: "20240101", 1031: "20240131"})
    shown = json.loads(run(tool, "msg", "decode", "--dict", str(TRADING), "--struct", "108",
                           "--json", data=request))
    assert shown["records"] == [["", "", "20240101", "20240131", "", ""]]
    written = run(tool, "msg", "encode", "--dict", str(TRADING), "--struct", "108", "--raw",
                  "1001=12345678", "1030=20240101", "--secret", "1001", "--key-file", key_file,
                  data=b"")
    assert written != request
    msg = rovodivur.decode(written, legacy, struct=108)
    assert msg[0][1001] == "12345678" and msg[0].is_secret(1001)


def test_the_tool_reads_a_python_answer(ix, tool):
    answer = rovodivur.encode_answer(ix, 103, [{1011: "600000", 1012: "浦发银行"}],
                                     return_text="ok", cookies={1004: "0101"})
    shown = json.loads(run(tool, "msg", "decode", "--ix", "--dict", str(TRADING), "--json",
                           data=answer))
    assert shown["return"]["message"] == "ok" and shown["return"]["cookies"] == "1004=0101"
    assert shown["records"][0][:2] == ["600000", "浦发银行"]
