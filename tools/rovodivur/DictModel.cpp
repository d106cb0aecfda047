/*
 * Copies a loaded dictionary of either generation into a plain DictModel and renders that model as
 * tables or JSON. BuildDictModel picks the builder by which of the two pointers is set; the
 * builder reads header values, then fields, then structures. With viaMapper the lookups go through
 * the mapper, and fields that only the mapper knows are appended while the structures are read.
 * The renderers work from the model alone, so the dictionary is not needed once it is built.
 */
#include "DictModel.h"

#include <cstdio>
#include <cstring>

#include "Display.h"
#include "Json.h"
#include "Table.h"

namespace tool {

namespace {

// The package reads at most this many fields of a structure.
constexpr long kMaxStructRefs = 128;

// A field is identified by structure and field ID together, since a local IX field may carry the
// same ID as a field elsewhere. Structure 0 stands for a field that is not local.
bool HasField(const std::vector<tagFIELDINFO>& fields, unsigned short structId,
              unsigned short fieldId) {
    for (const auto& f : fields)
        if (f.m_wFieldID == fieldId && f.m_wStructID == structId) return true;
    return false;
}

// Own fields must be read before the structures: the structure loop compares against them to find
// the fields that the mapper adds.
void BuildLegacy(const ToolKzDict& d, bool viaMapper, DictModel& m) {
    m.version = d.GetVersion();
    m.build = d.GetBuildNo();
    m.dataCodePage = d.GetDataCodePage();
    m.userCodePage = d.GetUserCodePage();
    for (unsigned short i = 0; i < d.OwnFieldNum(); ++i) {
        const tagFIELDINFO& own = d.OwnField(i);
        const tagFIELDINFO* shown = viaMapper ? d.GetMappedFieldInfo(own.m_wFieldID) : &own;
        // When the mapped lookup finds nothing, the dictionary's own record is kept, so no field
        // disappears from the view.
        m.fields.push_back(shown ? *shown : own);
    }
    for (unsigned short s = 0; s < d.GetStructNum(); ++s) {
        StructEntry e;
        e.id = d.GetStructID(s);
        unsigned short n = viaMapper ? d.GetMappedFieldNum(e.id) : d.GetFieldNumNoMapping(e.id);
        for (unsigned short k = 0; k < n; ++k) {
            FieldRef r;
            r.fieldId = viaMapper ? d.GetMappedFieldID(e.id, k) : d.GetFieldIDNoMapping(e.id, k);
            e.refs.push_back(r);
            // A field that is referenced but not yet listed comes from the mapper and goes to the
            // end. Since the test sees earlier additions too, a field used by two structures is
            // added once.
            if (viaMapper && !HasField(m.fields, 0, r.fieldId)) {
                if (const tagFIELDINFO* f = d.GetMappedFieldInfo(r.fieldId)) m.fields.push_back(*f);
            }
        }
        m.structs.push_back(e);
    }
}

// Follows the same order as BuildLegacy, but fields are looked up by structure and ID, and
// references also carry the owning structure and the alias.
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
        m.fields.push_back(shown ? *shown : own);
    }
    for (long s = 0; s < d.GetBuildinStructNum(); ++s) {
        StructEntry e;
        e.id = d.GetBuildinStructID(s);
        // The lookup fills these arrays and sets n to the number of references; kMaxStructRefs is
        // passed along as their capacity, so the two must stay equal.
        tagFIELDREF refs[kMaxStructRefs];
        unsigned short idx[kMaxStructRefs];
        unsigned short n = 0;
        // A result other than 1 leads to the branch below, which takes the structure's own
        // references. That branch also serves the view without a mapper. If neither source knows
        // the structure, it is still listed, with no fields.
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
            // Without a mapper the own fields are the whole list, and nothing is added. With one,
            // a reference whose field cannot be found stays in its structure but gets no row among
            // the fields.
            if (!viaMapper || HasField(m.fields, r.structId, r.fieldId)) continue;
            if (const tagFIELDINFO* f = d.GetFieldInfoWithMap(r.structId, r.fieldId, 1))
                m.fields.push_back(*f);
        }
        m.structs.push_back(e);
    }
}

// The length is limited to the size of the array, so a description that fills it without a
// terminating zero is not read past its end.
std::string Desc(const tagFIELDINFO& f, unsigned codePage) {
    return ReadableValue(std::string_view(f.m_szDesc, strnlen(f.m_szDesc, sizeof(f.m_szDesc))),
                         codePage);
}

// For field 12 with alias 40 this gives "12 (alias 40)". The number of the owning structure is not
// shown here; the JSON form has it.
std::string RefText(const FieldRef& r) {
    std::string t = std::to_string(r.fieldId);
    if (r.structId != 0) t += " (local)";
    if (r.aliasId != 0) t += " (alias " + std::to_string(r.aliasId) + ")";
    return t;
}

// The lowest bit of the structure ID decides: 100 is a request, 101 an answer.
const char* Role(unsigned short id) {
    return id % 2 == 0 ? "request" : "answer";
}

}  // namespace

