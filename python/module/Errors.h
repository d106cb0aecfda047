// The exceptions of the Python module: rovodivur.Error for everything the model refuses (its
// `offset` attribute is the byte offset in the received input, or None), and
// rovodivur.UsageError (also a ValueError) for a call that asks for something impossible.
// Every model::Error and model::UsageError that reaches Python becomes one of them.
#ifndef ROVODIVUR_PYTHON_ERRORS_H
#define ROVODIVUR_PYTHON_ERRORS_H

#include <pybind11/pybind11.h>

#include <string>

namespace pymodule {

// Creates the two exception types in the module and registers their translation.
void AddErrors(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_ERRORS_H
