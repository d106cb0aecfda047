/*
 * Expands packed runs into table entries in one forward pass, checking each run's bounds before
 * reading its operands or writing its entries.
 */
#include "codecs/CodePageTable.h"

namespace rovodivur {

bool UnpackCodePageTable(const uint16_t* pWords, std::size_t nWords, CodePageTable& t) {
    std::size_t entry = 0;
    for (std::size_t w = 0; w < nWords;) {
        const uint16_t header = pWords[w++];
        const std::size_t n = header & kPackedLengthMask;
        // For example, header 0x4003 is kind 1 with n = 3: one operand fills three entries.
        const auto kind = static_cast<PackedRun>(header >> kPackedKindShift);
        const std::size_t operands = kind == PackedRun::kLiteral ? n : 1;
        // Comparing against what remains cannot wrap, since entry and w never pass their limits.
        if (n == 0 || n > kCodePageTableEntries - entry || operands > nWords - w) return false;
        for (std::size_t k = 0; k < n; ++k) {
            uint16_t v = 0;
            switch (kind) {
                case PackedRun::kLiteral:
                    v = pWords[w + k];
                    break;
                case PackedRun::kRepeat:
                    v = pWords[w];
                    break;
                case PackedRun::kSequence:
                    v = static_cast<uint16_t>(pWords[w] + k);
                    break;
                default:
                    return false;
            }
            CodePageTableEntry(t, entry++) = v;
        }
        w += operands;
    }
    // Data that ends early fails too; after any failure t may be partly overwritten, so the caller
    // must refill it.
    return entry == kCodePageTableEntries;
}

}  // namespace rovodivur