// Exactly one of the two dictionaries must be set, because a null ix means that legacy is used.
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
    // The high part is the major number and the low byte the minor one, padded to two digits:
    // 0x0205 gives "2.05 (0x0205)". The longest result for a 32-bit value has 25 characters and
    // fits the buffer.
    std::snprintf(text, sizeof(text), "%u.%02u (0x%04X)", version >> 8, version & 0xFF, version);
    return text;
}

std::string RenderDictTables(const DictModel& m, unsigned codePage) {
    KeyValueList head;
    head.Add("dictionary", std::string(m.ix ? "IX" : "legacy") + ", " + m.kind + " " + m.path +
                               (m.mapped ? ", shown through its mapper" : ""));
    head.Add("version", VersionText(m.version));
    head.Add("build", std::to_string(m.build));
    head.Add("code pages",
             "data " + std::to_string(m.dataCodePage) + ", user " + std::to_string(m.userCodePage));
    if (m.ix) {
        char text[48];
        // The dictionary version is the low four bits of the format word, so 0x0012 is shown with
        // version 2.
        std::snprintf(text, sizeof(text), "0x%04X (dictionary version %u)", m.dictFormat,
                      m.dictFormat & 0x0F);
        head.Add("format word", text);
        std::snprintf(text, sizeof(text), "0x%08lX", m.extendAttrib);
        head.Add("attributes", text);
    }
    // Legacy fields always belong to every structure; IX fields may be local to one.
    std::vector<std::string> header = {"ID",          "type",   "align", "width",
                                       "description", "hidden", "cache"};
    if (m.ix) header.push_back("struct");
    Table fields(header);
    for (const auto& f : m.fields) {
        std::vector<std::string> row = {
            std::to_string(f.m_wFieldID), std::to_string(f.m_cType), std::to_string(f.m_cAlign),
            std::to_string(f.m_wWidth),   Desc(f, codePage),         std::to_string(f.m_cHidden),
            std::to_string(f.m_cCache)};
        // This cell exists under the same condition as the "struct" heading above; both must
        // change together or the rows no longer match the header.
        if (m.ix) row.push_back(std::to_string(f.m_wStructID));
        fields.AddRow(row);
    }
    Table structs({"ID", "role", "fields", "field IDs"});
    for (const auto& s : m.structs) {
        std::string list;
        for (const auto& r : s.refs) list += (list.empty() ? "" : ", ") + RefText(r);
        structs.AddRow({std::to_string(s.id), Role(s.id), std::to_string(s.refs.size()), list});
    }
    return head.Render() + "\nfields (" + std::to_string(m.fields.size()) + ")\n" +
           fields.Render() + "\nstructures (" + std::to_string(m.structs.size()) + ")\n" +
           structs.Render();
}

// The code page affects the descriptions only. Numbers are written undecorated, so the version
// appears as 306 where the table shows "1.50 (0x0132)".
std::string RenderDictJson(const DictModel& m, unsigned codePage) {
    JsonWriter w;
    w.BeginObject()
        .Member("generation", m.ix ? "ix" : "legacy")
        .Member("source", m.kind)
        .Member("path", m.path)
        .MemberBool("mapped", m.mapped)
        .Member("version", static_cast<long long>(m.version))
        .Member("build", static_cast<long long>(m.build))
        .Member("dataCodePage", static_cast<long long>(m.dataCodePage))
        .Member("userCodePage", static_cast<long long>(m.userCodePage));
    if (m.ix) {
        w.Member("formatWord", static_cast<long long>(m.dictFormat))
            .Member("attributes", static_cast<long long>(m.extendAttrib));
    }
    w.Key("fields").BeginArray();
    for (const auto& f : m.fields) {
        w.BeginObject()
            .Member("id", static_cast<long long>(f.m_wFieldID))
            .Member("type", static_cast<long long>(f.m_cType))
            .Member("align", static_cast<long long>(f.m_cAlign))
            .Member("width", static_cast<long long>(f.m_wWidth))
            .Member("description", Desc(f, codePage))
            .Member("hidden", static_cast<long long>(f.m_cHidden))
            .Member("cache", static_cast<long long>(f.m_cCache));
        if (m.ix) w.Member("struct", static_cast<long long>(f.m_wStructID));
        w.EndObject();
    }
    w.EndArray().Key("structures").BeginArray();
    for (const auto& s : m.structs) {
        w.BeginObject().Member("id", static_cast<long long>(s.id)).Member("role", Role(s.id));
        w.Key("fields").BeginArray();
        for (const auto& r : s.refs) {
            // A legacy reference is nothing but a field ID and becomes a plain number in the
            // array. IX references become objects, so a reader of the JSON has to look at
            // "generation" first.
            if (!m.ix) {
                w.Number(r.fieldId);
                continue;
            }
            w.BeginObject()
                .Member("id", static_cast<long long>(r.fieldId))
                .Member("struct", static_cast<long long>(r.structId))
                .Member("alias", static_cast<long long>(r.aliasId))
                .EndObject();
        }
        w.EndArray().EndObject();
    }
    w.EndArray().EndObject();
    return w.Text();
}

}  // namespace tool
