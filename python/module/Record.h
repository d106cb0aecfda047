// rovodivur.Record: one record of a decoded message. It is a dict of field ID -> value (str,
// None for an absent value, or a Secret), so that a record costs what a dict costs; naming
// a field by IX key or by description, the value's bytes and its secret flag are answered
// by the message's data object it refers to, through three methods of that object:
// `_field_id(name)` (the ID or None), `_raw(row, field)` and `_is_secret(row, field)`.
#ifndef ROVODIVUR_PYTHON_RECORD_H
#define ROVODIVUR_PYTHON_RECORD_H

#include <pybind11/pybind11.h>

namespace pymodule {

// Readies the type and adds it to the module.
void AddRecordType(pybind11::module_& m);

// An empty record of row `row` of the message whose data object is `data`.
pybind11::object NewRecord(pybind11::handle data, Py_ssize_t row);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_RECORD_H
