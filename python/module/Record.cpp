/*
 * Builds a Python type derived from dict whose instances also hold a data object and a row number.
 * Reads try the dict first; a str that is no key there is turned into a field ID by the data
 * object and looked up again, a path that [] and get() share through Missing. Questions about a
 * value's bytes or secrecy bypass the dict and go to the data object with the row. AddRecordType
 * must run before NewRecord, which uses the type and the empty tuple it stores.
 */
#include "Record.h"

namespace py = pybind11;

namespace pymodule {

namespace {

// The dict must stay the first member: one pointer serves both the dict functions and the cast
// back to RecordObject.
struct RecordObject {
    PyDictObject dict;
    // Owned reference; null in a record made by calling the type from Python and after Clear, so
    // lookups check it first.
    PyObject* data;
    Py_ssize_t row;
};

PyTypeObject* g_recordType = nullptr;
PyObject* g_noArgs = nullptr;

RecordObject* AsRecord(PyObject* self) {
    return reinterpret_cast<RecordObject*>(self);
}

int Traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(AsRecord(self)->data);
    return PyDict_Type.tp_traverse(self, visit, arg);
}

int Clear(PyObject* self) {
    Py_CLEAR(AsRecord(self)->data);
    return PyDict_Type.tp_clear(self);
}

// A heap type's instances hold a reference to it.
void Dealloc(PyObject* self) {
    // Read now because the dict's dealloc frees the object; the type's reference goes last, as
    // that freeing still uses the type.
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    Py_CLEAR(AsRecord(self)->data);
    PyDict_Type.tp_dealloc(self);
    Py_DECREF(type);
}

// The field ID a key or description names, or null (no error set) for none.
PyObject* IdOfName(PyObject* self, PyObject* name) {
    RecordObject* r = AsRecord(self);
    if (!r->data) return nullptr;
    PyObject* id = PyObject_CallMethod(r->data, "_field_id", "O", name);
    if (id == Py_None) {
        Py_DECREF(id);
        return nullptr;
    }
    return id;
}

PyObject* Missing(PyObject* self, PyObject* field) {
    if (PyUnicode_Check(field)) {
        PyObject* id = IdOfName(self, field);
        // A null ID means either an unknown name or a failed call; only the error indicator tells
        // them apart.
        if (PyErr_Occurred()) return nullptr;
        if (id) {
            // A borrowed reference. If "code" maps to 1001, key 1001 is read; when that is absent
            // too, the KeyError below still names "code".
            PyObject* value = PyDict_GetItemWithError(self, id);
            Py_DECREF(id);
            if (value) return Py_NewRef(value);
            if (PyErr_Occurred()) return nullptr;
        }
    }
    PyErr_SetObject(PyExc_KeyError, field);
    return nullptr;
}

// [] as a dict reads it, with the names of Missing.
PyObject* GetItem(PyObject* self, PyObject* field) {
    PyObject* value = PyDict_GetItemWithError(self, field);
    if (value) return Py_NewRef(value);
    if (PyErr_Occurred()) return nullptr;
    return Missing(self, field);
}

PyObject* Get(PyObject* self, PyObject* const* args, Py_ssize_t n) {
    if (n < 1 || n > 2) {
        PyErr_SetString(PyExc_TypeError, "get() takes a field and an optional default");
        return nullptr;
    }
    PyObject* value = GetItem(self, args[0]);
    // Only a KeyError yields the default. An unhashable field still raises TypeError, and a stored
    // None is returned as None even when a default was given.
    if (value || !PyErr_ExceptionMatches(PyExc_KeyError)) return value;
    PyErr_Clear();
    return Py_NewRef(n == 2 ? args[1] : Py_None);
}

// Passes the field on as given, without resolving names through Missing; a record with no data
// object raises KeyError for it.
PyObject* AskData(PyObject* self, const char* method, PyObject* field) {
    RecordObject* r = AsRecord(self);
    if (!r->data) {
        PyErr_SetObject(PyExc_KeyError, field);
        return nullptr;
    }
    return PyObject_CallMethod(r->data, method, "nO", r->row, field);
}

PyObject* Raw(PyObject* self, PyObject* field) {
    return AskData(self, "_raw", field);
}

PyObject* IsSecret(PyObject* self, PyObject* field) {
    return AskData(self, "_is_secret", field);
}

// The copy is a plain dict, so it keeps no reference to the data object and does not resolve
// names.
PyObject* AsDict(PyObject* self, PyObject*) {
    return PyDict_Copy(self);
}

PyObject* Repr(PyObject* self) {
    PyObject* inner = PyDict_Type.tp_repr(self);
    if (!inner) return nullptr;
    PyObject* text = PyUnicode_FromFormat("Record(%U)", inner);
    Py_DECREF(inner);
    return text;
}

PyMethodDef g_methods[] = {
    {"__missing__", reinterpret_cast<PyCFunction>(Missing), METH_O,
     "A field named by IX key or by description."},
    {"get", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Get)), METH_FASTCALL,
     "get(field, default=None): the value of a field named by ID, key or description."},
    {"raw", reinterpret_cast<PyCFunction>(Raw), METH_O,
     "raw(field): the value's bytes as the library read them (unescaped, in the\n"
     "dictionary's code page; a secret read without the key is its wire text); None when\n"
     "absent."},
    {"is_secret", reinterpret_cast<PyCFunction>(IsSecret), METH_O,
     "is_secret(field): whether the value travelled encrypted."},
    {"as_dict", reinterpret_cast<PyCFunction>(AsDict), METH_NOARGS,
     "The record as a plain dict of field ID to value."},
    {nullptr, nullptr, 0, nullptr}};

const char* const kDoc =
    "One record of a message: a dict of field ID -> value. A value is a str (decoded from\n"
    "the dictionary's code page), None when the record lacks it, or a Secret. Fields can\n"
    "also be named by IX key or by description (str) with [] and get().";

}  // namespace

void AddRecordType(py::module_& m) {
    PyType_Slot slots[] = {{Py_tp_dealloc, reinterpret_cast<void*>(Dealloc)},
                           {Py_tp_traverse, reinterpret_cast<void*>(Traverse)},
                           {Py_tp_clear, reinterpret_cast<void*>(Clear)},
                           {Py_tp_methods, g_methods},
                           {Py_tp_repr, reinterpret_cast<void*>(Repr)},
                           {Py_tp_doc, const_cast<char*>(kDoc)},
                           {0, nullptr}};
    PyType_Spec spec = {"rovodivur.Record", static_cast<int>(sizeof(RecordObject)), 0,
                        Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC, slots};
    py::tuple bases = py::make_tuple(py::handle(reinterpret_cast<PyObject*>(&PyDict_Type)));
    PyObject* type = PyType_FromSpecWithBases(&spec, bases.ptr());
    if (!type) throw py::error_already_set();
    // The global keeps the reference the type was created with; add_object takes another for the
    // module.
    g_recordType = reinterpret_cast<PyTypeObject*>(type);
    g_noArgs = PyTuple_New(0);
    m.add_object("Record", py::handle(type));
}

py::object NewRecord(py::handle data, Py_ssize_t row) {
    PyObject* r = g_recordType->tp_new(g_recordType, g_noArgs, nullptr);
    if (!r) throw py::error_already_set();
    // The record's own reference keeps the data object alive for as long as the record needs it.
    AsRecord(r)->data = Py_NewRef(data.ptr());
    AsRecord(r)->row = row;
    return py::reinterpret_steal<py::object>(r);
}

}  // namespace pymodule
