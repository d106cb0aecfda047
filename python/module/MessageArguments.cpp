#include "MessageArguments.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

#include "ModelError.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

unsigned short StructId(long long id, const char* what) {
    if (id < 1 || id > 65535)
        throw model::UsageError(std::string(what) + ": a structure ID is 1 to 65535, not " +
                                std::to_string(id));
    return static_cast<unsigned short>(id);
}

unsigned PackageVersion(std::optional<unsigned> version, unsigned absent) {
    if (!version) return absent;
    if (*version != 1 && *version != 2)
        throw model::UsageError("version: an IX package is version 1 or 2");
    return *version;
}

namespace {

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

}  // namespace

std::vector<model::Assignment> RecordOf(Request& r, py::handle record, std::size_t recordNo) {
    const unsigned cp = r.dict->UserCodePage();
    const auto what = [recordNo] {
        return recordNo ? "record " + std::to_string(recordNo) : std::string("values");
    };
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

}  // namespace pymodule
