#include "Messages.h"

#include <pybind11/stl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "ColumnMemo.h"
#include "Dictionary.h"
#include "FieldNames.h"
#include "KeySetting.h"
#include "Message.h"
#include "Record.h"
#include "ModelError.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

namespace {

// ---- Reading ----

// A secret value that was not decrypted: it shows as <secret>; its wire text stays here.
struct Secret {
    std::string wire;
};

// What the records of a decoded message refer to: its fields (lookups by field ID, and by
// key or description in the message's code page) and the values' bytes.
struct MessageData {
    std::vector<model::MsgColumn> list;
    unsigned codePage = 936;
    model::RecordTable rows;
    std::unordered_map<unsigned, std::size_t> byId;
    std::unordered_map<std::string, std::size_t> byKey, byDescription;

    MessageData(std::vector<model::MsgColumn> columns, unsigned cp,
                model::RecordTable values)
        : list(std::move(columns)), codePage(cp), rows(std::move(values)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            byId.emplace(list[i].id, i);
            if (!list[i].key.empty()) byKey.emplace(list[i].key, i);
            if (!list[i].description.empty()) byDescription.emplace(list[i].description, i);
        }
    }

    // The index of the field named by ID (int) or by key or description (str); -1 for none.
    long Find(py::handle field) const {
        if (PyLong_Check(field.ptr()) && !PyBool_Check(field.ptr())) {
            long long id = PyLong_AsLongLong(field.ptr());
            if (id == -1 && PyErr_Occurred()) {
                PyErr_Clear();
                return -1;
            }
            if (id < 0 || id > 65535) return -1;
            auto it = byId.find(static_cast<unsigned>(id));
            return it != byId.end() ? static_cast<long>(it->second) : -1;
        }
        if (!PyUnicode_Check(field.ptr())) return -1;
        std::string name;
        try {
            name = ToCodePage(field, codePage, "field name");
        } catch (const model::Error&) {
            return -1;
        }
        if (auto it = byKey.find(name); it != byKey.end()) return static_cast<long>(it->second);
        if (auto it = byDescription.find(name); it != byDescription.end())
            return static_cast<long>(it->second);
        return -1;
    }

    model::MsgValue Value(Py_ssize_t row, py::handle field) const {
        long i = Find(field);
        if (i < 0 || row < 0 || static_cast<std::size_t>(row) >= rows.size())
            throw py::key_error(std::string(py::repr(field)));
        return rows.Value(static_cast<std::size_t>(row), static_cast<std::size_t>(i));
    }
};

struct Column {
    model::MsgColumn c;
    unsigned codePage = 936;
};

struct Message {
    model::DecodedMessage decoded;  // its records are in `data`
    std::shared_ptr<MessageData> data;
    py::list records;
};

py::object Shown(const model::MsgValue& v, unsigned codePage) {
    if (v.absent) return py::none();
    if (v.hidden) return py::cast(Secret{std::string(v.bytes)});
    return ToStr(v.bytes, codePage);
}

// Stores a value under a field ID whose hash is known: the hash of each ID is taken once for
// all records. (The interpreter's own call for it is internal API, present up to 3.12.)
int SetValue(PyObject* record, PyObject* id, Py_hash_t hash, PyObject* value) {
#if PY_VERSION_HEX < 0x030D0000
    return _PyDict_SetItem_KnownHash(record, id, value, hash);
#else
    (void)hash;
    return PyDict_SetItem(record, id, value);
#endif
}

