// The packed form of the code-page tables: exactly the whole table, or refused.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/CodePageTable.h"

namespace {

using rovodivur::CodePageTable;
using rovodivur::kCodePageTableEntries;
using rovodivur::UnpackCodePageTable;
using Words = std::vector<uint16_t>;

constexpr uint16_t kLiteral = 0x0000, kRepeat = 0x4000, kSequence = 0x8000;

// Runs of at most 0x3FFF entries that fill n entries with one value.
Words Fill(std::size_t n, uint16_t value) {
    Words w;
    for (; n > 0x3FFF; n -= 0x3FFF) w.insert(w.end(), {kRepeat | 0x3FFF, value});
    if (n) w.insert(w.end(), {static_cast<uint16_t>(kRepeat | n), value});
    return w;
}

Words Cat(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool Unpack(const Words& w, CodePageTable& t) {
    return UnpackCodePageTable(w.data(), w.size(), t);
}

TEST(CodePageTablePacking, EachKindOfRunFillsItsEntries) {
    static CodePageTable t;
    const Words w = Cat({kLiteral | 2, 0x41, 0xA4A4, kSequence | 3, 0x0100, kRepeat | 2, '?'},
                        Fill(kCodePageTableEntries - 7, 0xFFFF));
    ASSERT_TRUE(Unpack(w, t));
    const uint16_t expected[] = {0x41, 0xA4A4, 0x0100, 0x0101, 0x0102, '?', '?', 0xFFFF};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(expected[i], rovodivur::CodePageTableEntry(t, i)) << i;
    EXPECT_EQ(0xFFFF, t.pair[rovodivur::kLeadCount - 1][255]);
}

TEST(CodePageTablePacking, AnythingButTheWholeTableIsRefused) {
    static CodePageTable t;
    const Words whole = Fill(kCodePageTableEntries, '?');
    ASSERT_TRUE(Unpack(whole, t));
    const Words cases[] = {
        Fill(kCodePageTableEntries - 1, '?'),                 // one entry short
        Cat(whole, {kRepeat | 1, '?'}),                        // one entry too many
        Cat({kRepeat | 0, '?'}, whole),                        // an empty run
        Cat({0xC000 | 1, '?'}, Fill(kCodePageTableEntries - 1, '?')),  // no such kind
        Cat(Fill(kCodePageTableEntries - 2, '?'), {kLiteral | 2, '?'}),  // literal cut short
        Cat(Fill(kCodePageTableEntries - 1, '?'), {kRepeat | 1}),  // operand missing
        {},
    };
    for (const Words& w : cases) EXPECT_FALSE(Unpack(w, t)) << w.size() << " words";
}

}  // namespace
