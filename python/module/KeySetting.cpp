#include "KeySetting.h"

#include <atomic>
#include <cstdlib>

#include "FieldKey.h"
#include "Text.h"

namespace py = pybind11;

namespace pymodule {

namespace {

std::atomic<bool> g_keySet{false};

void SetKey(py::handle key) {
    std::string bytes = BytesOf(key, "key");
    try {
        model::SetFieldKey(bytes, "key");
    } catch (...) {
        // The local copy of the key is wiped on failure as well as on success.
        model::Wipe(bytes);
        throw;
    }
    model::Wipe(bytes);
    // Reached only when the model accepted the key; a refused one leaves the flag as it was.
    g_keySet = true;
}

void SetKeyFile(py::object path) {
    model::SetFieldKeyFile(py::module_::import("os").attr("fspath")(path).cast<std::string>());
    g_keySet = true;
}

}  // namespace

bool UseKey(py::handle key) {
    if (!key.is_none()) SetKey(key);
    // The library may also have read a key file at load.
    const char* file = std::getenv("ROVODIVUR_FIELD_KEY_FILE");
    // A variable that is set but empty counts as no key file.
    return g_keySet || (file && *file);
}

void AddFieldKey(py::module_& m) {
    m.def("set_field_key", &SetKey, py::arg("key"),
          "Set the field key (4 to 56 bytes) that secret values are encrypted and decrypted\n"
          "with, for the whole process. Until a key is set, secret values can be neither\n"
          "written nor read.");
    m.def("set_field_key_file", &SetKeyFile, py::arg("path"),
          "Set the field key from a key file, by the rule the library applies to the file\n"
          "named by ROVODIVUR_FIELD_KEY_FILE: a regular file that only its owner may read or\n"
          "write, holding the key's 4 to 56 bytes in hex. rovodivur.Error with the library's\n"
          "reason when the file is refused (the key is then unchanged).");
}

}  // namespace pymodule
