"""Dictionaries, messages and value codecs of the ROVodiVur library.

The same model as the ``rovodivur`` command-line tool, from Python:

>>> import rovodivur
>>> d = rovodivur.Dictionary.load("examples/trading_session.xml")
>>> request = rovodivur.encode(d, 108, {1030: "20240101", 1031: "20240131"})
>>> msg = rovodivur.decode(request, d, struct=108)
>>> msg.records[0][1030]
'20240101'

Every refused input raises ``rovodivur.Error`` (``UsageError`` for an impossible request),
whose ``offset`` names the byte of the received input where reading stopped, when known.
"""

from ._rovodivur import (
    Column,
    Dictionary,
    Error,
    Field,
    Finding,
    Message,
    Record,
    Secret,
    UsageError,
    base64_decode,
    base64_encode,
    big5_to_gbk,
    decode,
    decode_4x,
    diff,
    encode,
    encode_4x,
    encode_answer,
    escape,
    gbk_to_big5,
    set_field_key,
    set_field_key_file,
    unescape,
    __version__,
)

__all__ = [
    "Column",
    "Dictionary",
    "Error",
    "Field",
    "Finding",
    "Message",
    "Record",
    "Secret",
    "UsageError",
    "base64_decode",
    "base64_encode",
    "big5_to_gbk",
    "decode",
    "decode_4x",
    "diff",
    "encode",
    "encode_4x",
    "encode_answer",
    "escape",
    "gbk_to_big5",
    "set_field_key",
    "set_field_key_file",
    "unescape",
]
