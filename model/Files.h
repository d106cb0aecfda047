// Whole-file input and output of the tool. "-" names standard input or standard output.
#ifndef ROVODIVUR_MODEL_FILES_H
#define ROVODIVUR_MODEL_FILES_H

#include <string>
#include <string_view>

namespace model {

// The bytes of a file, or of standard input for "-" or an empty path; Error when it
// cannot be read.
std::string ReadInput(const std::string& path);

// Writes the bytes to the file (replacing it), or to standard output for "-"; Error
// when that fails.
void WriteOutput(const std::string& path, std::string_view bytes);

// Writes the bytes to standard output unchanged.
void WriteStdout(std::string_view bytes);

}  // namespace model

#endif  // ROVODIVUR_MODEL_FILES_H
