// _rovodivur: the extension module behind the rovodivur package. Dictionaries, messages and
// codecs of the ROVodiVur library, through the same model as the rovodivur tool.
#include <pybind11/pybind11.h>

#include "Dictionary.h"
#include "Diff.h"
#include "Errors.h"
#include "KeySetting.h"
#include "Messages.h"
#include "Record.h"
#include "ROVodiVur.h"
#include "ValueCodecs.h"

namespace py = pybind11;

namespace {

// The library's consistency reports would open message boxes; from Python they are silent
// (the operation that raised one reports its failure itself).
int NoBox(void*, const char*, const char*, unsigned int) {
    return IDOK;
}

}  // namespace

PYBIND11_MODULE(_rovodivur, m) {
    m.doc() =
        "Dictionaries, messages and value codecs of the ROVodiVur library (see the rovodivur "
        "package).";
    m.attr("__version__") = ROVODIVUR_PACKAGE_VERSION;
    ROVodiVurSetMessageBoxHook(&NoBox);
    pymodule::AddErrors(m);
    pymodule::AddFieldKey(m);
    pymodule::AddDictionary(m);
    pymodule::AddDiff(m);
    pymodule::AddRecordType(m);
    pymodule::AddMessages(m);
    pymodule::AddCodecs(m);
}
