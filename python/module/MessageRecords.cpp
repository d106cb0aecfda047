#include "MessageRecords.h"

#include <algorithm>
#include <utility>

#include "ColumnMemo.h"
#include "ModelError.h"
#include "Record.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

MessageData::MessageData(std::vector<model::MsgColumn> columns, unsigned cp,
                         model::RecordTable values)
    : list(std::move(columns)), codePage(cp), rows(std::move(values)) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        byId.emplace(list[i].id, i);
        if (!list[i].key.empty()) byKey.emplace(list[i].key, i);
        if (!list[i].description.empty()) byDescription.emplace(list[i].description, i);
    }
}

long MessageData::Find(py::handle field) const {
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

model::MsgValue MessageData::Value(Py_ssize_t row, py::handle field) const {
    long i = Find(field);
    if (i < 0 || row < 0 || static_cast<std::size_t>(row) >= rows.size())
        throw py::key_error(std::string(py::repr(field)));
    return rows.Value(static_cast<std::size_t>(row), static_cast<std::size_t>(i));
}

namespace {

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

}  // namespace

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

}  // namespace pymodule
