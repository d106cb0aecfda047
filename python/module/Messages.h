// rovodivur.decode, rovodivur.encode and rovodivur.encode_answer. The whole message is read
// or written by the model with the GIL released; the Python objects are made afterwards from
// copies, so nothing refers to the input bytes once a call returns. Their parts: the records
// of a decoded message (MessageRecords.h), the arguments of the writers (MessageArguments.h)
// and the classes a decoded message gives (MessageClasses.h).
#ifndef ROVODIVUR_PYTHON_MESSAGES_H
#define ROVODIVUR_PYTHON_MESSAGES_H

#include <pybind11/pybind11.h>

namespace pymodule {

void AddMessages(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_MESSAGES_H
