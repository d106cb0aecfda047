// Writes a dictionary as an XML dictionary file that the import of its generation reads back
// into the same fields and structures. What the file format cannot hold is refused with a
// Error naming it (a version minor above 99, a structure without fields or below ID 3,
// an IX reference to a local field or with an alias, a description holding both quotes).
#ifndef ROVODIVUR_MODEL_DICTXML_H
#define ROVODIVUR_MODEL_DICTXML_H

#include <string>

#include "DictModel.h"

namespace model {

std::string WriteDictXml(const DictModel& m);

}  // namespace model

#endif  // ROVODIVUR_MODEL_DICTXML_H
