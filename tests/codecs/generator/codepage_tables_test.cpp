// The GBK/Big5 tables compiled into the library are exactly what the generator makes from
// ICU today: the stored source byte for byte, every entry of both unpacked tables, and
// every character through the library's converters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GuardedCall.h"
#include "CodePageTables.h"
#include "codecs/CodePage.h"
#include "codecs/CodePageTable.h"
#include "codecs/CodePageTableData.h"

namespace {

using codepage_tables::CharMapping;
using codepage_tables::ChineseCharMapper;
using codepage_tables::ChineseConversion;
using rovodivur::CodePageTable;
using rovodivur::ConvertBig5ToGB;
using rovodivur::ConvertGBToBig5;
using Converter = int (*)(const char*, int, char*, int);

// A negative result comes back from GuardedCall as an empty string, so a conversion that fails
// shows up as a mismatch with the expected bytes and needs no check of its own.
CodecResult Convert(Converter fn, const std::string& src, int size) {
    return GuardedCall(size, [&](char* dst, int n) {
        return fn(src.data(), static_cast<int>(src.size()), dst, n);
    });
}

const char kStoredSource[] = "/rovodivur/src/codecs/CodePageTableData.cpp";

// Binary mode keeps the line ends as they are on disk, which a byte-for-byte comparison needs. A
// file that can't be opened gives an empty string, which then differs from the regenerated text.
std::string Stored() {
    std::ifstream in(std::string(ROVODIVUR_SOURCE_DIR) + kStoredSource, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CodePageTables, TheStoredSourceIsWhatIcuGivesNow) {
    std::string regenerated;
    ASSERT_TRUE(codepage_tables::MakeTableSource(regenerated));
    // On a difference: build/tools/codepage_tables/codepage_tables with the stored path.
    EXPECT_TRUE(regenerated == Stored()) << "the stored tables differ from ICU's";
}

// The count goes with the array because the unpacker accepts only a run list that fills the table
// exactly; a count that is too short or too long is refused.
struct Direction {
    ChineseConversion conversion;
    const uint16_t* packed;
    std::size_t words;
};

TEST(CodePageTables, EveryUnpackedEntryIsIcus) {
    // Static storage keeps three whole tables off the stack; both directions reuse them in turn.
    static CodePageTable built, unpacked, repacked;
    const Direction directions[] = {
        {ChineseConversion::kGbkToBig5, rovodivur::kGbkToBig5Packed, rovodivur::kGbkToBig5PackedWords},
        {ChineseConversion::kBig5ToGbk, rovodivur::kBig5ToGbkPacked, rovodivur::kBig5ToGbkPackedWords},
    };
    for (const Direction& d : directions) {
        ASSERT_TRUE(codepage_tables::BuildTable(d.conversion, built));
        ASSERT_TRUE(rovodivur::UnpackCodePageTable(d.packed, d.words, unpacked));
        // Packing the fresh table and unpacking it again tests the packer apart from the stored
        // words. Entries are compared, not words, so another split into runs would pass here.
        const std::vector<uint16_t> words = codepage_tables::PackTable(built);
        ASSERT_TRUE(rovodivur::UnpackCodePageTable(words.data(), words.size(), repacked));
        for (std::size_t i = 0; i < rovodivur::kCodePageTableEntries; ++i) {
            ASSERT_EQ(rovodivur::CodePageTableEntry(built, i), rovodivur::CodePageTableEntry(unpacked, i))
                << "entry " << i;
            ASSERT_EQ(rovodivur::CodePageTableEntry(built, i), rovodivur::CodePageTableEntry(repacked, i))
                << "entry " << i;
        }
    }
}

TEST(CodePageTables, ConversionsMatchIcuCharacterByCharacter) {
    for (const ChineseConversion c :
         {ChineseConversion::kGbkToBig5, ChineseConversion::kBig5ToGbk}) {
        const Converter fn =
            c == ChineseConversion::kGbkToBig5 ? &ConvertGBToBig5 : &ConvertBig5ToGB;
        ChineseCharMapper mapper(c);
        ASSERT_TRUE(mapper.IsOpen());
        unsigned char out[2];
        int outLen = 0;
        // Each byte is tried alone first. Only kIncomplete, a byte that needs a second one, leads
        // on to the trail loop; a single byte without a mapping, illegal ones included, must come
        // out as "?".
        for (int lead = 0; lead < 256; ++lead) {
            const unsigned char one = static_cast<unsigned char>(lead);
            const CharMapping single = mapper.Map(&one, 1, out, outLen);
            if (single != CharMapping::kIncomplete) {
                const std::string expected = single == CharMapping::kMapped
                                                 ? std::string(reinterpret_cast<char*>(out), outLen)
                                                 : "?";
                // The explicit length of 1 makes byte 0 a real input character. Four bytes of room
                // exceed the two that the longest mapping takes.
                ASSERT_EQ(Convert(fn, std::string(1, static_cast<char>(lead)), 4).bytes, expected)
                    << lead;
                continue;
            }
            for (int trail = 0x40; trail < 0xFF; ++trail) {
                const unsigned char two[2] = {one, static_cast<unsigned char>(trail)};
                // Illegal pairs are skipped, so nothing is asserted here about what the converters
                // make of them. For the legal pairs, an outLen of 0 marks a character with no
                // counterpart, expected as "?".
                if (mapper.Map(two, 2, out, outLen) == CharMapping::kIllegal) continue;
                const std::string expected =
                    outLen ? std::string(reinterpret_cast<char*>(out), outLen) : "?";
                ASSERT_EQ(Convert(fn, std::string(reinterpret_cast<const char*>(two), 2), 4).bytes,
                          expected)
                    << lead << " " << trail;
            }
        }
    }
}

}  // namespace
