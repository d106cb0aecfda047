// Helpers of the IX answer tests: the package class of the IX package tests with the
// attachment writer opened too, a writer of version 1 and version 2 answers over the example
// dictionary, and byte-exact views of texts with NULs and trailers.
#ifndef ROVODIVUR_TESTS_IX_IX_ANSWERS_SUPPORT_H
#define ROVODIVUR_TESTS_IX_IX_ANSWERS_SUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "ix_pkg_support.h"

namespace ixans {

using ixpkg::kCurrentLine;
using ixpkg::Received;

class Package : public ixpkg::Package {
public:
    using CIXCommon::AddAttach;
    using ixpkg::Package::Package;
    // The whole used area, the text's NUL and any trailer included, without the final NUL.
    std::string Bytes() const {
        return std::string(reinterpret_cast<const char*>(GetBuffer()), GetUsedBufferLen() - 1);
    }
};

// The fixed texts of the error answers (GBK), spelled here independently of the library.
constexpr char kGbkBufferOverflow[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xBB\xBA\xB3\xE5\xC7\xF8\xD2\xE7\xB3\xF6!";
constexpr char kGbkReturnOverflow[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xD0\xC5\xCF\xA2\xD2\xE7\xB3\xF6!";
constexpr char kGbkAttachOverflow[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xB8\xBD\xBC\xFE\xD2\xE7\xB3\xF6!";

// The four trailer bytes of a length.
inline std::string Le32(uint32_t n) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
}

// A text and its attachment as they travel: text, NUL, data, length, 0x0C (the final NUL is
// the caller's).
inline std::string WithAttachment(const std::string& text, const std::string& data) {
    return text + std::string(1, '\0') + data + Le32(static_cast<uint32_t>(data.size())) + "\x0C";
}

// The item a cache object holds for a field; "<absent>" when it holds none.
inline std::string CachedValue(const CKzCache& cache, unsigned short wFieldID) {
    unsigned char out[64];
    unsigned short wLen = 0;
    if (!cache.GetCacheItemAsBinary(wFieldID, sizeof(out), out, &wLen)) return "<absent>";
    return std::string(reinterpret_cast<char*>(out), wLen);
}

// A received block of bytes (they may hold NULs) and its final NUL.
inline Received ReceivedBytes(const std::string& bytes) {
    Received r("");
    r.bytes.assign(bytes.begin(), bytes.end());
    r.bytes.push_back(0);
    return r;
}

}  // namespace ixans

#endif  // ROVODIVUR_TESTS_IX_IX_ANSWERS_SUPPORT_H
