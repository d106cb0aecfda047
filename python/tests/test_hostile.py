"""Hostile input: every cut, flipped bytes and random bytes of messages, images and codec
input give a result or rovodivur.Error, never another exception or a crash."""

import random

import pytest

import rovodivur

ORDERS = [{1023: "A0001", 1012: "浦发银行", 1025: "已成", 1032: "P|1\r\n"},
          {1023: "A0002", 1021: "7.85"}]


def samples(legacy, ix):
    """(dictionary, struct, bytes) of valid messages of every kind."""
    return [
        (legacy, 109, rovodivur.encode_answer(legacy, 109, ORDERS, return_text="ok",
                                              cookies={1004: "0101"}, next_page="x",
                                              attachment=b"\x00\x0c\xff")),
        (legacy, 100, rovodivur.encode(legacy, 100, {1001: "12345678", 1002: "pw"},
                                       secret=[1002])),
        (ix, None, rovodivur.encode(ix, 102, {(1011, "code"): "600000", 1010: "SH"})),
        (ix, 102, rovodivur.encode(ix, 102, {1011: "600000"}, version=1)),
        (ix, None, rovodivur.encode_answer(ix, 109, ORDERS, attachment=b"RCPT")),
    ]


def decodes_or_refuses(data, dictionary, struct):
    try:
        msg = rovodivur.decode(data, dictionary, struct=struct)
    except rovodivur.Error:
        return
    # Whatever decoded can be looked at in full.
    for record in msg:
        for field in record:
            record.raw(field)
    msg.cookies, msg.attachment, msg.next_page, [c.description for c in msg.fields]


def variants(data, rng):
    for n in range(len(data) + 1):
        yield data[:n]
    for i in range(len(data)):
        for b in (0x00, 0x7C, 0x0D, 0xFF, data[i] ^ 0x20):
            yield data[:i] + bytes([b]) + data[i + 1:]
    for _ in range(200):
        yield bytes(rng.randrange(256) for _ in range(rng.randrange(64)))
        yield data + bytes(rng.randrange(256) for _ in range(rng.randrange(16)))


def test_messages(legacy, ix):
    rng = random.Random(21)
    for dictionary, struct, data in samples(legacy, ix):
        for variant in variants(data, rng):
            decodes_or_refuses(variant, dictionary, struct)
            if dictionary is ix and struct is None:
                decodes_or_refuses(variant, dictionary, 103)


@pytest.mark.parametrize("ix_kind", [False, True])
def test_dictionary_images(ix_kind):
    from conftest import TRADING
    image = rovodivur.Dictionary.load(TRADING, ix=ix_kind).to_image()
    rng = random.Random(22)
    kinds = [None, "ix-image" if ix_kind else "legacy-image"]
    cases = [image[:n] for n in range(0, len(image), 3)]
    cases += [image[:i] + bytes([image[i] ^ 0xFF]) + image[i + 1:]
              for i in range(0, len(image), 5)]
    cases += [bytes(rng.randrange(256) for _ in range(rng.randrange(256))) for _ in range(100)]
    for case in cases:
        for kind in kinds:
            try:
                d = rovodivur.Dictionary.load(case, kind=kind, ix=ix_kind)
            except rovodivur.Error:
                continue
            d.fields, d.structures, d.to_image()


def test_xml_bytes():
    from conftest import TRADING
    xml = TRADING.read_bytes()
    for n in range(0, len(xml), 97):
        for ix in (False, True):
            try:
                rovodivur.Dictionary.load(xml[:n] if n else b"<", ix=ix)
            except rovodivur.Error:
                pass


@pytest.mark.parametrize("codec", [rovodivur.unescape, rovodivur.base64_decode,
                                   rovodivur.decode_4x, rovodivur.encode_4x, rovodivur.escape,
                                   rovodivur.gbk_to_big5, rovodivur.big5_to_gbk])
def test_codecs(codec):
    rng = random.Random(23)
    for _ in range(300):
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(80)))
        try:
            assert isinstance(codec(data), bytes)
        except rovodivur.Error:
            pass


def test_wrong_python_types_are_errors_not_crashes(legacy):
    for call in (lambda: rovodivur.decode("text", legacy, struct=109),
                 lambda: rovodivur.decode(None, legacy, struct=109),
                 lambda: rovodivur.encode(legacy, 108, {object(): "x"}),
                 lambda: rovodivur.encode(legacy, 108, {[1]: "x"}),
                 lambda: rovodivur.encode_answer(legacy, 109, [1, 2]),
                 lambda: rovodivur.encode_answer(legacy, 109, [{1023: "x"}], cookies={"a": 1}),
                 lambda: rovodivur.Dictionary.load(12)):
        with pytest.raises((rovodivur.Error, TypeError)):
            call()
