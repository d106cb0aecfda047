// The two renderings of `dict show`: aligned tables and one JSON document. Descriptions are
// shown from the given code page.
#include "DictRender.h"

#include <cstdio>

#include "Display.h"
#include "Json.h"
#include "Table.h"

namespace tool {

using model::DictModel;
using model::FieldRef;

namespace {

// Descriptions are kept in the model as code-page bytes and decoded only here, so one model can be
// shown from either code page.
std::string Desc(const model::Field& f, unsigned codePage) {
    return ReadableValue(f.description, codePage);
}

// Both marks can appear together: field 12 owned by structure 3 and shown as 40 gives "12 (local)
// (alias 40)". A zero structure or alias adds nothing.
std::string RefText(const FieldRef& r) {
    std::string t = std::to_string(r.fieldId);
    if (r.structId != 0) t += " (local)";
    if (r.aliasId != 0) t += " (alias " + std::to_string(r.aliasId) + ")";
    return t;
}

}  // namespace

// Collects the header lines, the field table and the structure table separately and joins them at
// the end, with the row counts in the section titles.
std::string RenderDictTables(const DictModel& m, unsigned codePage) {
    KeyValueList head;
    head.Add("dictionary", std::string(m.ix ? "IX" : "legacy") + ", " + m.kind + " " + m.path +
                               (m.mapped ? ", shown through its mapper" : ""));
    head.Add("version", model::VersionText(m.version));
    head.Add("build", std::to_string(m.build));
    head.Add("code pages",
             "data " + std::to_string(m.dataCodePage) + ", user " + std::to_string(m.userCodePage));
    // The format word and the attributes are set for IX dictionaries only; for a legacy one the
    // zeros in the model would be misleading, so the lines are left out.
    if (m.ix) {
        char text[48];
        // Only the low four bits count as the dictionary version: 0x0021 is shown as "0x0021
        // (dictionary version 1)".
        std::snprintf(text, sizeof(text), "0x%04X (dictionary version %u)", m.dictFormat,
                      m.dictFormat & 0x0F);
        head.Add("format word", text);
        std::snprintf(text, sizeof(text), "0x%08lX", m.extendAttrib);
        head.Add("attributes", text);
    }
    // Legacy fields always belong to every structure; IX fields may be local to one.
    std::vector<std::string> header = {"ID",          "type",   "align", "width",
                                       "description", "hidden", "cache"};
    // The extra column comes last, so the seven cells before it are the same for both generations.
    // The row loop repeats the condition to keep rows and header equally long.
    if (m.ix) header.push_back("struct");
    Table fields(header);
    for (const auto& f : m.fields) {
        std::vector<std::string> row = {std::to_string(f.id),    std::to_string(f.type),
                                        std::to_string(f.align), std::to_string(f.width),
                                        Desc(f, codePage),       std::to_string(f.hidden),
                                        std::to_string(f.cache)};
        if (m.ix) row.push_back(std::to_string(f.structId));
        fields.AddRow(row);
    }
    Table structs({"ID", "role", "fields", "field IDs"});
    for (const auto& s : m.structs) {
        std::string list;
        // References keep their order in the structure and are not sorted by ID. A structure
        // without any gets an empty cell and the count 0.
        for (const auto& r : s.refs) list += (list.empty() ? "" : ", ") + RefText(r);
        structs.AddRow(
            {std::to_string(s.id), model::StructRole(s.id), std::to_string(s.refs.size()), list});
    }
    return head.Render() + "\nfields (" + std::to_string(m.fields.size()) + ")\n" +
           fields.Render() + "\nstructures (" + std::to_string(m.structs.size()) + ")\n" +
           structs.Render();
}

// Carries the same data as the tables in a form for programs: the mapper, the owning structure and
// the alias are separate members instead of words inside a text.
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
    // These two members are absent for a legacy dictionary, not null or zero, so a reader must
    // test for them.
    if (m.ix) {
        w.Member("formatWord", static_cast<long long>(m.dictFormat))
            .Member("attributes", static_cast<long long>(m.extendAttrib));
    }
    w.Key("fields").BeginArray();
    for (const auto& f : m.fields) {
        w.BeginObject()
            .Member("id", static_cast<long long>(f.id))
            .Member("type", static_cast<long long>(f.type))
            .Member("align", static_cast<long long>(f.align))
            .Member("width", static_cast<long long>(f.width))
            .Member("description", Desc(f, codePage))
            .Member("hidden", static_cast<long long>(f.hidden))
            .Member("cache", static_cast<long long>(f.cache));
        // Written even when it is 0, which marks an IX field that is not local to one structure.
        if (m.ix) w.Member("struct", static_cast<long long>(f.structId));
        w.EndObject();
    }
    w.EndArray().Key("structures").BeginArray();
    for (const auto& s : m.structs) {
        w.BeginObject()
            .Member("id", static_cast<long long>(s.id))
            .Member("role", model::StructRole(s.id));
        w.Key("fields").BeginArray();
        for (const auto& r : s.refs) {
            // For a legacy structure the array holds bare IDs, such as [5, 12]. The continue skips
            // the object form, which would only add a structure and an alias that are 0 there.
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
    // Closes the structures array and then the document; the text is complete only after both.
    w.EndArray().EndObject();
    return w.Text();
}

}  // namespace tool
