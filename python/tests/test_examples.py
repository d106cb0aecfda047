"""The scripts in examples/python run and print what they promise."""

import subprocess
import sys

from conftest import EXAMPLES

SCRIPTS = EXAMPLES / "python"


def run(*args):
    return subprocess.run([sys.executable, *map(str, args)], capture_output=True, check=True,
                          text=True).stdout


def test_show_capture_prints_the_orders_as_a_table():
    out = run(SCRIPTS / "show_capture.py").splitlines()
    assert out[0] == "legacy answer, structure 109, 3 records"
    assert out[4].split()[:4] == ["委托编号", "委托时间", "证券代码", "证券名称"]
    assert out[5].split() == ["A0001", "09:31:05", "600000", "浦发银行", "B", "7.85", "1000",
                              "1000", "已成"]


def test_quote_node_with_its_own_host_and_with_the_cpp_host(host):
    for extra in ([], ["--host", host, "ix", EXAMPLES / "trading_session.xml"]):
        out = run(SCRIPTS / "quote_node.py", "600519", *extra)
        assert "answer: structure 103, package version 2, return 0 行情" in out
        assert "  1011  证券代码  600519" in out


def test_the_readme_example_runs(monkeypatch):
    import re
    from conftest import SOURCE_DIR
    readme = (SOURCE_DIR / "README.md").read_text()
    code = re.search(r"## Python\n.*?```python\n(.*?)```", readme, re.S).group(1)
    monkeypatch.chdir(SOURCE_DIR)
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, check=True,
                         text=True).stdout.splitlines()
    assert out == ["0 ok {1004: '0101'} b'RCPT'",
                   "A0001 浦发银行 b'\\xc6\\xd6\\xb7\\xa2\\xd2\\xf8\\xd0\\xd0'"]
