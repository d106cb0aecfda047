/*
 * Copies a loaded library dictionary into a DictModel of plain values. BuildDictModel sets the
 * descriptive parts and passes the model to BuildIx or BuildLegacy, which append the dictionary's
 * own field records and then its structures. Through a mapper, the structure pass also appends
 * referenced fields that the model does not hold yet. The field pass must therefore run first, or
 * that check would add the dictionary's own fields a second time.
 */
#include "DictModel.h"

#include <cstdio>
#include <cstring>

namespace model {

namespace {

// The package reads at most this many fields of a structure.
constexpr long kMaxStructRefs = 128;

// Both IDs must match: field 5 of structure 0 and field 5 of structure 200 are different records.
bool HasField(const DictModel& m, unsigned short structId, unsigned short fieldId) {
    return FindField(m, fieldId, structId) != nullptr;
}

void BuildLegacy(const ToolKzDict& d, bool viaMapper, DictModel& m) {
    m.version = d.GetVersion();
    m.build = d.GetBuildNo();
    m.dataCodePage = d.GetDataCodePage();
    m.userCodePage = d.GetUserCodePage();
    for (unsigned short i = 0; i < d.OwnFieldNum(); ++i) {
        const tagFIELDINFO& own = d.OwnField(i);
        const tagFIELDINFO* shown = viaMapper ? d.GetMappedFieldInfo(own.m_wFieldID) : &own;
        // A field for which the mapper lookup gives null keeps the dictionary's own record, so no
        // field drops out of the mapped view.
        m.fields.push_back(FieldOf(shown ? *shown : own));
    }
    for (unsigned short s = 0; s < d.GetStructNum(); ++s) {
        StructEntry e;
        e.id = d.GetStructID(s);
        // The count and the IDs read below must come from the same view, because k is a position
        // in that view's order.
        unsigned short n = viaMapper ? d.GetMappedFieldNum(e.id) : d.GetFieldNumNoMapping(e.id);
        for (unsigned short k = 0; k < n; ++k) {
            FieldRef r;
            r.fieldId = viaMapper ? d.GetMappedFieldID(e.id, k) : d.GetFieldIDNoMapping(e.id, k);
            e.refs.push_back(r);
            // The model grows inside this loop, so the check also sees fields appended for earlier
            // structures.
            if (viaMapper && !HasField(m, 0, r.fieldId)) {
                if (const tagFIELDINFO* f = d.GetMappedFieldInfo(r.fieldId))
                    m.fields.push_back(FieldOf(*f));
            }
        }
        m.structs.push_back(e);
    }
}

void BuildIx(const ToolIXDict& d, bool viaMapper, DictModel& m) {
    m.version = d.GetVersion();
    m.build = d.GetBuildNo();
    m.dataCodePage = d.GetDataCodePage();
    m.userCodePage = d.GetUserCodePage();
    m.dictFormat = d.GetDictFormat();
    m.extendAttrib = d.GetExtendAttrib();
    for (long i = 0; i < d.BuildinFieldNum(); ++i) {
        const tagFIELDINFO& own = *d.FindBuildinFieldInfoByIndex(i);
        const tagFIELDINFO* shown =
            viaMapper ? d.GetFieldInfoWithMap(own.m_wStructID, own.m_wFieldID, 1) : nullptr;
        m.fields.push_back(FieldOf(shown ? *shown : own));
    }
    for (long s = 0; s < d.GetBuildinStructNum(); ++s) {
        StructEntry e;
        e.id = d.GetBuildinStructID(s);
        tagFIELDREF refs[kMaxStructRefs];
        unsigned short idx[kMaxStructRefs];
        unsigned short n = 0;
        // The arrays hold as many entries as the limit passed in. When the mapped lookup does not
        // return 1, the structure's own references are used instead.
        if (viaMapper && d.GetStructInfoWithMap(e.id, kMaxStructRefs, refs, idx, n, 1) == 1) {
            for (unsigned short k = 0; k < n; ++k)
                e.refs.push_back({refs[k].m_wStructID, refs[k].m_wFieldID, refs[k].m_wAliasID});
        } else if (const tagIXSTRUCTINFO* own = d.FindBuildinStructInfo(e.id)) {
            for (unsigned short k = 0; k < own->m_wFieldNum; ++k) {
                const tagFIELDREF& r = own->m_pFieldRefs[k];
                e.refs.push_back({r.m_wStructID, r.m_wFieldID, r.m_wAliasID});
            }
        }
        for (const FieldRef& r : e.refs) {
            if (!viaMapper || HasField(m, r.structId, r.fieldId)) continue;
            if (const tagFIELDINFO* f = d.GetFieldInfoWithMap(r.structId, r.fieldId, 1))
                m.fields.push_back(FieldOf(*f));
        }
        // Added even when neither lookup gave references, so the structure keeps its ID and its
        // place in the order.
        m.structs.push_back(e);
    }
}

}  // namespace

DictModel BuildDictModel(const LoadedDict& dict, bool viaMapper) {
    DictModel m;
    m.ix = dict.ix != nullptr;
    m.mapped = viaMapper;
    m.kind = dict.kind;
    m.path = dict.path;
    if (dict.ix)
        BuildIx(*dict.ix, viaMapper, m);
    else
        BuildLegacy(*dict.legacy, viaMapper, m);
    return m;
}

std::string VersionText(unsigned version) {
    char text[32];
    // The high byte is the major part and the low byte the minor, padded to two digits: 0x0205
    // gives "2.05 (0x0205)". A minor above 99 takes three digits, so 0x02C8 gives "2.200
    // (0x02C8)".
    std::snprintf(text, sizeof(text), "%u.%02u (0x%04X)", version >> 8, version & 0xFF, version);
    return text;
}

Field FieldOf(const tagFIELDINFO& f) {
    Field v;
    v.id = f.m_wFieldID;
    v.type = f.m_cType;
    v.align = f.m_cAlign;
    v.width = f.m_wWidth;
    v.hidden = f.m_cHidden;
    v.cache = f.m_cCache;
    // The length is bounded by the array, since a description that fills it has no NUL to stop at.
    v.description.assign(f.m_szDesc, strnlen(f.m_szDesc, sizeof(f.m_szDesc)));
    v.structId = f.m_wStructID;
    return v;
}

const Field* FindField(const DictModel& m, unsigned short fieldId, unsigned short structId) {
    // The first match wins when a record occurs twice. The pointer refers into m.fields, so it
    // must not be kept once that vector grows or the model is gone.
    for (const auto& f : m.fields)
        if (f.id == fieldId && f.structId == structId) return &f;
    return nullptr;
}

const StructEntry* FindStruct(const DictModel& m, unsigned short structId) {
    for (const auto& s : m.structs)
        if (s.id == structId) return &s;
    return nullptr;
}

const char* StructRole(unsigned short id) {
    return id % 2 == 0 ? "request" : "answer";
}

}  // namespace model
