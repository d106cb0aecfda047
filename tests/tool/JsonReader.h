// A strict little JSON reader for the tests: parses the tool's --json output back into a
// tree, so that the tests check the document's structure and values, not its spacing.
#ifndef ROVODIVUR_TESTS_TOOL_JSONREADER_H
#define ROVODIVUR_TESTS_TOOL_JSONREADER_H

#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // Member access that yields a Null value for anything absent.
    const JsonValue& operator[](const std::string& name) const;
    const JsonValue& operator[](std::size_t index) const;
};

// Parses one whole document; false (with `error` set) for anything that is not JSON.
bool ParseJson(const std::string& text, JsonValue& out, std::string& error);

#endif  // ROVODIVUR_TESTS_TOOL_JSONREADER_H
