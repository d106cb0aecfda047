// Writing a loaded dictionary back: as an XML dictionary file (DictXml.h), a legacy image or
// an IX image. An image is written by the dictionary's own export, so a legacy dictionary
// gives a legacy image only and an IX dictionary an IX image only.
#ifndef ROVODIVUR_MODEL_DICTWRITE_H
#define ROVODIVUR_MODEL_DICTWRITE_H

#include <string>

#include "DictLoad.h"

namespace model {

// `to`: "xml", "legacy-image" or "ix-image"; formatWord: the IX image's format word (its low 4
// bits are the image version). Error naming the dictionary when it cannot be written so.
std::string WriteDict(const LoadedDict& d, const std::string& to, unsigned short formatWord);

}  // namespace model

#endif  // ROVODIVUR_MODEL_DICTWRITE_H
