#include "Text.h"

#include "ModelError.h"

namespace py = pybind11;

namespace pymodule {

namespace {

bool IsAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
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
    PyObject* s = IsAscii(bytes)
                      ? PyUnicode_DecodeASCII(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                              nullptr)
                      : PyUnicode_Decode(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                         CodecName(codePage), "replace");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

std::string ToCodePage(py::handle value, unsigned codePage, const std::string& what) {
    if (PyUnicode_Check(value.ptr())) {
        PyObject* b = PyUnicode_AsEncodedString(value.ptr(), CodecName(codePage), "strict");
        if (!b) {
            PyErr_Clear();
            throw model::Error(what + ": the text holds a character code page " +
                               std::to_string(codePage) + " lacks");
        }
        py::bytes bytes = py::reinterpret_steal<py::bytes>(b);
        return std::string(bytes);
    }
    if (PyBool_Check(value.ptr()))
        throw model::Error(what + ": give a str, bytes or int value, not a bool");
    if (PyLong_Check(value.ptr())) return std::string(py::str(value));
    if (PyObject_CheckBuffer(value.ptr())) return BytesOf(value, what.c_str());
    throw model::Error(what + ": give a str, bytes or int value, not " +
                       std::string(py::str(py::type::of(value).attr("__name__"))));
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