// The records as dicts of field ID -> shown value; the ID objects are shared by all records.
py::list MakeRecords(const std::shared_ptr<MessageData>& data) {
    py::object owner = py::cast(data);
    std::vector<py::object> ids;
    std::vector<Py_hash_t> hashes;
    for (const auto& c : data->list) {
        ids.push_back(py::int_(c.id));
        hashes.push_back(PyObject_Hash(ids.back().ptr()));
    }
    std::vector<ColumnMemo> memos(ids.size());
    // Every record starts as a copy of one with all the IDs, so that its table is made once
    // at its final size instead of grown while the values go in.
    py::dict layout;
    for (const py::object& id : ids) layout[id] = py::none();
    const std::size_t width = std::min(ids.size(), data->rows.width());
    py::list records(data->rows.size());
    for (std::size_t r = 0; r < data->rows.size(); ++r) {
        py::object record = NewRecord(owner, static_cast<Py_ssize_t>(r));
        if (PyDict_Update(record.ptr(), layout.ptr()) != 0) throw py::error_already_set();
        const model::RecordRow values = data->rows[r];
        for (std::size_t i = 0; i < width; ++i) {
            const model::MsgValue v = values[i];
            if (v.absent) continue;  // None already
            ColumnMemo& memo = memos[i];
            const bool memoized = !v.hidden && memo.Active();
            PyObject* kept = memoized ? memo.Find(v.bytes) : nullptr;
            py::object shown = kept ? py::reinterpret_borrow<py::object>(kept)
                                    : Shown(v, data->codePage);
            if (memoized && !kept) memo.Keep(v.bytes, shown.ptr());
            if (SetValue(record.ptr(), ids[i].ptr(), hashes[i], shown.ptr()) != 0)
                throw py::error_already_set();
        }
        // Like a dict of plain values, a record holds no container, so it can be part of no
        // cycle and need not be tracked by the collector; storing a container in it tracks
        // it again, as for every dict.
        PyObject_GC_UnTrack(record.ptr());
        PyList_SET_ITEM(records.ptr(), static_cast<Py_ssize_t>(r), record.release().ptr());
    }
    return records;
}

unsigned short StructId(long long id, const char* what) {
    if (id < 1 || id > 65535)
        throw model::UsageError(std::string(what) + ": a structure ID is 1 to 65535, not " +
                                std::to_string(id));
    return static_cast<unsigned short>(id);
}

Message Decode(py::handle data, const std::shared_ptr<Dictionary>& d,
               std::optional<long long> structId, py::handle key, bool strict) {
    // A bytes object is read where it is (it cannot change while the GIL is released), with
    // the NUL that every bytes object holds behind its data; anything else is copied.
    std::string copy;
    std::string_view bytes;
    if (PyBytes_Check(data.ptr())) {
        const char* p = PyBytes_AS_STRING(data.ptr());
        const auto n = static_cast<std::size_t>(PyBytes_GET_SIZE(data.ptr()));
        bytes = std::string_view(p, n > 0 && p[n - 1] == '\0' ? n : n + 1);
    } else {
        copy = BytesOf(data, "decode");
        bytes = copy;
    }
    model::DecodeSettings s;
    s.haveKey = UseKey(key);
    s.what = "the message";
    s.strict = strict;
    if (!d->IsIx() && !structId)
        throw model::UsageError("a legacy message does not carry its structure ID: give struct");
    unsigned short id = structId ? StructId(*structId, "struct") : 0;
    model::DecodedMessage decoded;
    {
        py::gil_scoped_release released;
        std::shared_lock<std::shared_mutex> lock(d->Lock());
        decoded = d->IsIx() ? model::DecodeIx(*d->Loaded().ix, id, bytes, s)
                            : model::DecodeLegacy(*d->Loaded().legacy, id, bytes, s);
    }
    Message m;
    m.data = std::make_shared<MessageData>(decoded.columns, d->UserCodePage(),
                                           std::exchange(decoded.records, model::RecordTable()));
    m.records = MakeRecords(m.data);
    m.decoded = std::move(decoded);
    return m;
}

// ---- Writing ----

// A field as a value names it: its ID (0: an IX key), its name, and the key an IX request
// declares for it.
struct NamedField {
    unsigned short id = 0;
    std::string name, key;
};

struct Request {
    std::shared_ptr<Dictionary> dict;
    unsigned short structId = 0;
    model::StructFields fields;
    // The fields named so far: Python field object -> index into `named`, so that the
    // records of an answer resolve each name once.
    py::dict seen;
    std::vector<NamedField> named;
};

std::string FieldText(py::handle field) {
    return PyUnicode_Check(field.ptr()) ? std::string(py::str(field))
                                        : std::string(py::str(py::repr(field)));
}

