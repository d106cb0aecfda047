// The two renderings of a decoded message: aligned tables (a list of fields for one record,
// a table of records otherwise) and one JSON object.
#include "MessageRender.h"

#include <cstdio>

#include "Display.h"
#include "Table.h"

namespace tool {

using model::DecodedMessage;
using model::MsgColumn;
using model::MsgValue;

namespace {

// What a cell or JSON string shows of a value; an undecrypted secret shows as "<secret>".
std::string Shown(const MsgValue& v, unsigned codePage) {
    // The flag is tested before the bytes are touched, so a hidden value's bytes never get into
    // the output.
    return v.hidden ? std::string("<secret>") : ReadableValue(v.bytes, codePage);
}

}  // namespace

std::string RenderMessageTables(const DecodedMessage& m, unsigned codePage) {
    KeyValueList head;
    std::string title = std::string(m.ix ? "IX " : "legacy ") + m.role + ", structure " +
                        std::to_string(m.structId);
    if (m.ix) {
        char fmt[64];
        std::snprintf(fmt, sizeof(fmt), ", package version %lu, format 0x%lX", m.pkgFormat & 0x0F,
                      m.pkgFormat);
        title += fmt;
    }
    head.Add("message", title);
    if (m.hasReturn) {
        std::string errmsg = ReadableValue(m.errmsg, codePage);
        head.Add("return", std::to_string(m.returnNo) + (errmsg.empty() ? "" : "  " + errmsg));
        head.Add("total", std::to_string(m.total));
        head.Add("cookies", ReadableValue(m.cookies, codePage));
        head.Add("next page", m.hasNextPage ? ReadableValue(m.nextPage, codePage) : "none");
    }
    head.Add("attachment", m.hasAttachment ? std::to_string(m.attachment.size()) + " bytes"
                                           : std::string("none"));
    std::string out = head.Render();

    auto header = [codePage](const MsgColumn& c) {
        std::string desc = ReadableValue(c.description, codePage);
        std::string h = desc.empty() ? std::to_string(c.id) : desc;
        return c.key.empty() ? h : h + " (" + ReadableValue(c.key, codePage) + ")";
    };
    auto cell = [codePage](const MsgValue& v) {
        if (v.absent) return std::string("(absent)");
        std::string text = Shown(v, codePage);
        return v.secret && !v.hidden ? text + " (secret)" : text;
    };
    if (m.records.size() == 1) {
        // One record reads best as a list of fields; keys exist in IX packages only.
        std::vector<std::string> cols = {"ID", "description", "value"};
        if (m.ix) cols.insert(cols.begin() + 1, "key");
        Table t(cols);
        for (std::size_t i = 0; i < m.columns.size(); ++i) {
            std::vector<std::string> row = {std::to_string(m.columns[i].id),
                                            ReadableValue(m.columns[i].description, codePage),
                                            cell(m.records[0][i])};
            if (m.ix) row.insert(row.begin() + 1, ReadableValue(m.columns[i].key, codePage));
            t.AddRow(row);
        }
        return out + "\nrecord (1)\n" + t.Render();
    }
    std::vector<std::string> cols = {"#"};
    for (const auto& c : m.columns) cols.push_back(header(c));
    Table t(cols);
    for (std::size_t r = 0; r < m.records.size(); ++r) {
        std::vector<std::string> row = {std::to_string(r + 1)};
        for (const MsgValue& v : m.records[r]) row.push_back(cell(v));
        t.AddRow(row);
    }
    return out + "\nrecords (" + std::to_string(m.records.size()) + ")\n" + t.Render();
}

void WriteMessageJson(JsonWriter& w, const DecodedMessage& m, unsigned codePage) {
    w.BeginObject()
        .Member("generation", m.ix ? "ix" : "legacy")
        .Member("role", m.role)
        .Member("struct", static_cast<long long>(m.structId));
    if (m.ix) w.Member("format", static_cast<long long>(m.pkgFormat));
    if (m.hasReturn) {
        w.Key("return")
            .BeginObject()
            .Member("number", static_cast<long long>(m.returnNo))
            .Member("message", ReadableValue(m.errmsg, codePage))
            .Member("total", static_cast<long long>(m.total))
            .Member("cookies", ReadableValue(m.cookies, codePage))
            .Key("nextPage");
        if (m.hasNextPage)
            w.String(ReadableValue(m.nextPage, codePage));
        else
            w.Null();
        w.EndObject();
    }
    w.Key("fields").BeginArray();
    for (const auto& c : m.columns) {
        w.BeginObject().Member("id", static_cast<long long>(c.id));
        if (m.ix) w.Member("key", ReadableValue(c.key, codePage));
        w.Member("description", ReadableValue(c.description, codePage)).EndObject();
    }
    w.EndArray().Key("records").BeginArray();
    for (std::size_t r = 0; r < m.records.size(); ++r) {
        w.BeginArray();
        for (const MsgValue& v : m.records[r]) {
            if (v.absent) {
                w.Null();
            } else if (v.secret) {
                w.BeginObject()
                    .Member("value", Shown(v, codePage))
                    .MemberBool("secret", true)
                    .EndObject();
            } else {
                w.String(Shown(v, codePage));
            }
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("attachment");
    if (m.hasAttachment)
        w.BeginObject().Member("size", static_cast<long long>(m.attachment.size())).EndObject();
    else
        w.Null();
    w.Key("findings").BeginArray();
    for (const auto& f : m.findings)
        w.BeginObject()
            .Member("offset", static_cast<long long>(f.offset))
            .Member("what", f.what)
            .EndObject();
    w.EndArray().EndObject();
}

}  // namespace tool
