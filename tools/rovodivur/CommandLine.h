// The wording of the tool's command line where CLI11's own would mislead: numbers that are
// not numbers, and command words that are missing or unknown.
#ifndef ROVODIVUR_TOOL_COMMANDLINE_H
#define ROVODIVUR_TOOL_COMMANDLINE_H

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <string>

namespace tool {

// A decimal number from min to max: "abc is not a number", "0 is not in the range 1 to
// 65535". (CLI11's range check calls every refusal "not in range".)
CLI::Validator NumberIn(unsigned long min, unsigned long max);
// A decimal number out of the list: "abc is not a number", "1252 is not one of 936, 950".
CLI::Validator NumberOf(std::initializer_list<unsigned long> allowed);

// For a refused command line: the line that names a missing or unknown command word and the
// valid ones ("msg: unknown command 'frob'; the commands are: decode, encode"), found by walking
// the words that are not options down the application's tree of subcommands; empty when the command
// words are right and CLI11's own message stands.
std::string CommandWordProblem(const CLI::App& app, int argc, const char* const* argv);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_COMMANDLINE_H