// A field named by ID (int), by key (IX) or description (legacy) (str), or (IX requests) by
// an (ID, key) pair that declares the key for the field.
const NamedField& Resolve(Request& r, py::handle field) {
    if (PyObject* hit = PyDict_GetItemWithError(r.seen.ptr(), field.ptr()))
        return r.named[PyLong_AsSize_t(hit)];
    if (PyErr_Occurred()) throw py::error_already_set();
    const unsigned cp = r.dict->UserCodePage();
    std::string shown = FieldText(field);
    NamedField f;
    py::handle named = field;
    if (PyTuple_Check(field.ptr()) && PyTuple_GET_SIZE(field.ptr()) == 2 && r.dict->IsIx() &&
        PyLong_Check(PyTuple_GET_ITEM(field.ptr(), 0)) &&
        PyUnicode_Check(PyTuple_GET_ITEM(field.ptr(), 1))) {
        named = PyTuple_GET_ITEM(field.ptr(), 0);
        f.key = ToCodePage(PyTuple_GET_ITEM(field.ptr(), 1), cp, "field " + shown);
    }
    if (PyLong_Check(named.ptr()) && !PyBool_Check(named.ptr()))
        f.name = std::string(py::str(named));
    else if (PyUnicode_Check(named.ptr()))
        f.name = ToCodePage(named, cp, "field " + shown);
    else
        throw model::UsageError("field " + shown +
                                ": name a field by ID (int), by key or description (str), or "
                                "(IX) by an (ID, key) pair");
    f.id =
        model::ResolveField(f.name, shown, r.fields, r.dict->IsIx(), r.structId, "field " + shown);
    if (f.id) f.name = shown;
    r.named.push_back(std::move(f));
    if (PyDict_SetItem(r.seen.ptr(), field.ptr(), py::int_(r.named.size() - 1).ptr()) != 0)
        throw py::error_already_set();
    return r.named.back();
}

// A value as bytes in the code page; ASCII text is the same in every code page.
std::string ValueBytes(py::handle value, unsigned codePage, const std::string& field) {
    if (PyUnicode_Check(value.ptr()) && PyUnicode_IS_ASCII(value.ptr()))
        return std::string(static_cast<const char*>(PyUnicode_DATA(value.ptr())),
                           static_cast<std::size_t>(PyUnicode_GET_LENGTH(value.ptr())));
    return ToCodePage(value, codePage, "field " + field);
}

// A record as a mapping (field -> value) or as a sequence of values in field order.
// `what` names the record in errors.
template <class What>
std::vector<model::Assignment> RecordOf(Request& r, py::handle record, What what) {
    const unsigned cp = r.dict->UserCodePage();
    std::vector<model::Assignment> list;
    if (PyDict_Check(record.ptr()) ||
        (PyMapping_Check(record.ptr()) && py::hasattr(record, "items"))) {
        py::dict items = PyDict_Check(record.ptr()) ? py::reinterpret_borrow<py::dict>(record)
                                                    : py::dict(record.attr("items")());
        list.reserve(items.size());
        for (auto [field, value] : items) {
            if (value.is_none()) continue;
            const NamedField& f = Resolve(r, field);
            model::Assignment& a = list.emplace_back();
            a.id = f.id;
            a.field = f.name;
            a.key = f.key;
            a.value = ValueBytes(value, cp, f.name);
        }
        return list;
    }
    if (PyUnicode_Check(record.ptr()) || PyBytes_Check(record.ptr()) ||
        !py::isinstance<py::sequence>(record))
        throw model::UsageError(what() +
                                ": give a mapping of field to value, or a sequence of values "
                                "in field order");
    py::sequence values = py::reinterpret_borrow<py::sequence>(record);
    if (values.size() > r.fields.ids.size())
        throw model::UsageError(what() + ": " + std::to_string(values.size()) +
                                " values, structure " + std::to_string(r.structId) + " has " +
                                std::to_string(r.fields.ids.size()) + " fields");
    list.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].is_none()) continue;
        model::Assignment& a = list.emplace_back();
        a.id = r.fields.ids[i];
        a.field = std::to_string(a.id);
        a.value = ValueBytes(values[i], cp, a.field);
    }
    return list;
}

// The fields whose values travel encrypted, resolved once.
std::vector<NamedField> SecretFields(Request& r, py::iterable secret) {
    std::vector<NamedField> fields;
    for (py::handle field : secret) fields.push_back(Resolve(r, field));
    return fields;
}

void MarkSecret(const std::vector<NamedField>& secret, std::vector<model::Assignment>& list) {
    for (const NamedField& f : secret)
        for (model::Assignment& a : list)
            if ((f.id && a.id == f.id) || (!f.id && a.field == f.name)) a.secret = true;
}

Request Prepare(const std::shared_ptr<Dictionary>& d, long long structId) {
    Request r;
    r.dict = d;
    r.structId = StructId(structId, "struct");
    std::shared_lock<std::shared_mutex> lock(d->Lock());
    r.fields = model::FieldsOf(d->Loaded(), r.structId);
    return r;
}

