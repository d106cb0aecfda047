// Reading the arguments of encode and encode_answer: structure IDs, the package version,
// fields named by ID, key or description, records given as mappings or sequences, the secret
// fields and the cookies, each turned into what the model writes and each fault into a
// rovodivur.Error that names the argument.
#ifndef ROVODIVUR_PYTHON_MESSAGEARGUMENTS_H
#define ROVODIVUR_PYTHON_MESSAGEARGUMENTS_H

#include <pybind11/pybind11.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dictionary.h"
#include "FieldNames.h"
#include "Message.h"

namespace pymodule {

// A structure ID (1 to 65535); UsageError naming `what` otherwise.
unsigned short StructId(long long id, const char* what);

// The IX package version asked for (1 or 2), or `absent` when none is given; UsageError for
// any other number.
unsigned PackageVersion(std::optional<unsigned> version, unsigned absent);

// A field as a value names it: its ID (0: an IX key), its name, and the key an IX request
// declares for it.
struct NamedField {
    unsigned short id = 0;
    std::string name, key;
};

// The structure a request or answer is written for, with the fields named so far.
struct Request {
    std::shared_ptr<Dictionary> dict;
    unsigned short structId = 0;
    model::StructFields fields;
    // The fields named so far: Python field object -> index into `named`, so that the
    // records of an answer resolve each name once.
    pybind11::dict seen;
    std::vector<NamedField> named;
};

// The request for structure `structId` of the dictionary, its fields read under its lock.
Request Prepare(const std::shared_ptr<Dictionary>& d, long long structId);

// A record as a mapping (field -> value) or as a sequence of values in field order. In
// errors it is "values" (recordNo 0) or "record N".
std::vector<model::Assignment> RecordOf(Request& r, pybind11::handle record,
                                        std::size_t recordNo);

// The fields whose values travel encrypted, resolved once.
std::vector<NamedField> SecretFields(Request& r, pybind11::iterable secret);

// Marks the assignments of the secret fields as secret.
void MarkSecret(const std::vector<NamedField>& secret, std::vector<model::Assignment>& list);

// The cookie text of an answer: a mapping of field ID to value, or the text itself (None:
// no cookies), in the code page.
std::string CookiesOf(pybind11::handle cookies, unsigned cp);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_MESSAGEARGUMENTS_H
