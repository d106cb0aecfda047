// The value codecs from Python: escape, Base64, 4X and GBK <-> Big5, each bytes -> bytes,
// run with the GIL released. Decoders raise rovodivur.Error with the offset of the fault.
#ifndef ROVODIVUR_PYTHON_VALUECODECS_H
#define ROVODIVUR_PYTHON_VALUECODECS_H

#include <pybind11/pybind11.h>

namespace pymodule {

void AddCodecs(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_VALUECODECS_H
