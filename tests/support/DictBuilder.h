// The dictionaries that tests, fuzz targets and benchmarks register by hand, built in one
// place from a table: the field records, then the structures in order, each with its fields.
// One function per generation takes the same table:
//
//   const DictTable table = {{FieldRecord(120).Desc("code"), FieldRecord(130).Desc("amount")},
//                            {{200, GlobalRefs({120, 130})}, {201, GlobalRefs({120, 130})}}};
//   RegisterLegacyDict(legacyDict, table);  // RegisterFieldInfo, RegisterStruct, ...Field
//   RegisterIXDict(ixDict, table);          // RegisterFieldInfos, RegisterStructAndFields
//
// Both return 1 when every registration returned 1, else 0 (the registrations after a failed
// one are still made, as the hand-written builders did).
#ifndef ROVODIVUR_TESTS_SUPPORT_DICTBUILDER_H
#define ROVODIVUR_TESTS_SUPPORT_DICTBUILDER_H

#include <cstddef>
#include <vector>

#include "IXDict.h"
#include "KzDict.h"
#include "ROVodiVurRecords.h"

struct DictStruct {
    unsigned short wStructID;
    // A legacy dictionary takes the field IDs alone; a structure without fields is
    // registered there with none.
    std::vector<tagFIELDREF> refs;
};

struct DictTable {
    std::vector<tagFIELDINFO> fields;
    std::vector<DictStruct> structs;
};

// References to global fields, without aliases, in the order given.
inline std::vector<tagFIELDREF> GlobalRefs(const std::vector<unsigned short>& fieldIDs) {
    std::vector<tagFIELDREF> refs;
    for (unsigned short id : fieldIDs) refs.push_back({0, id, 0});
    return refs;
}

// References to the first nCount of the given fields (all of them by default), as globals.
inline std::vector<tagFIELDREF> RefsToFields(const std::vector<tagFIELDINFO>& fields,
                                             std::size_t nCount = static_cast<std::size_t>(-1)) {
    std::vector<unsigned short> ids;
    for (std::size_t i = 0; i < fields.size() && i < nCount; ++i)
        ids.push_back(fields[i].m_wFieldID);
    return GlobalRefs(ids);
}

// The legacy registrations count in unsigned shorts.
template <class T>
unsigned short LegacyCount(const std::vector<T>& v) {
    return static_cast<unsigned short>(v.size());
}

inline int RegisterLegacyDict(CKzDict2& dict, const DictTable& table) {
    int ok = dict.RegisterFieldInfo(table.fields.data(), LegacyCount(table.fields)) == 1;
    std::vector<unsigned short> structIDs;
    for (const DictStruct& s : table.structs) structIDs.push_back(s.wStructID);
    ok &= dict.RegisterStruct(structIDs.data(), LegacyCount(structIDs)) == 1;
    for (const DictStruct& s : table.structs) {
        if (s.refs.empty()) continue;
        std::vector<unsigned short> ids;
        for (const tagFIELDREF& ref : s.refs) ids.push_back(ref.m_wFieldID);
        ok &= dict.RegisterStructField(s.wStructID, ids.data(), LegacyCount(ids)) == 1;
    }
    return ok;
}

inline int RegisterIXDict(CIXDict& dict, const DictTable& table) {
    int ok = dict.RegisterFieldInfos(table.fields.data(), static_cast<long>(table.fields.size()),
                                     0) == 1;
    for (const DictStruct& s : table.structs) {
        std::vector<tagFIELDREF> refs = s.refs;  // the registration takes a non-const block
        ok &= dict.RegisterStructAndFields(s.wStructID, refs.data(), static_cast<long>(refs.size()),
                                           0) == 1;
    }
    return ok;
}

#endif  // ROVODIVUR_TESTS_SUPPORT_DICTBUILDER_H
