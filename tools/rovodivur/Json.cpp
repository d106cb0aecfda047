/*
 * Appends the document straight to one string, so the order of calls is the order of the output. A
 * key or value first passes through BeforeValue, which writes the comma, line break and indent due
 * there. m_hasElement is the stack of open containers, and m_afterKey marks a value that belongs
 * behind a key. An End call needs an open container of its kind, because neither is checked.
 */
#include "Json.h"

namespace tool {

namespace {

void AppendQuoted(std::string& out, std::string_view text) {
    static const char kDigits[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kDigits[c >> 4];
                    out += kDigits[c & 0x0F];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

void JsonWriter::BeforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // A value outside any container is the document itself and gets no break or indent.
    if (m_hasElement.empty()) return;
    if (m_hasElement.back()) m_out += ',';
    m_hasElement.back() = true;
    m_out += '\n';
    m_out.append(m_hasElement.size() * 2, ' ');
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    m_out += bracket;
    m_hasElement.push_back(false);
}

void JsonWriter::Close(char bracket) {
    bool hadElements = m_hasElement.back();
    // Popped before the indent is computed, so the bracket lines up with the line that opened the
    // container; an empty one closes at once, as in [].
    m_hasElement.pop_back();
    if (hadElements) {
        m_out += '\n';
        m_out.append(m_hasElement.size() * 2, ' ');
    }
    m_out += bracket;
}

JsonWriter& JsonWriter::BeginObject() {
    Open('{');
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    Close('}');
    return *this;
}
JsonWriter& JsonWriter::BeginArray() {
    Open('[');
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendQuoted(m_out, name);
    m_out += ": ";
    // The value must follow on this line, so its BeforeValue only clears the flag.
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendQuoted(m_out, text);
    return *this;
}

JsonWriter& JsonWriter::Number(long long n) {
    BeforeValue();
    m_out += std::to_string(n);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool b) {
    BeforeValue();
    m_out += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    m_out += "null";
    return *this;
}

}  // namespace tool
