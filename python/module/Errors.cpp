/*
 * Creates the two Python exception types and registers the translator that turns model exceptions
 * into them. The types are kept in globals because the translator is a captureless function that
 * runs long after AddErrors has returned.
 */
#include "Errors.h"

#include "ModelError.h"

namespace py = pybind11;

namespace pymodule {

namespace {

// Owned references that are not released, so the types outlive any call that may still raise them.
PyObject* g_error = nullptr;
PyObject* g_usageError = nullptr;

// Raises `type(what)` with its offset attribute set.
void Raise(PyObject* type, const char* what, py::object offset) {
    py::object exc = py::reinterpret_borrow<py::object>(type)(what);
    exc.attr("offset") = std::move(offset);
    PyErr_SetObject(type, exc.ptr());
}

}  // namespace

void AddErrors(py::module_& m) {
    g_error = PyErr_NewExceptionWithDoc(
        "rovodivur.Error",
        "Refused input: what was wrong, and for received bytes where.\n\n"
        "offset: the byte offset in the received input where reading stopped, or None.",
        PyExc_Exception, nullptr);
    py::tuple bases = py::make_tuple(py::handle(g_error), py::handle(PyExc_ValueError));
    g_usageError = PyErr_NewExceptionWithDoc("rovodivur.UsageError",
                                             "A call that asks for something the model cannot do.",
                                             bases.ptr(), nullptr);
    // Set on the class, so an instance raised from Python code without an offset reads None too;
    // UsageError inherits it.
    py::handle(g_error).attr("offset") = py::none();
    m.add_object("Error", py::handle(g_error));
    m.add_object("UsageError", py::handle(g_usageError));
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const model::Error& e) {
            // The kNoOffset marker becomes None, while offset 0 stays a real position. An
            // exception of another type leaves this lambda and goes on to pybind11's next
            // translator.
            py::object offset = py::none();
            if (e.Offset() != model::Error::kNoOffset) offset = py::int_(e.Offset());
            Raise(g_error, e.what(), std::move(offset));
        } catch (const model::UsageError& e) {
            Raise(g_usageError, e.what(), py::none());
        }
    });
}

}  // namespace pymodule
