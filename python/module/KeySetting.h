// The field key from Python: rovodivur.set_field_key and the key= argument of decode and
// encode both set it through the model; once a key was set (or the library was given a key
// file by ROVODIVUR_FIELD_KEY_FILE), secret values are decrypted.
#ifndef ROVODIVUR_PYTHON_KEYSETTING_H
#define ROVODIVUR_PYTHON_KEYSETTING_H

#include <pybind11/pybind11.h>

namespace pymodule {

// Sets the key when `key` is not None; whether a key has been set in this process.
bool UseKey(pybind11::handle key);

void AddFieldKey(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_KEYSETTING_H
