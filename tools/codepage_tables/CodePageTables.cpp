/*
 * Builds the two GBK/Big5 conversion tables and writes them out as C++ source. MakeTableSource
 * drives the steps: BuildTable asks the mapper about single bytes and byte pairs, PackTable
 * squeezes the entries into runs of 16-bit words, and TableSource prints both word lists as
 * arrays. Nothing is written to disk here; the caller receives the text.
 */
#include "CodePageTables.h"

#include <algorithm>
#include <cstdio>

namespace codepage_tables {

namespace {

using rovodivur::CodePageTable;
using rovodivur::kFirstLead;
using rovodivur::kLastLead;
using rovodivur::kLeadCount;
using rovodivur::PackedRun;

// Puts the first byte high, so the bytes D6 D0 become 0xD6D0, while a single byte 41 becomes
// 0x0041.
uint16_t PackBytes(const unsigned char* bytes, int n) {
    return n == 2 ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1]) : bytes[0];
}

// Runs of fewer entries than this are cheaper as literals.
constexpr std::size_t kShortestRun = 3;

// The kind sits above the count in one word. n must not exceed kPackedLengthMask, or it would
// spill into the kind bits; PackTable caps its runs for this reason.
uint16_t Header(PackedRun kind, std::size_t n) {
    return static_cast<uint16_t>((static_cast<unsigned>(kind) << rovodivur::kPackedKindShift) | n);
}

}  // namespace

// Returns false and leaves t alone when the mapper did not open. Otherwise the loops below set an
// entry for each of the 256 single bytes and for each lead and trail combination.
bool BuildTable(ChineseConversion conversion, CodePageTable& t) {
    ChineseCharMapper mapper(conversion);
    if (!mapper.IsOpen()) return false;
    unsigned char out[2];
    int outLen = 0;
    for (int b = 0; b < 256; ++b) {
        const unsigned char src = static_cast<unsigned char>(b);
        switch (mapper.Map(&src, 1, out, outLen)) {
            case CharMapping::kMapped:
                t.single[b] = PackBytes(out, outLen);
                break;
            case CharMapping::kIncomplete:
                // A byte that asks for a second one counts as a lead byte only inside the range
                // that has rows in t.pair. Outside it there would be no row to look up, so it is
                // stored as unmappable.
                t.single[b] =
                    b >= kFirstLead && b <= kLastLead ? rovodivur::kLeadByte : rovodivur::kUnmappable;
                break;
            default:
                t.single[b] = rovodivur::kUnmappable;
                break;
        }
    }
    for (int lead = 0; lead < kLeadCount; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const unsigned char src[2] = {static_cast<unsigned char>(kFirstLead + lead),
                                          static_cast<unsigned char>(trail)};
            const CharMapping m = mapper.Map(src, 2, out, outLen);
            // An illegal sequence means the two bytes do not belong together, which the table
            // keeps apart from a proper pair without a counterpart.
            t.pair[lead][trail] = m == CharMapping::kMapped    ? PackBytes(out, outLen)
                                  : m == CharMapping::kIllegal ? rovodivur::kNotAPair
                                                               : rovodivur::kUnmappable;
        }
    }
    return true;
}

