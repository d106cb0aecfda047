// The field key of secret values comes only from a key file: the key's bytes in hex
// (whitespace and line breaks between digits allowed). It never comes from the command line
// and is never printed; error messages name the file and a position, never key material.
#ifndef ROVODIVUR_TOOL_KEYFILE_H
#define ROVODIVUR_TOOL_KEYFILE_H

#include <string>

namespace tool {

// Rekeys the library's field-cipher contexts from the key file, by the library's own rule for
// the file of ROVODIVUR_FIELD_KEY_FILE; ToolError with the library's reason when it refuses
// the file (not a regular file, readable or writable by others, not 4 to 56 key bytes in hex).
void UseKeyFile(const std::string& path);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_KEYFILE_H
