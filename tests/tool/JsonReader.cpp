/*
 * Parses JSON text by recursive descent into a JsonValue tree and gives lookups that tolerate
 * missing parts. ParseJson hands the text to a Parser, where Document calls Value, and Value calls
 * itself for members and items; all of them advance one shared position. The first failure returns
 * false through every level and leaves that position where it stopped, which is what the error
 * message reports. The output tree may then be partly filled, so callers should use it only after
 * success.
 */
#include "JsonReader.h"

#include <cstdlib>

namespace {

// A single static object, so the references handed out by the lookups stay valid after they
// return.
const JsonValue& NullValue() {
    static const JsonValue null;
    return null;
}

class Parser {
public:
    explicit Parser(const std::string& t) : m_t(t) {}

    bool Document(JsonValue& out, std::string& error) {
        // Only white space may follow the value. For "1 2" the number ends at byte 1, Skip moves
        // to byte 2, and since the text has 3 bytes the result is an error near byte 2.
        bool ok = Value(out, 0) && (Skip(), m_i == m_t.size());
        if (!ok) error = "JSON error near byte " + std::to_string(m_i);
        return ok;
    }

private:
    void Skip() {
        while (m_i < m_t.size() &&
               (m_t[m_i] == ' ' || m_t[m_i] == '\n' || m_t[m_i] == '\r' || m_t[m_i] == '\t'))
            ++m_i;
    }
    // Advances only on a match. It does not look at what follows: in "truex" the word is accepted
    // and the caller then fails on the x.
    bool Literal(const char* word) {
        std::string w(word);
        if (m_t.compare(m_i, w.size(), w) != 0) return false;
        m_i += w.size();
        return true;
    }
    // Callers make sure a character is left before calling. Text is appended to out, so out has to
    // be empty at the start.
    bool Str(std::string& out) {
        if (m_t[m_i] != '"') return false;
        ++m_i;
        while (m_i < m_t.size() && m_t[m_i] != '"') {
            unsigned char c = static_cast<unsigned char>(m_t[m_i]);
            if (c < 0x20) return false;
            if (c != '\\') {
                out += m_t[m_i++];
                continue;
            }
            if (++m_i >= m_t.size()) return false;
            char e = m_t[m_i++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (m_i + 4 > m_t.size()) return false;
                    unsigned long cp = std::strtoul(m_t.substr(m_i, 4).c_str(), nullptr, 16);
                    m_i += 4;
                    if (cp >= 0x80) return false;  // the tool escapes control characters only
                    out += static_cast<char>(cp);
                    break;
                }
                default:
                    return false;
            }
        }
        if (m_i >= m_t.size()) return false;
        ++m_i;
        return true;
    }
    // Fills v in place and relies on it being a fresh node: null leaves kind as it is, and false
    // leaves boolean as it is. The depth limit bounds the recursion; the outermost value has depth
    // 0, and depth 65 is refused.
    bool Value(JsonValue& v, int depth) {
        if (depth > 64) return false;
        Skip();
        if (m_i >= m_t.size()) return false;
        char c = m_t[m_i];
        if (c == '{') {
            v.kind = JsonValue::Object;
            ++m_i;
            Skip();
            // The empty object is handled here because the loop demands a name each time. That is
            // also why a comma before the closing brace is refused.
            if (m_i < m_t.size() && m_t[m_i] == '}') return ++m_i, true;
            for (;;) {
                Skip();
                std::string name;
                if (m_i >= m_t.size() || !Str(name)) return false;
                Skip();
                if (m_i >= m_t.size() || m_t[m_i++] != ':') return false;
                // The count must come first, since members[name] creates the entry. A repeated
                // name is thus an error and does not overwrite the earlier value.
                if (v.members.count(name) || !Value(v.members[name], depth + 1)) return false;
                Skip();
                if (m_i >= m_t.size()) return false;
                if (m_t[m_i] == '}') return ++m_i, true;
                if (m_t[m_i++] != ',') return false;
            }
        }
        if (c == '[') {
            v.kind = JsonValue::Array;
            ++m_i;
            Skip();
            if (m_i < m_t.size() && m_t[m_i] == ']') return ++m_i, true;
            for (;;) {
                // The element is added first and parsed in place. Nested calls grow only its own
                // lists, so the reference from back() stays valid.
                v.items.emplace_back();
                if (!Value(v.items.back(), depth + 1)) return false;
                Skip();
                if (m_i >= m_t.size()) return false;
                if (m_t[m_i] == ']') return ++m_i, true;
                if (m_t[m_i++] != ',') return false;
            }
        }
        if (c == '"') return v.kind = JsonValue::String, Str(v.text);
        if (Literal("true")) return v.kind = JsonValue::Bool, v.boolean = true, true;
        if (Literal("false")) return v.kind = JsonValue::Bool, true;
        if (Literal("null")) return true;
        const char* start = m_t.c_str() + m_i;
        char* end = nullptr;
        v.number = std::strtod(start, &end);
        // Whatever matched nothing above ends up here, and a character that starts no number is
        // refused because strtod did not move.
        if (end == start) return false;
        v.kind = JsonValue::Number;
        m_i += static_cast<std::size_t>(end - start);
        return true;
    }

    // A reference, so the text must outlive the parser.
    const std::string& m_t;
    std::size_t m_i = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
    // find leaves the map unchanged on a miss, and the Null value has no members itself, so
    // v["a"]["b"] works even when "a" is absent.
    auto it = members.find(name);
    return it == members.end() ? NullValue() : it->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    return index < items.size() ? items[index] : NullValue();
}

bool ParseJson(const std::string& text, JsonValue& out, std::string& error) {
    return Parser(text).Document(out, error);
}
