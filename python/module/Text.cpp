#include "Text.h"

#include <cstring>
#include <unordered_map>

#include "ModelError.h"

namespace py = pybind11;

namespace pymodule {

namespace {

bool IsAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The codec's encode or decode function, looked up once per code page (a lookup by name
// costs more than converting a short value).
PyObject* CodecFunction(unsigned codePage, bool encode) {
    static std::unordered_map<unsigned, PyObject*> functions[2];
    auto& cache = functions[encode ? 1 : 0];
    auto it = cache.find(codePage);
    if (it != cache.end()) return it->second;
    PyObject* f =
        encode ? PyCodec_Encoder(CodecName(codePage)) : PyCodec_Decoder(CodecName(codePage));
    if (!f) throw py::error_already_set();
    cache.emplace(codePage, f);
    return f;
}

// The first item of what the codec function returns for the value; null with the Python
// error set when it fails.
py::object Convert(PyObject* value, unsigned codePage, bool encode) {
    // Received bytes that do not decode still show; a text to send must encode exactly.
    static PyObject* const replace = PyUnicode_InternFromString("replace");
    static PyObject* const strict = PyUnicode_InternFromString("strict");
    PyObject* args[] = {value, encode ? strict : replace};
    py::object result = py::reinterpret_steal<py::object>(
        PyObject_Vectorcall(CodecFunction(codePage, encode), args, 2, nullptr));
    if (!result) return result;
    return py::reinterpret_borrow<py::object>(PyTuple_GET_ITEM(result.ptr(), 0));
}

}  // namespace

const char* CodecName(unsigned codePage) {
    switch (codePage) {
        case 950:
            return "cp950";
        case 65001:
            return "utf-8";
        case 1252:
            return "cp1252";
        default:
            // The library's default code page; other Chinese pages are read as GBK too.
            return "gbk";
    }
}

py::str ToStr(std::string_view bytes, unsigned codePage) {
    // Most values are digits and codes: ASCII is the same in every code page and quickest.
    const auto size = static_cast<Py_ssize_t>(bytes.size());
    if (IsAscii(bytes)) {
        PyObject* s = PyUnicode_New(size, 127);
        if (!s) throw py::error_already_set();
        std::memcpy(PyUnicode_DATA(s), bytes.data(), bytes.size());
        return py::reinterpret_steal<py::str>(s);
    }
    py::object raw =
        py::reinterpret_steal<py::object>(PyBytes_FromStringAndSize(bytes.data(), size));
    if (!raw) throw py::error_already_set();
    py::object s = Convert(raw.ptr(), codePage, false);
    if (!s) throw py::error_already_set();
    return py::reinterpret_borrow<py::str>(s);
}

std::string ToCodePage(py::handle value, unsigned codePage, const std::string& what) {
    if (PyUnicode_Check(value.ptr())) {
        py::object b = Convert(value.ptr(), codePage, true);
        if (!b) {
            PyErr_Clear();
            throw model::Error(what + ": the text holds a character code page " +
                               std::to_string(codePage) + " lacks");
        }
        return std::string(py::bytes(b));
    }
    if (PyBool_Check(value.ptr()))
        throw model::Error(what + ": give a str, bytes or int value, not a bool");
    if (PyLong_Check(value.ptr())) return std::string(py::str(value));
    if (PyObject_CheckBuffer(value.ptr())) return BytesOf(value, what.c_str());
    throw model::Error(what + ": give a str, bytes or int value, not " +
                       std::string(py::str(py::type::of(value).attr("__name__"))));
}

std::string CodePageText(py::handle value, unsigned codePage, const std::string& what) {
    if (PyUnicode_Check(value.ptr())) return ToCodePage(value, codePage, what);
    std::string bytes = BytesOf(value, what.c_str());
    py::object text = py::reinterpret_steal<py::object>(PyUnicode_Decode(
        bytes.data(), static_cast<Py_ssize_t>(bytes.size()), CodecName(codePage), "strict"));
    if (text) return bytes;
    if (!PyErr_ExceptionMatches(PyExc_UnicodeDecodeError)) throw py::error_already_set();
    py::error_already_set failed;
    const auto at = failed.value().attr("start").cast<std::size_t>();
    throw model::Error(what + ": byte offset " + std::to_string(at) + ": not " +
                           (codePage == 950 ? "Big5" : "GBK") + " text",
                       at);
}

std::string BytesOf(py::handle value, const char* what) {
    if (PyBytes_Check(value.ptr())) {
        char* data = nullptr;
        Py_ssize_t size = 0;
        PyBytes_AsStringAndSize(value.ptr(), &data, &size);
        return std::string(data, static_cast<std::size_t>(size));
    }
    if (!PyObject_CheckBuffer(value.ptr()))
        throw py::type_error(std::string(what) + ": a bytes-like object is required, not " +
                             std::string(py::str(py::type::of(value).attr("__name__"))));
    Py_buffer view;
    if (PyObject_GetBuffer(value.ptr(), &view, PyBUF_SIMPLE) != 0) throw py::error_already_set();
    std::string bytes(static_cast<const char*>(view.buf), static_cast<std::size_t>(view.len));
    PyBuffer_Release(&view);
    return bytes;
}

}  // namespace pymodule
