// Whole-file input and output of the tool. "-" names standard input or standard output.
#ifndef ROVODIVUR_TOOL_FILES_H
#define ROVODIVUR_TOOL_FILES_H

#include <string>
#include <string_view>

namespace tool {

// The bytes of a file, or of standard input for "-" or an empty path; ToolError when it
// cannot be read.
std::string ReadInput(const std::string& path);

// Writes the bytes to the file (replacing it), or to standard output for "-"; ToolError
// when that fails.
void WriteOutput(const std::string& path, std::string_view bytes);

// Writes the bytes to standard output unchanged.
void WriteStdout(std::string_view bytes);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_FILES_H