py::bytes Encode(const std::shared_ptr<Dictionary>& d, long long structId, py::handle values,
                 py::iterable secret, std::optional<unsigned> version, py::handle key) {
    UseKey(key);
    if (version && *version != 1 && *version != 2)
        throw model::UsageError("version: an IX package is version 1 or 2");
    Request r = Prepare(d, structId);
    std::vector<model::Assignment> list = RecordOf(r, values, [] { return std::string("values"); });
    MarkSecret(SecretFields(r, secret), list);
    std::string out;
    {
        py::gil_scoped_release released;
        std::shared_lock<std::shared_mutex> lock(d->Lock());
        out = d->IsIx() ? model::EncodeIx(*d->Loaded().ix, r.structId, version.value_or(0), list)
                        : model::EncodeLegacy(*d->Loaded().legacy, r.structId, list);
    }
    return py::bytes(out);
}

std::string CookiesOf(py::handle cookies, unsigned cp) {
    if (cookies.is_none()) return std::string();
    if (!PyMapping_Check(cookies.ptr()) || !py::hasattr(cookies, "items"))
        return ToCodePage(cookies, cp, "cookies");
    std::vector<std::pair<unsigned, std::string>> pairs;
    for (py::handle item : cookies.attr("items")()) {
        py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
        long long id = PyLong_Check(pair[0].ptr()) ? pair[0].cast<long long>() : -1;
        if (id < 0 || id > 65535)
            throw model::UsageError("cookies: " + FieldText(pair[0]) + " is not a field ID");
        pairs.emplace_back(static_cast<unsigned>(id),
                           ToCodePage(pair[1], cp, "cookie " + std::to_string(id)));
    }
    return model::CookieText(pairs);
}

py::bytes EncodeAnswer(const std::shared_ptr<Dictionary>& d, long long structId,
                       py::iterable records, long returnCode, py::handle returnText,
                       std::optional<long> total, py::handle cookies, py::handle nextPage,
                       py::handle attachment, py::iterable secret, std::optional<unsigned> version,
                       std::optional<Message*> request, py::handle key) {
    UseKey(key);
    Request r = Prepare(d, structId);
    const unsigned cp = d->UserCodePage();
    const std::vector<NamedField> secretFields = SecretFields(r, secret);
    std::vector<std::vector<model::Assignment>> lines;
    if (PyList_Check(records.ptr()))
        lines.reserve(static_cast<std::size_t>(PyList_GET_SIZE(records.ptr())));
    for (py::handle record : records) {
        const std::size_t n = lines.size() + 1;
        lines.push_back(RecordOf(r, record, [n] { return "record " + std::to_string(n); }));
        MarkSecret(secretFields, lines.back());
    }
    model::ReturnLine ret;
    ret.returnNo = returnCode;
    ret.errmsg = ToCodePage(returnText, cp, "return_text");
    ret.total = total.value_or(static_cast<long>(lines.size()));
    ret.cookies = CookiesOf(cookies, cp);
    ret.nextPage = ToCodePage(nextPage, cp, "next_page");
    if (!attachment.is_none()) {
        ret.hasAttachment = true;
        ret.attachment = BytesOf(attachment, "attachment");
    }
    unsigned long format = 2;
    if (version) {
        if (*version != 1 && *version != 2)
            throw model::UsageError("version: an IX package is version 1 or 2");
        format = *version;
    }
    if (request && *request) format = (*request)->decoded.pkgFormat;
    std::string out;
    {
        py::gil_scoped_release released;
        std::shared_lock<std::shared_mutex> lock(d->Lock());
        out = d->IsIx() ? model::EncodeIxAnswer(*d->Loaded().ix, r.structId, format, lines, ret)
                        : model::EncodeLegacyAnswer(*d->Loaded().legacy, r.structId, lines, ret);
    }
    return py::bytes(out);
}

// ---- Python classes ----

py::dict CookieDict(const Message& m) {
    py::dict out;
    for (const auto& [id, value] : model::CookiePairs(m.decoded.cookies))
        out[py::int_(id)] = ToStr(value, m.data->codePage);
    return out;
}

py::object NextPage(const Message& m) {
    if (!m.decoded.hasNextPage) return py::none();
    return ToStr(m.decoded.nextPage, m.data->codePage);
}

