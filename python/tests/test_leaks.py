"""Nothing a call allocates outlives what it returns: memory stays flat over many calls of
every kind, refused ones included."""

import gc
import os

import pytest

import rovodivur
from conftest import TRADING

RECORDS = [{1023: f"A{i:05d}", 1012: "浦发银行", 1025: "已成"} for i in range(100)]


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4096


def every_kind_of_call(legacy, ix, image):
    for d in (legacy, ix):
        data = rovodivur.encode_answer(d, 109, RECORDS, cookies={1004: "1"}, attachment=b"x")
        msg = rovodivur.decode(data, d, struct=109)
        [r.raw(1012) for r in msg]
        for bad in (data[: len(data) // 2], b"\xff" * 64):
            try:
                rovodivur.decode(bad, d, struct=109)
            except rovodivur.Error:
                pass
    rovodivur.encode(legacy, 100, {1002: "pw"}, secret=[1002])
    rovodivur.Dictionary.load(image)
    for bad in (image[:100], b"<root>"):
        try:
            rovodivur.Dictionary.load(bad)
        except rovodivur.Error:
            pass
    try:
        rovodivur.unescape(b"ab\\q" * 1000)
    except rovodivur.Error:
        pass


# AddressSanitizer holds freed blocks in its quarantine, so resident memory grows under it
# whatever the module does; the normal build's run measures this.
@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                    reason="resident memory is no measure under AddressSanitizer")
def test_memory_stays_flat(legacy, ix):
    image = rovodivur.Dictionary.load(TRADING).to_image()
    for _ in range(50):
        every_kind_of_call(legacy, ix, image)
    gc.collect()
    before = resident_bytes()
    for _ in range(400):
        every_kind_of_call(legacy, ix, image)
    gc.collect()
    # A leak of one decoded message per round would be over 20 MB.
    assert resident_bytes() - before < 4 * 1024 * 1024
