#include "KeyFile.h"

#include "FieldKey.h"
#include "Files.h"
#include "ToolError.h"

namespace tool {

using model::ReadInput;
using model::Wipe;

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void UseKeyFile(const std::string& path) {
    std::string text = ReadInput(path);
    std::string key;
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        int v = HexValue(c);
        if (v < 0 || key.size() == model::kMaxKeyBytes) {
            Wipe(text);
            Wipe(key);
            throw ToolError(path + ": byte offset " + std::to_string(i) +
                            (v < 0 ? ": not a hex digit" : ": the key is longer than 56 bytes"));
        }
        if (high < 0) {
            high = v;
        } else {
            key.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    Wipe(text);
    if (high >= 0) {
        Wipe(key);
        throw ToolError(path + ": an odd number of hex digits");
    }
    try {
        model::SetFieldKey(key, path);
    } catch (...) {
        Wipe(key);
        throw;
    }
    Wipe(key);
}

}  // namespace tool
