#include "KeyFile.h"

#include "FieldKey.h"
#include "FieldKeyText.h"
#include "Files.h"
#include "ToolError.h"
#include "Wipe.h"

namespace tool {

using model::ReadInput;
using model::Wipe;
using rovodivur::FieldKeyText;
using rovodivur::FieldKeyTextResult;

namespace {

std::string Refusal(const FieldKeyText& parsed) {
    switch (parsed.result) {
        case FieldKeyTextResult::kNotHexDigit:
            return ": byte offset " + std::to_string(parsed.nOffset) + ": not a hex digit";
        case FieldKeyTextResult::kTooLong:
            return ": byte offset " + std::to_string(parsed.nOffset) +
                   ": the key is longer than 56 bytes";
        case FieldKeyTextResult::kOddDigits:
            return ": an odd number of hex digits";
        default:
            return ": the key must have 4 to 56 bytes";
    }
}

}  // namespace

void UseKeyFile(const std::string& path) {
    std::string text = ReadInput(path);
    // The library's own reading of a key file's text.
    unsigned char bytes[rovodivur::kMaxFieldKeyBytes];
    const FieldKeyText parsed = rovodivur::ParseFieldKeyText(text.data(), text.size(), bytes);
    Wipe(text);
    const bool bKey = parsed.result == FieldKeyTextResult::kKey;
    std::string key;
    if (bKey) key.assign(reinterpret_cast<const char*>(bytes), parsed.nBytes);
    rovodivur::WipeBytes(bytes, sizeof bytes);
    if (!bKey) throw ToolError(path + Refusal(parsed));
    try {
        model::SetFieldKey(key, path);
    } catch (...) {
        Wipe(key);
        throw;
    }
    Wipe(key);
}

}  // namespace tool
