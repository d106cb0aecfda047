#include "KeyFile.h"

#include <vector>

#include "Files.h"
#include "ROVodiVur.h"
#include "ToolError.h"

namespace tool {

using model::ReadInput;

namespace {

// Blowfish takes keys of 32 to 448 bits.
constexpr std::size_t kMinKeyBytes = 4;
constexpr std::size_t kMaxKeyBytes = 56;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Key material does not outlive its use.
template <class Bytes>
void Wipe(Bytes& bytes) {
    volatile char* p = reinterpret_cast<volatile char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

}  // namespace

void UseKeyFile(const std::string& path) {
    std::string text = ReadInput(path);
    std::vector<unsigned char> key;
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        int v = HexValue(c);
        if (v < 0 || key.size() == kMaxKeyBytes) {
            Wipe(text);
            Wipe(key);
            throw ToolError(path + ": byte offset " + std::to_string(i) +
                            (v < 0 ? ": not a hex digit" : ": the key is longer than 56 bytes"));
        }
        if (high < 0) {
            high = v;
        } else {
            key.push_back(static_cast<unsigned char>(high * 16 + v));
            high = -1;
        }
    }
    Wipe(text);
    if (high >= 0 || key.size() < kMinKeyBytes) {
        Wipe(key);
        throw ToolError(path + (high >= 0 ? ": an odd number of hex digits"
                                          : ": the key must have 4 to 56 bytes"));
    }
    int ok = ROVodiVurSetFieldKey(key.data(), static_cast<unsigned short>(key.size()));
    Wipe(key);
    if (ok != 1) throw ToolError(path + ": the library refused the key");
}

}  // namespace tool
