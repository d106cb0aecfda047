// The classes a decoded message gives Python: Message (a sequence of its records, with the
// return line, cookies and attachment of an answer), Column (one of its fields), Secret (a
// value read without the key) and the data object its records refer to.
#ifndef ROVODIVUR_PYTHON_MESSAGECLASSES_H
#define ROVODIVUR_PYTHON_MESSAGECLASSES_H

#include <pybind11/pybind11.h>

namespace pymodule {

void AddMessageClasses(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_MESSAGECLASSES_H
