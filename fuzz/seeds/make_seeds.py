#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz targets into fuzz/corpus/TARGET/seed-*.

Seeds come from the examples/ files and from the shapes the unit tests use; the fuzzers grow
the rest of each corpus. Run it again after changing a target's input layout."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLES = os.path.join(ROOT, "examples")
PART = b"#PART#"
GBK_TEXT = "\u6570\u636e\u5b57\u5178".encode("gbk")     # "data dictionary", simplified
BIG5_TEXT = "\u6578\u64da\u5b57\u5178".encode("big5")    # the same, traditional


def write(target, seeds):
    folder = os.path.join(ROOT, "fuzz", "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        if isinstance(data, str):
            data = data.encode("latin-1")
        with open(os.path.join(folder, "seed-" + name), "wb") as f:
            f.write(data)


def example(name):
    path = os.path.join(EXAMPLES, name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def field(fid, ftype, align, width, desc, hidden=0, cache=0, struct_id=0):
    return struct.pack("<HBBH21sBBH4s", fid, ftype, align, width, desc, hidden, cache, struct_id,
                       b"")


def legacy_structure(sid, ids, index_map=None):
    data = struct.pack("<HH", len(ids), sid) + b"".join(struct.pack("<H", i) for i in ids)
    if index_map is not None:
        data += b"".join(struct.pack("<H", i) for i in index_map)
    return data


def xml_document():
    seeds = {
        "dictionary": '<?xml version="1.0" encoding="gb2312"?>\r\n<root>\r\n <version>1.5'
                      '</version>\r\n <fields>\r\n  <field id="1" type="C" width="10" desc="' +
                      GBK_TEXT.decode("latin-1") + '"/>\r\n  <field id=\'2\' name="x"/>\r\n'
                      ' </fields>\r\n</root>\r\n',
        "case": "<Root><FIELDS><Field Id='7'/></FIELDS></Root>",
        "mixed": "<r>x<b/>y</r>",
        "quotes": "<a b='x\"<>&\ny'/>",
        "siblings": "<a></A><b/>",
        "declarations": '<? xml ?><a><?pi x="1"?></a>',
        "line-break": '<field\nid="1"/>',
        "comment": "<!-- c --><a/>",
        "entity": "<a>&lt;</ a >",
    }
    for name in ("dictionary.xml", "fields_mapper.xml", "trading_session.xml"):
        data = example(name)
        if data:
            seeds["example-" + name] = data
    write("xml_document", seeds)


def codecs():
    # FuzzedDataProvider takes the size bytes from the end of the input.
    write("escape_codec", {
        "escapes": "\\0\\s\\\\A\x10\x10",
        "bad-letter": "a\\x\x05\x05",
        "raw": GBK_TEXT.decode("latin-1") + "|\r\n\x00\x20\x20",
        "all-letters": "\\1\\2\\3\\4\\5\\6\\7\\8\\t\\n\\b\\c\\r\\e\\f\x40\x40",
        "digits": "372372\x30\x08",
    })
    write("base64_codec", {
        "one": "QQ==\x10", "two": "QUI=\x10", "three": "QUJD\x02", "padded-middle": "QQ==QUJD\x20",
        "three-pads": "Q===\x10", "nul": "QU\x00D\x10", "partial": "QUJDRA\x10",
        "alphabet-end": "////+++A\x10",
    })
    write("cipher_frame", {
        "zero-block": bytes(8) + b"\x00\x05",
        "two-blocks": bytes(range(16)) + b"\x00\x10",
        "vector": b"\x45\x97\xf9\x4e\x78\xdd\x98\x61\x00\x00",
        "own-key": b"secret12" * 3 + b"\x08\x01",
    })
    write("code_page", {
        "gbk": GBK_TEXT + b"abc\x15\x03\x01\x00\x00",
        "big5": BIG5_TEXT + b"\x15\x03\x01\x01\x00",
        "mixed": b"A" + GBK_TEXT + b"\xff\x80\x15\x15\x00\x01\x01",
        "truncated-pair": GBK_TEXT[:3] + b"\x02\x02\x01\x01\x01",
    })


def containers():
    write("cache_item_list", {
        "two-items": bytes([0x10, 0x04, 3, 0, ord("a"), ord("b"), ord("c"), 0x11, 0x04, 0, 0]),
        "one-item": bytes([1, 0, 2, 0, ord("x")]),
        "short-tail": bytes([0xe9, 0x03, 1, 0, ord("z"), 0xea, 0x03, 2, 0, ord("y"), ord("y"), 5,
                             0, 0x20]),
    })
    empty = bytes([0]) + bytes(20)
    index = bytes([2]) + struct.pack("<BIBI", 7, 3, 9, 1) + bytes(10)
    two_items = index + b"abc" + b"z"
    script = bytes([40, 0, 5, 4, 1, 9, 3, 2, 7, 0, 0, 200, 0, 1, 0])
    write("polymer", {
        "empty": bytes([16]) + PART + empty,
        "two-items": script + PART + two_items,
        "full-index": bytes([60]) + bytes(x for k in range(5) for x in (0, k + 1, 2)) + PART + empty,
    })
    write("byte_stream", {
        "reads": bytes([0, 0, 1, 0, 2, 0, 7, 9, 8, 4]) + b"abcdefgh\x00ijk",
        "writes": bytes([18, 0, 11, 5, 12, 6, 19, 0, 16, 1, 10, 0, 8, 10]) + b"\x40\x30",
        "sections": bytes([18, 0, 18, 0, 13, 1, 19, 0, 19, 0, 17, 3]) + b"\x80\x80",
    })


def legacy_dict():
    dictionary = example("dictionary.xml")
    if not dictionary:
        return
    mapper_xml = example("fields_mapper.xml")
    trading = example("trading_session.xml") or dictionary
    fields = [field(100, 1, 1, 8, b"security code"), field(101, 2, 2, 12, b"quantity", 0, 1)]
    structs = [legacy_structure(10, [100]), legacy_structure(11, [100, 101])]
    dict_part = (struct.pack("<H", len(fields)) + b"".join(fields) +
                 struct.pack("<H", len(structs)) + b"".join(structs))
    extension = struct.pack("<HHI", 0x0132, 20, 0)
    empty_mapper = struct.pack("<HH", 0, 0)
    mapper = (struct.pack("<H", 1) + field(101, 2, 2, 12, b"amount") + struct.pack("<H", 1) +
              legacy_structure(11, [101, 100], [1, 0]))
    gbk = struct.pack("<H", 1) + field(102, 1, 1, 8, GBK_TEXT) + struct.pack("<H", 0)
    write("legacy_dict", {
        "xml-example": b"\x00" + dictionary,
        "xml-trading": b"\x00" + trading,
        "xml-trading-950": b"\x04" + trading,
        "image-plain": b"\x01" + dict_part + extension + empty_mapper,
        "image-mapper": b"\x01" + dict_part + extension + mapper,
        "image-gbk-950": b"\x05" + gbk + extension + empty_mapper,
        "image-no-extension": b"\x01" + dict_part,
        "image-empty": b"\x01" + bytes(4),
        "mapper-enabled": b"\x0a" + dictionary + PART + mapper_xml,
        "mapper-disabled": b"\x02" + dictionary + PART + mapper_xml,
        "date-texts": b"\x03Mar 15 2013" + PART + b"10:23:45",
        "datetime-text": b"\x032013-03-15 10:23:45" + PART,
    })


def ix_dict():
    # Mode byte: bit 0 no format word, bit 2 data code page 950, bits 4-7 second export version.
    code = field(100, 1, 1, 8, b"code")
    qty = field(101, 2, 2, 12, b"quantity")
    local = field(7, 1, 1, 4, b"local", struct_id=10)
    trailer = struct.pack("<HHI", 0x0132, 20, 0)
    no_mapper = struct.pack("<HH", 0, 0)
    no_remap = struct.pack("<III", 0, 0, 0)
    reserved = bytes(32)

    def refs(*triples):
        return b"".join(struct.pack("<HHH", *t) for t in triples)

    v4 = (struct.pack("<HH", 4, 1) + code + struct.pack("<H", 1) + struct.pack("<HH", 1, 10) +
          refs((0, 100, 0)) + trailer + no_mapper + no_remap + reserved)
    v4_full = (struct.pack("<HH", 4, 3) + code + qty + local + struct.pack("<H", 2) +
               struct.pack("<HH", 2, 10) + refs((0, 100, 0), (10, 7, 0)) +
               struct.pack("<HH", 2, 11) + refs((0, 100, 0), (0, 101, 900)) + trailer)
    mapper = (struct.pack("<H", 1) + field(900, 1, 1, 8, b"code2") + struct.pack("<H", 1) +
              struct.pack("<HH", 2, 11) + struct.pack("<HH", 101, 900) + struct.pack("<HH", 1, 0))
    remap = (struct.pack("<I", 1) + struct.pack("<HIIIIB", 11, 0, 2, 0, 1, 1) +
             struct.pack("<I", 2) + struct.pack("<HH", 101, 100) + struct.pack("<I", 1) +
             field(101, 2, 2, 12, b"qty"))
    v0 = (struct.pack("<H", 1) + code + struct.pack("<H", 1) + struct.pack("<HHH", 1, 10, 100) +
          trailer + no_mapper + reserved)
    v3 = struct.pack("<HH", 3, 2) + code + qty + trailer + mapper + remap + reserved
    write("ix_dict", {
        "v4-example": b"\x00" + v4,
        "v4-local-fields": b"\x20" + v4_full + mapper + remap + reserved,
        "v4-mapper-950": b"\x44" + v4_full + mapper + remap + reserved,
        "v4-no-trailer": b"\x30" + v4_full,
        "v3-remap": b"\x40" + v3,
        "v0-no-format-word": b"\x41" + v0,
        "v1-globalised": b"\x00" + struct.pack("<HH", 1, 2) + code + local + trailer + no_mapper +
                         reserved,
        "short": b"\x00\x04",
    })
    dictionary = example("dictionary.xml")
    if not dictionary:
        return
    local = dictionary.replace(b'name="QTY"', b'name="QTY" structid="10"')
    mapper = (b'<IXMapper><Compatible><NamesMapper><Mapper ID="101" Name="amount"/>'
              b'<Mapper ID="900" DeriveFromID="100" Name="code2"/></NamesMapper><OrdersMapper>'
              b'<Mapper ID="11" Seq="101,900"/></OrdersMapper></Compatible><Extensible>'
              b'<Struct ID="11" Seq="101"><Field ID="101" Desc="qty" Type="2" Width="12"/>'
              b'</Struct><Struct ID="10" Seq="100" HideOther="1"/></Extensible></IXMapper>')
    write("ix_dict", {
        "xml-example": b"\x42" + dictionary,
        "xml-local-field": b"\x02" + local,
        "xml-example-950": b"\x06" + dictionary,
        "xml-mapper": b"\x4b" + dictionary + PART + mapper,
        "xml-mapper-inactive": b"\x33" + dictionary + PART + mapper,
    })


# The received texts of the message targets (legacy_message, ix_package) and of capi_read,
# whose dictionaries have the same fields.
LEGACY_ANSWER = b"0|ok|2|||\r\n600000|100|||||||\r\na\\sb|-5|||||||\r\n\x00"
LEGACY_NESTED = b"0|ok|1|||\r\nX|1||c1|c2|300|eACqAA==|x\\s7\\s\\r\\n|\r\n\x00"
LEGACY_COOKIES = b"0|ok|1|150=abc&160=def&bad&170=|P2|\r\ncode|9|\r\n\x00"
LEGACY_ATTACH = b"x|\r\n\x00" + b"ABCDE" + struct.pack("<I", 5) + b"\x0c\x00"
IX_TAGGED_REQUEST = b"IX,SPEC=2322,STRUCT=4200\r\n101|102|\r\n600000|a\\sb|\r\n600001||\r\n\x00"
IX_TAGGED_ANSWER = (b"IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n101,,Code,1,0,6,0,0|"
                    b"102,,Name,0,0,8,0,0|\r\n600000|abc|\r\n\x00")
IX_KEYED_ANSWER = (b"IX,SPEC=546,STRUCT=4201\r\n0|ok|2|||\r\n101,k|102,name|103,|\r\n"
                   b"1|2|3|\r\n4|5|6|\r\n\x00")
IX_BARE_REQUEST = b"600000|abc|x||\r\n\x00"
IX_BARE_ANSWER = b"0|ok|1|||\r\nA|B|C|D|4200|ZQBmAA==|x\\s1\\s\\r\\n|\r\n\x00"
IX_ATTACHED = b"0|ok|1|||\r\nA|B|C|D|||\r\n\x00ABCDE" + struct.pack("<I", 5) + b"\x0c"


def legacy_message():
    # Flag byte: dictionary (bits 0-1), structure 201/200/99/301 (bits 2-3), cache (bit 4),
    # write mode (bit 5).
    answer, nested, cookies, attach = LEGACY_ANSWER, LEGACY_NESTED, LEGACY_COOKIES, LEGACY_ATTACH
    write("legacy_message", {
        "answer": b"\x00" + answer,
        "answer-mapped": b"\x02" + answer,
        "answer-200": b"\x04" + answer,
        "nested": b"\x10" + nested,
        "cookies": b"\x18" + cookies,
        "cookies-950": b"\x19" + cookies,
        "attachment": b"\x0c" + attach,
        "no-line-end": b"\x00abc|def",
        "write": b"\x20hello|\r\n" + b"\x1e" + b"bin\x00ary" + b"\x1e" + b"secret" + b"\x1e" + b"4x",
        "write-950": b"\x21" + GBK_TEXT + b"\x1e\x1e" + GBK_TEXT + b"\x1e" + GBK_TEXT,
    })


def ix_package():
    # Flag byte: creator (bits 0-2: host read 4200, node read 4201, RS read, node read 4203,
    # naked, any format; in write mode bits 0-1: bare request, tagged request, answer),
    # dictionary (bits 3-4: none, plain, 950, remap rules), cache object (bit 5), write mode
    # (bit 6), raw cache buffer (bit 7).
    tagged_request, tagged_answer, keyed_answer = IX_TAGGED_REQUEST, IX_TAGGED_ANSWER, IX_KEYED_ANSWER
    bare_request, bare_answer, attached = IX_BARE_REQUEST, IX_BARE_ANSWER, IX_ATTACHED
    write("ix_package", {
        "tagged-request": b"\x00" + tagged_request,
        "tagged-request-remap": b"\x18" + tagged_request,
        "tagged-answer": b"\x09" + tagged_answer,
        "tagged-answer-950": b"\x11" + tagged_answer,
        "tagged-answer-remap": b"\x19" + tagged_answer,
        "keyed-answer": b"\x01" + keyed_answer,
        "keyed-rs": b"\x0a" + keyed_answer,
        "bare-request": b"\x08" + bare_request,
        "bare-answer-nested": b"\x29" + bare_answer,
        "bare-answer-4203": b"\x0b" + bare_answer,
        "attachment": b"\x09" + attached,
        "naked": b"\x0c\x00",
        "any-format": b"\x0d\x12\x00" + tagged_request[2:],
        "write": b"\x48600000\x1ebin\x00ary\x1esecret\x1e4x",
        "write-950": b"\x50" + GBK_TEXT + b"\x1e\x1e" + GBK_TEXT + b"\x1e" + GBK_TEXT,
        "write-tagged-request": b"\x49a|b\x1e\x00\x01\x1epw\x1e12",
        "write-answer": b"\x4a600000\x1eblob\x1esecret\x1eattached",
        "write-answer-950": b"\x52" + GBK_TEXT + b"\x1e\x1e" + GBK_TEXT + b"\x1e" + GBK_TEXT,
        "summary-cookies": b"\xa9" + b"0|ok|1|104=abc&103=x||\r\nA|B|C|D|||\r\n\x00",
    })


def capi_read():
    # Flag byte: generation (bit 0: legacy, IX), structure (bits 1-2: legacy 201/200/99/301,
    # IX 4201/4200/4203/4202), cache object (bit 3), in place (bit 4), IX creator (bits 5-6:
    # node read, host read, any read format, naked) or legacy data code page 950 (bit 5).
    write("capi_read", {
        "legacy-answer": b"\x00" + LEGACY_ANSWER,
        "legacy-answer-200-in-place": b"\x12" + LEGACY_ANSWER,
        "legacy-nested": b"\x08" + LEGACY_NESTED,
        "legacy-cookies-950": b"\x28" + LEGACY_COOKIES,
        "legacy-attachment": b"\x06" + LEGACY_ATTACH,
        "legacy-no-line-end": b"\x00abc|def",
        "ix-tagged-request": b"\x23" + IX_TAGGED_REQUEST,
        "ix-tagged-answer": b"\x01" + IX_TAGGED_ANSWER,
        "ix-keyed-answer-in-place": b"\x41" + IX_KEYED_ANSWER,
        "ix-bare-answer-nested": b"\x09" + IX_BARE_ANSWER,
        "ix-bare-answer-4203": b"\x05" + IX_BARE_ANSWER,
        "ix-attachment": b"\x01" + IX_ATTACHED,
        "ix-naked": b"\x61\x00",
    })


for make in (xml_document, codecs, containers, legacy_dict, ix_dict, legacy_message, ix_package,
             capi_read):
    make()
