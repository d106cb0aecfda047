// The Chinese national-language services the code-page tables are made from: the code pages
// 936 (GBK) and 950 (Big5) and the simplified/traditional character mapping, taken from ICU
// ("windows-936-2000", "windows-950-2000", "Hans-Hant", "Hant-Hans").
//
// It converts one character at a time and is meant for building the lookup tables; the
// library's conversions never call it.
#ifndef ROVODIVUR_CODEPAGE_TABLES_ICUCODEPAGE_H
#define ROVODIVUR_CODEPAGE_TABLES_ICUCODEPAGE_H

struct UConverter;

namespace codepage_tables {

enum class ChineseConversion {
    kGbkToBig5,  // code page 936 to 950, simplified characters made traditional
    kBig5ToGbk,  // code page 950 to 936, traditional characters made simplified
};

enum class CharMapping {
    kMapped,      // the character has a form in the target code page
    kUnmapped,    // a character of the source code page without a form in the target
    kIllegal,     // not a character of the source code page
    kIncomplete,  // a lead byte: the character needs a second byte
};

// One conversion direction with its converters and script mapping open. Not copyable; one
// thread at a time.
class ChineseCharMapper {
public:
    explicit ChineseCharMapper(ChineseConversion conversion);
    ~ChineseCharMapper();
    ChineseCharMapper(const ChineseCharMapper&) = delete;
    ChineseCharMapper& operator=(const ChineseCharMapper&) = delete;

    // False when ICU lacks a converter or the script mapping; Map then reports kUnmapped.
    bool IsOpen() const;

    // Converts the character in the nLen (1 or 2) bytes at pSrc the way the platform's
    // pipeline does: script mapping within the simplified code page, and the code-page
    // change through Unicode. For kMapped, pOut receives nOutLen (1 or 2) bytes.
    CharMapping Map(const unsigned char* pSrc, int nLen, unsigned char pOut[2], int& nOutLen);

private:
    ChineseConversion m_conversion;
    UConverter* m_pSource;
    UConverter* m_pTarget;
    // The converter of code page 936, in which the script mapping works. It is m_pSource
    // or m_pTarget, not a converter of its own.
    UConverter* m_pSimplified;
    void* m_pScript;  // the ICU transliterator
};

}  // namespace codepage_tables

#endif  // ROVODIVUR_CODEPAGE_TABLES_ICUCODEPAGE_H
