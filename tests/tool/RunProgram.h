// Starts a program as its own process and waits for it: one implementation per platform
// (posix/, win32/), chosen at build time.
#ifndef ROVODIVUR_TESTS_TOOL_RUNPROGRAM_H
#define ROVODIVUR_TESTS_TOOL_RUNPROGRAM_H

#include <string>
#include <vector>

// Runs argv[0] with the arguments argv in the folder dir, standard input read from inPath,
// output and errors written to outPath and errPath. The exit status, or -1 when the program
// could not be started or did not exit normally.
int RunProgram(const std::vector<std::string>& argv, const std::string& dir,
               const std::string& inPath, const std::string& outPath, const std::string& errPath);

#endif  // ROVODIVUR_TESTS_TOOL_RUNPROGRAM_H
