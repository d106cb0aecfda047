// The one way a command reports refused input: a ToolError carries the line that main prints
// on stderr ("rovodivur: " + what) before it exits with status 1. Usage errors are CLI11's
// (status 2); nothing else leaves a command.
#ifndef ROVODIVUR_TOOL_TOOLERROR_H
#define ROVODIVUR_TOOL_TOOLERROR_H

#include <stdexcept>
#include <string>

namespace tool {

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& what) : std::runtime_error(what) {}
};

// A usage error found after parsing (an option combination CLI11 cannot express): status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tool

#endif  // ROVODIVUR_TOOL_TOOLERROR_H
