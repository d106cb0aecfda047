// The two renderings of a dictionary diff: aligned tables grouped breaking, safe, display, and
// one JSON document. Only the wire forms asked for are shown and decide each change's class.
#ifndef ROVODIVUR_TOOL_DICTDIFFVIEW_H
#define ROVODIVUR_TOOL_DICTDIFFVIEW_H

#include <string>
#include <vector>

#include "DictDiff.h"

namespace tool {

using model::DictDiff;
using model::DiffSide;
using model::Wire;

struct DiffView {
    const DiffSide* oldSide = nullptr;
    const DiffSide* newSide = nullptr;
    std::vector<Wire> wires;
    unsigned codePage = 936;  // captions are shown from it
};

std::string RenderDiffTables(const DictDiff& diff, const DiffView& view);
std::string RenderDiffJson(const DictDiff& diff, const DiffView& view);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_DICTDIFFVIEW_H
