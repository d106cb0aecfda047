// rovodivur.decode, rovodivur.encode and rovodivur.encode_answer, and the objects a decoded
// message gives: Message, Record and Secret. The whole message is read or written by the
// model with the GIL released; the Python objects are made afterwards from copies, so nothing
// refers to the input bytes once a call returns.
#ifndef ROVODIVUR_PYTHON_MESSAGES_H
#define ROVODIVUR_PYTHON_MESSAGES_H

#include <pybind11/pybind11.h>

namespace pymodule {

void AddMessages(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_MESSAGES_H
