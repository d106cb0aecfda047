// codepage_tables OUT: writes the library's packed GBK/Big5 tables, made from ICU, to OUT
// (rovodivur/src/codecs/CodePageTableData.cpp).
#include <cstdio>
#include <fstream>
#include <string>

#include "CodePageTables.h"

// Builds the whole source text in memory before it opens OUT, so a failed build leaves an existing
// file as it was. It returns 2 for wrong usage and 1 for failure; testing the stream after close()
// catches late write errors.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: codepage_tables OUT\n");
        return 2;
    }
    std::string source;
    if (!codepage_tables::MakeTableSource(source)) {
        std::fprintf(stderr, "codepage_tables: ICU lacks a code page or the script mapping\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::fprintf(stderr, "codepage_tables: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