void AddClasses(py::module_& m) {
    py::class_<Secret>(m, "Secret",
                       "A secret value read without the field key: it shows as <secret>.")
        .def_property_readonly(
            "wire", [](const Secret& s) { return py::bytes(s.wire); },
            "The encrypted value as it travels (Base64 text).")
        .def("__str__", [](const Secret&) { return "<secret>"; })
        .def("__repr__", [](const Secret&) { return "<secret>"; })
        .def("__eq__",
             [](const Secret& a, py::object b) {
                 return py::isinstance<Secret>(b) && b.cast<const Secret&>().wire == a.wire;
             })
        .def("__hash__", [](const Secret& s) { return py::hash(py::bytes(s.wire)); });

    py::class_<model::Finding>(m, "Finding",
                               "A sign of damage in a decoded message, and where it is.")
        .def_readonly("offset", &model::Finding::offset,
                      "The byte offset in the received bytes.")
        .def_readonly("what", &model::Finding::what, "What is wrong there.")
        .def("__repr__", [](const model::Finding& f) {
            return py::str("Finding(offset={}, what={!r})").format(f.offset, f.what);
        });

    py::class_<Column>(m, "Column", "One field of a decoded message.")
        .def_property_readonly(
            "id", [](const Column& c) { return c.c.id; }, "Field ID.")
        .def_property_readonly(
            "key", [](const Column& c) { return ToStr(c.c.key, c.codePage); },
            "IX: the field's key; '' for none.")
        .def_property_readonly(
            "description", [](const Column& c) { return ToStr(c.c.description, c.codePage); },
            "The field's description; '' when the dictionary has no record of it.")
        .def("__repr__", [](const Column& c) {
            return py::str("Column(id={}, key={!r}, description={!r})")
                .format(c.c.id, ToStr(c.c.key, c.codePage), ToStr(c.c.description, c.codePage));
        });

    py::class_<MessageData, std::shared_ptr<MessageData>>(m, "_MessageData",
                                                          "What the records of a message refer to.")
        .def("_field_id",
             [](const MessageData& d, py::handle name) -> py::object {
                 long i = d.Find(name);
                 return i < 0 ? py::none()
                              : py::object(py::int_(d.list[static_cast<std::size_t>(i)].id));
             })
        .def("_raw",
             [](const MessageData& d, Py_ssize_t row, py::handle field) -> py::object {
                 const model::MsgValue v = d.Value(row, field);
                 return v.absent ? py::none() : py::object(py::bytes(v.bytes));
             })
        .def("_is_secret", [](const MessageData& d, Py_ssize_t row, py::handle field) {
            return d.Value(row, field).secret;
        });

    py::class_<Message>(m, "Message",
                        "A decoded legacy message or IX package; a sequence of its records.")
        .def_property_readonly("generation",
                               [](const Message& x) { return x.decoded.ix ? "ix" : "legacy"; },
                               "'legacy' (a CZuVezaon message) or 'ix' (a CIXCommon package).")
        .def_property_readonly(
            "role", [](const Message& x) { return x.decoded.role; },
            "'request', 'answer' or 'RS package'.")
        .def_property_readonly("struct_id", [](const Message& x) { return x.decoded.structId; },
                               "The structure ID the message was read with.")
        .def_property_readonly(
            "format",
            [](const Message& x) -> py::object {
                return x.decoded.ix ? py::object(py::int_(x.decoded.pkgFormat)) : py::none();
            },
            "IX: the package's format word (version, type and options); None for legacy.")
        .def_property_readonly(
            "package_version",
            [](const Message& x) -> py::object {
                return x.decoded.ix ? py::object(py::int_(x.decoded.pkgFormat & 0x0F)) : py::none();
            },
            "IX: the package version, 1 or 2; None for legacy.")
        .def_property_readonly(
            "code_page", [](const Message& x) { return x.data->codePage; },
            "The code page text values were decoded from.")
        .def_property_readonly(
            "return_code",
            [](const Message& x) -> py::object {
                return x.decoded.hasReturn ? py::object(py::int_(x.decoded.returnNo)) : py::none();
            },
            "The return number of an answer; None for a request.")
        .def_property_readonly(
            "return_text",
            [](const Message& x) { return ToStr(x.decoded.errmsg, x.data->codePage); },
            "The return (error) text of an answer.")
        .def_property_readonly(
            "total", [](const Message& x) { return x.decoded.total; },
            "The record total an answer states.")
        .def_property_readonly("cookies", &CookieDict,
                               "The cookies of an answer as field ID -> value.")
        .def_property_readonly(
            "cookies_text",
            [](const Message& x) { return ToStr(x.decoded.cookies, x.data->codePage); },
            "The cookie text as it travels ('1004=0101&...').")
        .def_property_readonly("next_page", &NextPage,
                               "The next-page identifier of an answer, as its writer gave it\n"
                               "(the mark travels as 'P' and the identifier); None for a\n"
                               "request and for an answer without the mark.")
        .def_property_readonly(
            "attachment",
            [](const Message& x) -> py::object {
                return x.decoded.hasAttachment ? py::object(py::bytes(x.decoded.attachment))
                                               : py::none();
            },
            "The attachment's bytes, or None.")
        .def_property_readonly(
            "fields",
            [](const Message& x) {
                py::list out;
                for (const auto& c : x.data->list) out.append(Column{c, x.data->codePage});
                return out;
            },
            "The message's fields, in order.")
        .def_property_readonly(
            "records", [](const Message& x) { return x.records; }, "The records, each a Record.")
        .def_property_readonly(
            "findings", [](const Message& x) { return x.decoded.findings; },
            "The damage found, each a Finding (offset, what); empty when the message was\n"
            "read whole.")
        .def_property_readonly(
            "notes",
            [](const Message& x) {
                std::vector<std::string> texts;
                for (const auto& f : x.decoded.findings) texts.push_back(f.what);
                return texts;
            },
            "The texts of the findings.")
        .def("__len__", [](const Message& x) { return x.records.size(); })
        .def("__getitem__", [](const Message& x, py::object i) { return x.records[i]; })
        .def("__iter__", [](const Message& x) { return py::iter(x.records); })
        .def("__repr__", [](const Message& x) {
            return "<rovodivur.Message " + std::string(x.decoded.ix ? "IX " : "legacy ") +
                   x.decoded.role + ", structure " + std::to_string(x.decoded.structId) + ", " +
                   std::to_string(x.records.size()) + " records>";
        });
}

}  // namespace

