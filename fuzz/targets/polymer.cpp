// CPolymer attached to any bytes: every key is looked up and read, then a script of sets,
// string sets and deletes runs over the buffer. No operation leaves the buffer, every
// successful change leaves a polymer that attaches again, and what was set reads back.
//
// Input: the script (bytes before "#PART#": per step an operation byte, a key byte and a
// length byte), then the packed polymer bytes.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "Polymer.h"

using rovodivur_fuzz::SameBytes;

namespace {

void CheckItems(CPolymer& polymer, const std::vector<unsigned char>& buffer) {
    const unsigned char* begin = buffer.data();
    const unsigned char* end = begin + buffer.size();
    for (int key = 0; key < 256; ++key) {
        const unsigned char k = static_cast<unsigned char>(key);
        const unsigned long length = polymer.GetDataLength(k);
        unsigned char* addr = polymer.GetDataAddr(k);
        FUZZ_CHECK(polymer.IsDataExist(k) == (addr != nullptr ? 1 : 0));
        if (!addr) {
            FUZZ_CHECK(length == 0xFFFFFFFFul);
            continue;
        }
        FUZZ_CHECK(addr >= begin && length <= static_cast<unsigned long>(end - addr));
        std::vector<unsigned char> copy(length + 1);
        FUZZ_CHECK(polymer.GetData(k, copy.data(), length + 1) == length);
        FUZZ_CHECK(SameBytes(copy.data(), addr, length));
        if (length > 0) FUZZ_CHECK(polymer.GetData(k, copy.data(), length - 1) == 0xFFFFFFFFul);
    }
}

// A changed polymer still describes its bytes exactly: a second one attaches to them.
void CheckReattach(const CPolymer& polymer, std::vector<unsigned char>& buffer) {
    CPolymer again;
    FUZZ_CHECK(again.Create(buffer.data(), buffer.size(), polymer.GetUsedLength()) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = rovodivur_fuzz::SplitParts(data, size);
    const std::string& script = parts.first;
    const std::string& packed = parts.second;
    // Room to grow behind the packed bytes, set by the first script byte.
    const std::size_t spare = script.empty() ? 0 : static_cast<unsigned char>(script[0]);
    std::vector<unsigned char> buffer(packed.begin(), packed.end());
    buffer.resize(packed.size() + spare);

    CPolymer polymer;
    if (!polymer.Create(buffer.data(), buffer.size(), packed.size())) {
        // Not a polymer: format a new one in the same room instead.
        if (!polymer.Create(buffer.data(), buffer.size(), 0)) return 0;
        FUZZ_CHECK(polymer.GetUsedLength() == 21);
    }
    CheckItems(polymer, buffer);

    const unsigned char source[256] = {'v', 'a', 'l', 'u', 'e'};
    for (std::size_t i = 1; i + 2 < script.size() && i < 64 * 3; i += 3) {
        const unsigned char op = static_cast<unsigned char>(script[i]) % 3;
        const unsigned char key = static_cast<unsigned char>(script[i + 1]);
        const unsigned char length = static_cast<unsigned char>(script[i + 2]);
        const bool hadKey = polymer.IsDataExist(key) == 1;
        const unsigned long usedBefore = polymer.GetUsedLength();
        int ok = 0;
        tagPOLYMERINFO info{};
        if (op == 0) {
            ok = polymer.SetData(key, const_cast<unsigned char*>(source), length, &info);
            if (ok) {
                FUZZ_CHECK(polymer.GetDataLength(key) == length);
                FUZZ_CHECK(SameBytes(polymer.GetDataAddr(key), source, length));
                if (!hadKey) FUZZ_CHECK(info.m_pItemData == polymer.GetDataAddr(key));
            }
        } else if (op == 1) {
            ok = polymer.SetString(key, length % 16, "text value", -1);
            if (ok) FUZZ_CHECK(polymer.GetDataAddr(key)[polymer.GetDataLength(key) - 1] == '\0');
        } else {
            ok = polymer.DelData(key);
            FUZZ_CHECK(ok == (hadKey ? 1 : 0));
        }
        FUZZ_CHECK(polymer.GetUsedLength() <= buffer.size());
        if (ok)
            CheckReattach(polymer, buffer);
        else
            FUZZ_CHECK(polymer.GetUsedLength() == usedBefore);
    }
    CheckItems(polymer, buffer);
    return 0;
}
