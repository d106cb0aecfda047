/*
 * Turns values read through a caller's function into readable UTF-8 and prints the finished
 * message as tables or JSON. ReadRecord builds one record, passing each value through DecodeValue,
 * which decides between absent, secret and plain. The small helpers prepare and check the raw text
 * and word the errors. Both renderings only read a filled DecodedMessage, whose texts are already
 * converted, so they need no code page.
 */
#include "Message.h"

#include <climits>
#include <cstring>
#include <optional>

#include "Display.h"
#include "MessageRead.h"
#include "Table.h"
#include "ToolError.h"

namespace tool {

namespace {

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// An encrypted field travels as the Base64 text of whole 8-byte cipher blocks.
bool LooksEncrypted(const std::string& text) {
    // Twelve characters are the least that hold one 8-byte block: 12 / 4 * 3 = 9, less one '='
    // gives 8. Only the shape is tested, so 32 letters and digits without padding (24 bytes) pass
    // as well.
    if (text.size() < 12 || text.size() % 4 != 0) return false;
    std::size_t pad = 0;
    while (pad < 2 && text[text.size() - 1 - pad] == '=') ++pad;
    // Stops short of the padding, so an '=' anywhere else makes the text plain.
    for (std::size_t i = 0; i + pad < text.size(); ++i)
        if (!IsBase64Char(text[i])) return false;
    return (text.size() / 4 * 3 - pad) % 8 == 0;
}

// `read(secret)` reads the value as text, decrypted or not; nullopt when it is absent.
MsgValue DecodeValue(const std::function<std::optional<std::string>(bool)>& read,
                     const DecodeSettings& s) {
    MsgValue v;
    // The undecrypted form is read first: it tells whether the value exists and whether a
    // decrypting read is worth trying.
    std::optional<std::string> plain = read(false);
    if (!plain) {
        v.absent = true;
        return v;
    }
    if (LooksEncrypted(*plain)) {
        // Without a key the cipher text itself is not shown, only the placeholder.
        if (!s.haveKey) {
            v.secret = true;
            v.text = "<secret>";
            return v;
        }
        if (std::optional<std::string> clear = read(true)) {
            v.secret = true;
            v.text = ReadableValue(*clear, s.codePage);
            return v;
        }
    }
    v.text = ReadableValue(*plain, s.codePage);
    return v;
}

}  // namespace

// Asks `read` for the values 0 to n - 1, at most twice each. Text copies what the pointer refers
// to before the next call, so a reader may reuse its buffer between calls.
std::vector<MsgValue> ReadRecord(std::size_t n,
                                 const std::function<const char*(std::size_t, bool)>& read,
                                 const DecodeSettings& s) {
    std::vector<MsgValue> record;
    for (std::size_t i = 0; i < n; ++i)
        record.push_back(DecodeValue([&](bool secret) { return Text(read(i, secret)); }, s));
    return record;
}

std::string DescText(const tagFIELDINFO* f, unsigned codePage) {
    if (!f) return std::string();
    // The length is bounded by the array, so a description that fills it without a NUL is not read
    // past its end.
    return ReadableValue(std::string_view(f->m_szDesc, strnlen(f->m_szDesc, sizeof(f->m_szDesc))),
                         codePage);
}

std::optional<std::string> Text(const char* p) {
    // Null means absent and stays distinct from an empty string, which is a value.
    if (!p) return std::nullopt;
    return std::string(p);
}

// Makes the NUL part of the string's own size. Bytes that already end in one are left alone, so a
// second call changes nothing; empty input becomes a single NUL.
void Terminate(std::string& bytes) {
    if (bytes.empty() || bytes.back() != '\0') bytes.push_back('\0');
}

// Counts the '|' from the offset up to the next CR or the end of the text. "A|B|C|" gives 3, one
// for each value when every value is closed by its separator. An offset past the end gives 0.
std::size_t SeparatorsInLine(const std::string& text, std::size_t offset) {
    std::size_t end = text.find('\r', offset);
    if (end == std::string::npos) end = text.size();
    std::size_t n = 0;
    for (std::size_t i = offset; i < end; ++i) n += text[i] == '|';
    return n;
}

void CheckValueCount(DecodedMessage& m, const std::string& text, std::size_t offset,
                     std::size_t line) {
    std::size_t n = SeparatorsInLine(text, offset);
    if (n != m.columns.size())
        m.notes.push_back("line " + std::to_string(line) + " holds " + std::to_string(n) +
                          " values, the structure has " + std::to_string(m.columns.size()) +
                          " fields");
}

// Absent and empty both come out as an empty string here.
std::string ReturnText(const std::optional<std::string>& t, unsigned codePage) {
    return t ? ReadableValue(*t, codePage) : std::string();
}

// A fatal error wins over a common one, so `common` matters only when `fatal` is 0: (1, 600)
// reports the size limit, (0, 600) the missing field.
std::string FailureText(unsigned long fatal, unsigned long common) {
    if (fatal == 1)
        return "the request does not fit in " + std::to_string(kRequestBuffer) + " bytes";
    if (fatal) return "the library recorded fatal error " + std::to_string(fatal);
    if (common == 600) return "the field is not in the request";
    return "the library refused it (error " + std::to_string(common) + ")";
}

std::string RenderMessageTables(const DecodedMessage& m) {
    KeyValueList head;
    std::string title = std::string(m.ix ? "IX " : "legacy ") + m.role + ", structure " +
                        std::to_string(m.structId);
    if (m.ix) {
        char fmt[64];
        // At most 47 characters even with a 64-bit format, so the buffer holds the whole text.
        std::snprintf(fmt, sizeof(fmt), ", package version %lu, format 0x%lX", m.pkgFormat & 0x0F,
                      m.pkgFormat);
        title += fmt;
    }
    head.Add("message", title);
    if (m.hasReturn) {
        head.Add("return", std::to_string(m.returnNo) + (m.errmsg.empty() ? "" : "  " + m.errmsg));
        head.Add("total", std::to_string(m.total));
        head.Add("cookies", m.cookies);
        head.Add("next page", m.nextPage);
    }
    head.Add("attachment",
             m.hasAttachment ? std::to_string(m.attachmentSize) + " bytes" : std::string("none"));
    std::string out = head.Render();
    for (const auto& note : m.notes) out += "note: " + note + "\n";

    auto header = [](const MsgColumn& c) {
        std::string h = c.description.empty() ? std::to_string(c.id) : c.description;
        return c.key.empty() ? h : h + " (" + c.key + ")";
    };
    auto cell = [](const MsgValue& v) {
        if (v.absent) return std::string("(absent)");
        // The placeholder already says that the value is secret, so only decrypted text gets the
        // mark.
        return v.secret && v.text != "<secret>" ? v.text + " (secret)" : v.text;
    };
    if (m.records.size() == 1) {
        // One record reads best as a list of fields; keys exist in IX packages only.
        std::vector<std::string> cols = {"ID", "description", "value"};
        // The key goes in at position 1 here and in each row below; the two must move together or
        // cells land under the wrong heading.
        if (m.ix) cols.insert(cols.begin() + 1, "key");
        Table t(cols);
        // The record must hold a value for each column, since its index is not checked.
        for (std::size_t i = 0; i < m.columns.size(); ++i) {
            std::vector<std::string> row = {std::to_string(m.columns[i].id),
                                            m.columns[i].description, cell(m.records[0][i])};
            if (m.ix) row.insert(row.begin() + 1, m.columns[i].key);
            t.AddRow(row);
        }
        return out + "\nrecord (1)\n" + t.Render();
    }
    std::vector<std::string> cols = {"#"};
    // No records at all also end up here and give a table of headings under "records (0)".
    for (const auto& c : m.columns) cols.push_back(header(c));
    Table t(cols);
    for (std::size_t r = 0; r < m.records.size(); ++r) {
        std::vector<std::string> row = {std::to_string(r + 1)};
        for (const auto& v : m.records[r]) row.push_back(cell(v));
        t.AddRow(row);
    }
    return out + "\nrecords (" + std::to_string(m.records.size()) + ")\n" + t.Render();
}

// Writes one complete object and closes all it opened, so the caller can place it inside a larger
// document. The text is fetched from the writer by the caller.
void WriteMessageJson(JsonWriter& w, const DecodedMessage& m) {
    w.BeginObject()
        .Member("generation", m.ix ? "ix" : "legacy")
        .Member("role", m.role)
        .Member("struct", static_cast<long long>(m.structId));
    if (m.ix) w.Member("format", static_cast<long long>(m.pkgFormat));
    if (m.hasReturn) {
        w.Key("return")
            .BeginObject()
            .Member("number", static_cast<long long>(m.returnNo))
            .Member("message", m.errmsg)
            .Member("total", static_cast<long long>(m.total))
            .Member("cookies", m.cookies)
            .Member("nextPage", m.nextPage)
            .EndObject();
    }
    w.Key("fields").BeginArray();
    for (const auto& c : m.columns) {
        w.BeginObject().Member("id", static_cast<long long>(c.id));
        if (m.ix) w.Member("key", c.key);
        w.Member("description", c.description).EndObject();
    }
    w.EndArray().Key("records").BeginArray();
    for (const auto& record : m.records) {
        w.BeginArray();
        for (const auto& v : record) {
            // An absent value becomes null, which keeps it apart from an empty string.
            if (v.absent) {
                w.Null();
            } else if (v.secret) {
                w.BeginObject().Member("value", v.text).MemberBool("secret", true).EndObject();
            } else {
                w.String(v.text);
            }
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("attachment");
    if (m.hasAttachment)
        w.BeginObject().Member("size", static_cast<long long>(m.attachmentSize)).EndObject();
    else
        w.Null();
    w.Key("notes").BeginArray();
    for (const auto& note : m.notes) w.String(note);
    w.EndArray().EndObject();
}

}  // namespace tool
