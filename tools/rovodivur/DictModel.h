// What `dict show` reports about a dictionary of either generation, taken from the library's
// public lookups, and its two renderings (aligned tables, JSON).
#ifndef ROVODIVUR_TOOL_DICTMODEL_H
#define ROVODIVUR_TOOL_DICTMODEL_H

#include <string>
#include <vector>

#include "DictLoad.h"

namespace tool {

struct FieldRef {
    unsigned short structId = 0;  // IX: the owning structure of a local field, else 0
    unsigned short fieldId = 0;
    unsigned short aliasId = 0;  // IX: shown under this ID, 0 for none
};

struct StructEntry {
    unsigned short id = 0;
    std::vector<FieldRef> refs;
};

struct DictModel {
    bool ix = false;
    bool mapped = false;  // shown through a mapper
    std::string kind, path;
    unsigned version = 0, build = 0, dataCodePage = 936, userCodePage = 936;
    unsigned dictFormat = 0;         // IX only
    unsigned long extendAttrib = 0;  // IX only
    std::vector<tagFIELDINFO> fields;
    std::vector<StructEntry> structs;
};

// The dictionary's own records, or (viaMapper) the view its loaded mapper presents: mapped
// descriptions and structure orders, and the mapper's own fields after the dictionary's.
DictModel BuildDictModel(const LoadedDict& dict, bool viaMapper);

// "1.50 (0x0132)": major and minor as the XML version text gives them.
std::string VersionText(unsigned version);

std::string RenderDictTables(const DictModel& m, unsigned codePage);
std::string RenderDictJson(const DictModel& m, unsigned codePage);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_DICTMODEL_H
