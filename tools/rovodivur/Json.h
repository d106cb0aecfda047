// A small JSON writer: one document, built by nested Begin/End calls, written with two-space
// indentation. Strings must be UTF-8 (the tool's readable forms always are); control
// characters, quotes and backslashes are escaped as JSON requires.
#ifndef ROVODIVUR_TOOL_JSON_H
#define ROVODIVUR_TOOL_JSON_H

#include <string>
#include <string_view>
#include <vector>

namespace tool {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of the enclosing object.
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view text);
    JsonWriter& Number(long long n);
    JsonWriter& Bool(bool b);
    JsonWriter& Null();

    // Shorthands for one member.
    JsonWriter& Member(std::string_view name, std::string_view text) {
        return Key(name).String(text);
    }
    JsonWriter& Member(std::string_view name, const char* text) { return Key(name).String(text); }
    JsonWriter& Member(std::string_view name, long long n) { return Key(name).Number(n); }
    JsonWriter& MemberBool(std::string_view name, bool b) { return Key(name).Bool(b); }

    // The document with a final line break.
    std::string Text() const { return m_out + "\n"; }

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string m_out;
    // One entry per open container: whether it already holds an element.
    std::vector<bool> m_hasElement;
    bool m_afterKey = false;
};

}  // namespace tool

#endif  // ROVODIVUR_TOOL_JSON_H
