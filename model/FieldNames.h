// Naming the fields of a request: by field ID, by description (legacy) or by key (IX), as a
// person writing a test request names them.
#ifndef ROVODIVUR_MODEL_FIELDNAMES_H
#define ROVODIVUR_MODEL_FIELDNAMES_H

#include <string>
#include <vector>

#include "DictLoad.h"

namespace model {

// The fields of a structure as the dictionary presents them, with their descriptions (bytes
// in the user code page).
struct StructFields {
    std::vector<unsigned short> ids;
    std::vector<std::string> descriptions;
};

// Error "structure N: not in PATH" when the dictionary has no such structure.
StructFields FieldsOf(const LoadedDict& d, unsigned short structId);

// `field` is a field ID of the structure (decimal text), or (legacy) the description of one
// of its fields, compared without regard to the case of ASCII letters; for an IX dictionary
// any other text is a key and gives 0. `field` is in the user code page; `shown` is how the
// caller shows it and `arg` names the argument, both for errors.
unsigned short ResolveField(const std::string& field, const std::string& shown,
                            const StructFields& f, bool ix, unsigned short structId,
                            const std::string& arg);

}  // namespace model

#endif  // ROVODIVUR_MODEL_FIELDNAMES_H