void AddMessages(py::module_& m) {
    AddClasses(m);
    m.def("decode", &Decode, py::arg("data"), py::arg("dictionary"), py::arg("struct") = py::none(),
          py::arg("key") = py::none(), py::kw_only(), py::arg("strict") = false,
          "Decode a received legacy message or IX package into a Message.\n\n"
          "struct: the structure ID; required for a legacy message and a version 1 IX\n"
          "package, read from the package itself for IX version 2.\n"
          "key: the field key (bytes) to set first; secret values are decrypted once a key\n"
          "is set, else they read as Secret. Raises rovodivur.Error for bytes that are not\n"
          "such a message. A damaged message (a cut text, lines with more or fewer values,\n"
          "numbers that do not read) is decoded as far as it reads and its damage listed in\n"
          "Message.findings; with strict=True it raises rovodivur.Error at the first\n"
          "finding's offset instead.");
    m.def("encode", &Encode, py::arg("dictionary"), py::arg("struct"), py::arg("values"),
          py::arg("secret") = py::tuple(), py::arg("version") = py::none(),
          py::arg("key") = py::none(),
          "Encode a request: its bytes (text and NUL) ready to send.\n\n"
          "values: a mapping of field (ID, or IX key, or legacy description) to value (str,\n"
          "bytes in the dictionary's code page, or int; None sets nothing), or a sequence\n"
          "of values in field order. secret: the fields whose values travel encrypted (needs a "
          "key).\n"
          "version: IX package version 1 or 2 (default: the library's choice; 2 when a\n"
          "field is named by key). key: the field key (bytes) to set first.");
    m.def("encode_answer", &EncodeAnswer, py::arg("dictionary"), py::arg("struct"),
          py::arg("records"), py::kw_only(), py::arg("return_code") = 0,
          py::arg("return_text") = "", py::arg("total") = py::none(),
          py::arg("cookies") = py::none(), py::arg("next_page") = "",
          py::arg("attachment") = py::none(), py::arg("secret") = py::tuple(),
          py::arg("version") = py::none(), py::arg("request") = py::none(),
          py::arg("key") = py::none(),
          "Encode an answer, the host's side of an exchange: the records (each a mapping or\n"
          "a sequence, as for encode; a field a record does not set is empty), the return\n"
          "line (return_code, return_text, total: default the number of records, cookies:\n"
          "a mapping of field ID to value or the cookie text, next_page), and an attachment\n"
          "(bytes, at most 65535). IX: the answer takes the format of `request` (a decoded\n"
          "request Message) or of a plain request of `version` (default 2).");
}

}  // namespace pymodule
