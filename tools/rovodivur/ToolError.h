// The one way a command reports refused input: a ToolError carries the line that main prints
// on stderr ("rovodivur: " + what) before it exits with status 1. Usage errors (status 2) are
// CLI11's, or a UsageError for an option combination CLI11 cannot express. Both are the
// model's own errors, so that what the model refuses reaches the user unchanged; nothing else
// leaves a command.
#ifndef ROVODIVUR_TOOL_TOOLERROR_H
#define ROVODIVUR_TOOL_TOOLERROR_H

#include "ModelError.h"

namespace tool {

using ToolError = model::Error;
using UsageError = model::UsageError;

}  // namespace tool

#endif  // ROVODIVUR_TOOL_TOOLERROR_H