// Packs greedily from the front: at each position it measures the run of equal values and the run
// of values rising by 1, and takes the longer. The entries 5 5 5 7 8 9 1 give a repeat of 3 with
// value 5, a sequence of 3 from 7 and a literal of 1, six words in all.
std::vector<uint16_t> PackTable(const CodePageTable& table) {
    CodePageTable t = table;  // CodePageTableEntry gives references into a table of its own
    const std::size_t n = rovodivur::kCodePageTableEntries;
    auto at = [&t](std::size_t i) { return rovodivur::CodePageTableEntry(t, i); };
    std::vector<uint16_t> words;
    std::vector<uint16_t> literal;
    auto flushLiteral = [&]() {
        // A literal longer than the count field can hold is split, with a header for each part. An
        // empty literal adds no words.
        for (std::size_t k = 0; k < literal.size(); k += rovodivur::kPackedLengthMask) {
            const std::size_t m = std::min<std::size_t>(literal.size() - k, rovodivur::kPackedLengthMask);
            words.push_back(Header(PackedRun::kLiteral, m));
            words.insert(words.end(), literal.begin() + static_cast<std::ptrdiff_t>(k),
                         literal.begin() + static_cast<std::ptrdiff_t>(k + m));
        }
        literal.clear();
    };
    for (std::size_t i = 0; i < n;) {
        std::size_t same = 1, rising = 1;
        while (i + same < n && same < rovodivur::kPackedLengthMask && at(i + same) == at(i)) ++same;
        // The cast wraps the expected value to 16 bits like the entries, so a sequence may pass
        // from 0xFFFF to 0x0000.
        while (i + rising < n && rising < rovodivur::kPackedLengthMask &&
               at(i + rising) == static_cast<uint16_t>(at(i) + rising))
            ++rising;
        // A repeat or sequence costs two words however long it is, so two entries would save
        // nothing and could split a literal, adding a header.
        if (same >= kShortestRun || rising >= kShortestRun) {
            // Pending literals precede this run in the table, so they must be written first to
            // keep the entry order.
            flushLiteral();
            const bool repeat = same >= rising;
            words.push_back(Header(repeat ? PackedRun::kRepeat : PackedRun::kSequence,
                                   repeat ? same : rising));
            words.push_back(at(i));
            i += repeat ? same : rising;
        } else {
            literal.push_back(at(i++));
        }
    }
    flushLiteral();
    return words;
}

namespace {

// Prints twelve words to a line. The extern is needed because a const at namespace scope is
// otherwise private to its source file in C++.
void AppendArray(std::string& out, const char* name, const std::vector<uint16_t>& words) {
    out += "extern const uint16_t ";
    out += name;
    out += "Packed[] = {\n";
    // Holds exactly a space, 0x, four digits and the terminator; a 16-bit word cannot need more.
    char hex[8];
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i % 12 == 0) out += "   ";
        std::snprintf(hex, sizeof(hex), " 0x%04X", words[i]);
        out += hex;
        out += ',';
        if (i % 12 == 11 || i + 1 == words.size()) out += '\n';
    }
    out += "};\nextern const std::size_t ";
    out += name;
    out += "PackedWords = sizeof(";
    out += name;
    out += "Packed) / sizeof(uint16_t);\n";
}

}  // namespace

// The output depends on nothing but the two word lists, with no time or path in it, so a byte
// comparison of two runs is meaningful.
std::string TableSource(const std::vector<uint16_t>& gbkToBig5, const std::vector<uint16_t>& big5ToGbk) {
    std::string out =
        "// The packed GBK/Big5 tables. Written by tools/codepage_tables from ICU's code pages\n"
        "// windows-936-2000 and windows-950-2000 and its Hans-Hant and Hant-Hans mappings; do not\n"
        "// edit. The test codepage_tables checks that ICU still gives exactly these bytes.\n"
        "#include \"codecs/CodePageTableData.h\"\n\nnamespace rovodivur {\n\n";
    AppendArray(out, "kGbkToBig5", gbkToBig5);
    out += '\n';
    AppendArray(out, "kBig5ToGbk", big5ToGbk);
    out += "\n}  // namespace rovodivur\n";
    return out;
}

bool MakeTableSource(std::string& source) {
    // Static storage keeps the large tables off the stack. The calls share them, so two threads
    // must not run this at the same time.
    static CodePageTable gbkToBig5, big5ToGbk;
    if (!BuildTable(ChineseConversion::kGbkToBig5, gbkToBig5) ||
        !BuildTable(ChineseConversion::kBig5ToGbk, big5ToGbk))
        return false;
    // Reached only when both tables were built; on failure source keeps its earlier contents.
    source = TableSource(PackTable(gbkToBig5), PackTable(big5ToGbk));
    return true;
}

}  // namespace codepage_tables
