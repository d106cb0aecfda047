// A dictionary of either generation as plain values: its version, build and code pages, its
// field records and its structures (ID and ordered field references). This is what the tool
// shows, what an XML file is written from, and what scripts look at; it is taken from the
// library's public lookups and owns no library object.
#ifndef ROVODIVUR_MODEL_DICTMODEL_H
#define ROVODIVUR_MODEL_DICTMODEL_H

#include <string>
#include <vector>

#include "DictLoad.h"

namespace model {

// One field record (tagFIELDINFO as values). The description holds the record's bytes up to
// their NUL, in the dictionary's user code page.
struct Field {
    unsigned short id = 0;
    unsigned type = 0, align = 0, width = 0, hidden = 0, cache = 0;
    std::string description;
    unsigned short structId = 0;  // IX: the owning structure of a local field, else 0
};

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
    unsigned dictFormat = 0;           // IX only
    unsigned long extendAttrib = 0;    // IX only
    std::vector<Field> fields;         // in the dictionary's order
    std::vector<StructEntry> structs;  // in the dictionary's order
};

// The dictionary's own records, or (viaMapper) the view its loaded mapper presents: mapped
// descriptions and structure orders, and the mapper's own fields after the dictionary's.
DictModel BuildDictModel(const LoadedDict& dict, bool viaMapper);

// The record as values.
Field FieldOf(const tagFIELDINFO& f);

// The record of field `fieldId` (of structure `structId` for an IX local field, 0 for a
// global one), or null.
const Field* FindField(const DictModel& m, unsigned short fieldId, unsigned short structId = 0);
const StructEntry* FindStruct(const DictModel& m, unsigned short structId);

// "1.50 (0x0132)": major and minor as the XML version text gives them.
std::string VersionText(unsigned version);

// "request" for an even structure ID, else "answer".
const char* StructRole(unsigned short id);

}  // namespace model

#endif  // ROVODIVUR_MODEL_DICTMODEL_H
