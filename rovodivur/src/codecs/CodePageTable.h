// The lookup table of one GBK/Big5 conversion direction, and the packed form in which both
// tables are compiled into the library (CodePageTableData.cpp, written by
// tools/codepage_tables from ICU).
//
// A table holds a value per single byte and per double-byte code. Values below 0x100 are one
// output byte, higher values two (lead byte first).
//
// Packed form: a sequence of 16-bit words, read as runs over the table's entries in order
// (the 256 single bytes, then each lead byte's 256 second bytes). A run starts with a header
// word: the top two bits give its kind, the low 14 bits its length n (1 or more).
//   kind 0  n literal entries follow
//   kind 1  one entry follows, repeated n times
//   kind 2  one entry v follows, the run is v, v + 1, ..., v + n - 1
#ifndef ROVODIVUR_CODECS_CODEPAGETABLE_H
#define ROVODIVUR_CODECS_CODEPAGETABLE_H

#include <cstddef>
#include <cstdint>

namespace rovodivur {

constexpr unsigned char kFirstLead = 0x81;
constexpr unsigned char kLastLead = 0xFE;
constexpr int kLeadCount = kLastLead - kFirstLead + 1;
constexpr uint16_t kUnmappable = '?';
// In single[]: the byte starts a double-byte character.
constexpr uint16_t kLeadByte = 0xFFFF;
// In pair[][]: the second byte is not a trail byte; the lead alone becomes "?" and the
// second byte is read again on its own.
constexpr uint16_t kNotAPair = 0xFFFF;

struct CodePageTable {
    uint16_t single[256];
    uint16_t pair[kLeadCount][256];
};

constexpr std::size_t kCodePageTableEntries = 256 + kLeadCount * 256;

// The entry at index i of the order above.
inline uint16_t& CodePageTableEntry(CodePageTable& t, std::size_t i) {
    return i < 256 ? t.single[i] : t.pair[(i - 256) / 256][(i - 256) % 256];
}

enum class PackedRun : uint16_t { kLiteral = 0, kRepeat = 1, kSequence = 2 };
constexpr int kPackedKindShift = 14;
constexpr uint16_t kPackedLengthMask = (1u << kPackedKindShift) - 1;

// Fills t from nWords packed words; false when they do not describe exactly the whole table.
bool UnpackCodePageTable(const uint16_t* pWords, std::size_t nWords, CodePageTable& t);

}  // namespace rovodivur

#endif  // ROVODIVUR_CODECS_CODEPAGETABLE_H
