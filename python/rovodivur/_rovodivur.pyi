"""Type stubs of the _rovodivur extension module (re-exported by the rovodivur package)."""

import os
from typing import Iterable, Mapping, Sequence, Union, overload

_Bytes = Union[bytes, bytearray, memoryview]
_FieldName = Union[int, str]
# IX requests: a field declared by ID with a key of its own.
_FieldRef = Union[int, str, tuple[int, str]]
_Value = Union[str, bytes, int]
_Record = Union[Mapping[_FieldRef, _Value | None], Sequence[_Value | None]]
_ShownValue = Union[str, None, "Secret"]

# The package version (that of the library it was built with), e.g. "3.0.0".
__version__: str

class Error(Exception):
    """Refused input: what was wrong, and for received bytes where."""

    offset: int | None
    """The byte offset in the received input where reading stopped, or None."""

class UsageError(Error, ValueError):
    """A call that asks for something the model cannot do."""

class Field:
    """One field record of a dictionary."""

    @property
    def id(self) -> int: ...
    @property
    def type(self) -> int: ...
    @property
    def align(self) -> int: ...
    @property
    def width(self) -> int: ...
    @property
    def description(self) -> str: ...
    @property
    def description_bytes(self) -> bytes: ...
    @property
    def hidden(self) -> int: ...
    @property
    def cache(self) -> int: ...
    @property
    def struct_id(self) -> int: ...

class Dictionary:
    """A data dictionary of either generation, from an XML file, a legacy image or an IX image."""

    @staticmethod
    def load(
        source: Union[str, os.PathLike[str], _Bytes],
        kind: str | None = None,
        ix: bool = False,
        code_pages: tuple[int, int] | None = None,
    ) -> Dictionary:
        """Load from a path or bytes; kind: None (by content), 'xml', 'legacy-image',
        'ix-image' or 'ix-image:1'; ix: read XML as an IX dictionary; code_pages: (data,
        user), each 936 (GBK) or 950 (Big5), None for 936 both."""
    def load_mapper(self, path: str) -> None:
        """Load and enable a mapper file."""
    @property
    def generation(self) -> str:
        """'legacy' or 'ix'."""
    @property
    def source(self) -> str:
        """'XML file', 'legacy image' or 'IX image'."""
    @property
    def path(self) -> str: ...
    @property
    def version(self) -> int: ...
    @property
    def version_text(self) -> str: ...
    @property
    def build(self) -> int: ...
    @property
    def data_code_page(self) -> int: ...
    @property
    def user_code_page(self) -> int: ...
    @property
    def format_word(self) -> int: ...
    @property
    def attributes(self) -> int: ...
    @property
    def fields(self) -> list[Field]: ...
    @property
    def structures(self) -> dict[int, tuple[int, ...]]:
        """Structure ID -> its field IDs, in order."""
    def structure_refs(self, struct_id: int) -> list[tuple[int, int, int]]:
        """(field_id, struct_id, alias_id) of each field of the structure."""
    def field(self, field_id: int, struct_id: int = 0) -> Field: ...
    def to_xml(self) -> bytes:
        """The dictionary as an XML dictionary file."""
    def to_image(self, format_word: int = 4) -> bytes:
        """The dictionary's binary image (legacy or IX, as its generation)."""

class Secret:
    """A secret value read without the field key; it shows as <secret>."""

    @property
    def wire(self) -> bytes:
        """The encrypted value as it travels."""

class Finding:
    """A sign of damage in a decoded message, and where it is."""

    @property
    def offset(self) -> int: ...
    @property
    def what(self) -> str: ...

class Column:
    """One field of a decoded message."""

    @property
    def id(self) -> int: ...
    @property
    def key(self) -> str: ...
    @property
    def description(self) -> str: ...

class Record(dict[int, _ShownValue]):
    """One record: a dict of field ID -> value; [] and get() also take an IX key or a
    description."""

    def __getitem__(self, field: _FieldName) -> _ShownValue: ...  # type: ignore[override]
    def get(self, field: _FieldName, default: object = None) -> object: ...  # type: ignore[override]
    def as_dict(self) -> dict[int, _ShownValue]: ...
    def raw(self, field: _FieldName) -> bytes | None:
        """The value's bytes as read (a secret without the key: its wire text)."""
    def is_secret(self, field: _FieldName) -> bool: ...

class Message(Sequence[Record]):
    """A decoded legacy message or IX package; a sequence of its records."""

    @property
    def generation(self) -> str: ...
    @property
    def role(self) -> str:
        """'request', 'answer' or 'RS package'."""
    @property
    def struct_id(self) -> int: ...
    @property
    def format(self) -> int | None:
        """IX: the package's format word."""
    @property
    def package_version(self) -> int | None: ...
    @property
    def code_page(self) -> int: ...
    @property
    def return_code(self) -> int | None: ...
    @property
    def return_text(self) -> str: ...
    @property
    def total(self) -> int: ...
    @property
    def cookies(self) -> dict[int, str]: ...
    @property
    def cookies_text(self) -> str: ...
    @property
    def next_page(self) -> str | None: ...
    @property
    def attachment(self) -> bytes | None: ...
    @property
    def fields(self) -> list[Column]: ...
    @property
    def records(self) -> list[Record]: ...
    @property
    def findings(self) -> list[Finding]: ...
    @property
    def notes(self) -> list[str]: ...
    @overload
    def __getitem__(self, i: int) -> Record: ...
    @overload
    def __getitem__(self, i: slice) -> list[Record]: ...
    def __len__(self) -> int: ...

def set_field_key(key: _Bytes) -> None:
    """Set the field key (4 to 56 bytes) for the whole process."""

def set_field_key_file(path: str | os.PathLike[str]) -> None:
    """Set the field key from a key file, by the library's rule for key files."""

def decode(
    data: _Bytes,
    dictionary: Dictionary,
    struct: int | None = None,
    key: _Bytes | None = None,
    *,
    strict: bool = False,
) -> Message:
    """Decode a received legacy message or IX package."""

def encode(
    dictionary: Dictionary,
    struct: int,
    values: _Record,
    secret: Iterable[_FieldRef] = (),
    version: int | None = None,
    key: _Bytes | None = None,
) -> bytes:
    """Encode a request."""

def encode_answer(
    dictionary: Dictionary,
    struct: int,
    records: Iterable[_Record],
    *,
    return_code: int = 0,
    return_text: _Value = "",
    total: int | None = None,
    cookies: Union[Mapping[int, _Value], str, bytes, None] = None,
    next_page: _Value = "",
    attachment: _Bytes | None = None,
    secret: Iterable[_FieldName] = (),
    version: int | None = None,
    request: Message | None = None,
    key: _Bytes | None = None,
) -> bytes:
    """Encode an answer: records, return line, cookies and attachment."""

def diff(
    old: Dictionary, new: Dictionary, wire: Union[str, Iterable[str], None] = None
) -> dict:
    """What changed from old to new and what each change does to an old reader: the same
    document as `rovodivur dict diff --json` (generation, wire, breaking, counts, changes)."""

def escape(data: _Bytes) -> bytes: ...
def unescape(data: _Bytes) -> bytes: ...
def base64_encode(data: _Bytes) -> bytes: ...
def base64_decode(data: _Bytes) -> bytes: ...
def encode_4x(data: _Bytes) -> bytes: ...
def decode_4x(data: _Bytes) -> bytes: ...
def gbk_to_big5(data: str | _Bytes) -> bytes: ...
def big5_to_gbk(data: str | _Bytes) -> bytes: ...
