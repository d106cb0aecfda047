// Runs the rovodivur binary in the repository's top folder (so that paths such as
// examples/... in its output are the same on every machine) and collects what it printed.
#ifndef ROVODIVUR_TESTS_TOOL_TOOLRUNNER_H
#define ROVODIVUR_TESTS_TOOL_TOOLRUNNER_H

#include <string>
#include <vector>

struct ToolResult {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out, err;
};

ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = "");

// The content of expected/NAME; with ROVODIVUR_UPDATE_EXPECTED=1 in the environment the file
// is first rewritten with `actual`.
std::string Expected(const std::string& name, const std::string& actual);

// A scratch file path in the test's binary folder.
std::string ScratchPath(const std::string& name);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The same, readable and writable by its owner only (as a key file must be).
void WritePrivateFile(const std::string& path, const std::string& bytes);

#endif  // ROVODIVUR_TESTS_TOOL_TOOLRUNNER_H
