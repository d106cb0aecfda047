// rovodivur.diff: what changed between two dictionaries and what each change does to a reader
// that still has the old one, from the model's diff: the same verdicts and texts as
// `rovodivur dict diff --json`.
#ifndef ROVODIVUR_PYTHON_DIFF_H
#define ROVODIVUR_PYTHON_DIFF_H

#include <pybind11/pybind11.h>

namespace pymodule {

void AddDiff(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_DIFF_H
