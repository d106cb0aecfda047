"""Fixtures of the Python package's tests.

The package comes from PYTHONPATH (scripts/test puts the build tree's python/ folder there);
ROVODIVUR_TOOL and ROVODIVUR_EXCHANGE_HOST name the built rovodivur tool and exchange_host,
the C++ side of the exchange tests.
"""

import os
import pathlib

import pytest

import rovodivur

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = SOURCE_DIR / "examples"
TRADING = EXAMPLES / "trading_session.xml"

# The tests' field key: the library holds none of its own.
KEY = bytes.fromhex("0123456789abcdeffedcba9876543210")


@pytest.fixture(scope="session", autouse=True)
def field_key():
    rovodivur.set_field_key(KEY)
    return KEY


@pytest.fixture(scope="session")
def legacy():
    return rovodivur.Dictionary.load(TRADING)


@pytest.fixture(scope="session")
def ix():
    return rovodivur.Dictionary.load(TRADING, ix=True)


def program(variable, what):
    """The built program the environment variable names; the test is skipped without it."""
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        pytest.skip(f"{variable} does not name the built {what}")
    return path


@pytest.fixture(scope="session")
def tool():
    return program("ROVODIVUR_TOOL", "rovodivur tool")


@pytest.fixture(scope="session")
def host():
    return program("ROVODIVUR_EXCHANGE_HOST", "exchange_host")


@pytest.fixture()
def key_file(tmp_path):
    path = tmp_path / "field.key"
    path.write_text(KEY.hex())
    path.chmod(0o600)  # a key file is its owner's alone
    return str(path)
