// What `dict show` prints about a dictionary: aligned tables, or one JSON document.
// Descriptions are shown from the code page given (936 or 950).
#ifndef ROVODIVUR_TOOL_DICTRENDER_H
#define ROVODIVUR_TOOL_DICTRENDER_H

#include <string>

#include "DictModel.h"

namespace tool {

std::string RenderDictTables(const model::DictModel& m, unsigned codePage);
std::string RenderDictJson(const model::DictModel& m, unsigned codePage);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_DICTRENDER_H
