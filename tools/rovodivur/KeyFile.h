// The field key of secret values comes only from a key file: the key's bytes in hex
// (whitespace and line breaks between digits allowed). It never comes from the command line
// and is never printed; error messages name the file and a position, never key material.
#ifndef ROVODIVUR_TOOL_KEYFILE_H
#define ROVODIVUR_TOOL_KEYFILE_H

#include <string>

namespace tool {

// Reads the key file and rekeys the library's field-cipher contexts with it; ToolError when
// the file cannot be read or does not hold 4 to 56 key bytes in hex.
void UseKeyFile(const std::string& path);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_KEYFILE_H
