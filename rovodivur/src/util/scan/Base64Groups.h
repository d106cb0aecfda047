// The Base64 alphabet's decode tables, shared by the kernel's run decoders and the codec's
// group-by-group path: the 6-bit value of each character, and the same values shifted to their
// place in a group's 24 bits, one table per position.
#ifndef ROVODIVUR_UTIL_SCAN_BASE64GROUPS_H
#define ROVODIVUR_UTIL_SCAN_BASE64GROUPS_H

#include <cstddef>
#include <cstdint>

namespace rovodivur {
namespace scan {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Value of every byte outside the alphabet ('=' included).
constexpr unsigned char kNotInAlphabet = 64;
// Group bits of a character outside the alphabet, in every position.
constexpr uint32_t kBadGroup = 1u << 24;

struct Base64Tables {
    unsigned char value[256];
    uint32_t groupBits[4][256];
    constexpr Base64Tables() : value(), groupBits() {
        for (int c = 0; c < 256; ++c) value[c] = kNotInAlphabet;
        for (unsigned char v = 0; v < 64; ++v)
            value[static_cast<unsigned char>(kBase64Alphabet[v])] = v;
        for (int c = 0; c < 256; ++c) {
            for (int k = 0; k < 4; ++k) {
                groupBits[k][c] =
                    value[c] == kNotInAlphabet ? kBadGroup : uint32_t{value[c]} << (18 - 6 * k);
            }
        }
    }
};
constexpr Base64Tables kBase64Tables;

// The 24 bits of the group at s, with kBadGroup set when a character is outside the alphabet.
inline uint32_t Base64GroupBits(const unsigned char* s) {
    return kBase64Tables.groupBits[0][s[0]] | kBase64Tables.groupBits[1][s[1]] |
           kBase64Tables.groupBits[2][s[2]] | kBase64Tables.groupBits[3][s[3]];
}

// Group by group, two per step, each stored as 4 bytes big-endian: the spare fourth byte is
// overwritten by the next group, so a third group must follow. The scalar run decoder, and
// the tail of the wide ones.
inline std::size_t Base64RunByGroups(const unsigned char* s, std::size_t chars, unsigned char* d,
                                     std::size_t room) {
    std::size_t done = 0;
    while (chars - done >= 12 && room >= 8) {
        const uint32_t first = Base64GroupBits(s + done);
        const uint32_t second = Base64GroupBits(s + done + 4);
        if (((first | second) & kBadGroup) != 0) break;
        for (int k = 0; k < 3; ++k) {
            d[k] = static_cast<unsigned char>(first >> (16 - 8 * k));
            d[3 + k] = static_cast<unsigned char>(second >> (16 - 8 * k));
        }
        d += 6;
        room -= 6;
        done += 8;
    }
    return done;
}

}  // namespace scan
}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_SCAN_BASE64GROUPS_H
