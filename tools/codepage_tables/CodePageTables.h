// Making the library's GBK/Big5 tables from ICU: each table built character by character
// through ChineseCharMapper, packed (rovodivur/src/codecs/CodePageTable.h), and written as
// the C++ source rovodivur/src/codecs/CodePageTableData.cpp.
#ifndef ROVODIVUR_CODEPAGE_TABLES_CODEPAGETABLES_H
#define ROVODIVUR_CODEPAGE_TABLES_CODEPAGETABLES_H

#include <cstdint>
#include <string>
#include <vector>

#include "IcuCodePage.h"
#include "codecs/CodePageTable.h"

namespace codepage_tables {

// The table of one direction; false when ICU lacks a converter or the script mapping.
bool BuildTable(ChineseConversion conversion, rovodivur::CodePageTable& t);

// The packed words of a table: the runs chosen greedily, a repeat or sequence for three
// entries or more, literals between them.
std::vector<uint16_t> PackTable(const rovodivur::CodePageTable& t);

// The whole source file holding both packed tables.
std::string TableSource(const std::vector<uint16_t>& gbkToBig5, const std::vector<uint16_t>& big5ToGbk);

// Builds both tables and gives the source file; false when ICU cannot build them.
bool MakeTableSource(std::string& source);

}  // namespace codepage_tables

#endif  // ROVODIVUR_CODEPAGE_TABLES_CODEPAGETABLES_H
