// The front ends' checks of an XML dictionary file, beside the library's import (whose rules
// alone decide what loads): where a file the import refused goes wrong, and whether a file it
// accepted is a dictionary file at all. The diagnosis comes from pugixml, a well-kept XML
// parser, run only after the import; a build without pugixml has no diagnosis (empty
// answers), and the import's result stands as it is.
#ifndef ROVODIVUR_MODEL_XMLCHECK_H
#define ROVODIVUR_MODEL_XMLCHECK_H

#include <string>

namespace model {

// For a file the import refused: "malformed XML, line L, column C: what" for the first place
// that is not XML, or "line L, column C: a comment, ..." for the first the import does not take (a
// comment, a DOCTYPE, a CDATA section, a processing instruction); empty when the diagnosis finds
// none (the refusal is then about content).
std::string XmlRefusalPlace(const std::string& bytes);

// For a file the import accepted: empty when its root element is <root> holding at least one
// element of a dictionary file (version, buildno, types, aligns, fields, sessions); else what
// it holds instead ("its root element is <html>, holding <head>, <body>").
std::string NotADictionaryFile(const std::string& bytes);

}  // namespace model

#endif  // ROVODIVUR_MODEL_XMLCHECK_H
