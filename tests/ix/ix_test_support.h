// Small helpers of the IX dictionary tests: field records, references and a recorder of the
// verification boxes.
//
// The tests compare members of the packed records as values (unary +): the assertion macros
// bind references, and a reference to a misaligned member is undefined behaviour.
#ifndef ROVODIVUR_TESTS_IX_IX_TEST_SUPPORT_H
#define ROVODIVUR_TESTS_IX_IX_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FieldRecord.h"
#include "ROVodiVur.h"

namespace ixtest {

// The IX tests' usual field: a text (type 1), left-aligned (1), 8 wide; a case changes what it
// needs (TextField(100, "code").Struct(10)).
inline FieldRecord TextField(unsigned short wID, const char* pszDesc = "") {
    return FieldRecord(wID).Desc(pszDesc).Type(1).Align(1).Width(8);
}

inline tagFIELDREF Ref(unsigned short wFieldID, unsigned short wStructID = 0,
                       unsigned short wAliasID = 0) {
    return tagFIELDREF{wStructID, wFieldID, wAliasID};
}

// Writes the text to a file named after the running test (so that parallel tests never share
// one) and returns its path.
inline std::string WriteTestFile(const std::string& text) {
    static int nFiles = 0;
    std::string path = std::string(ROVODIVUR_TEST_BINARY_DIR) + "/" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(nFiles++) + ".xml";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline bool SameBytes(const tagFIELDINFO& a, const tagFIELDINFO& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

struct Box {
    std::string text, caption;
};

// Records every message box while alive, so that no box blocks and each can be checked.
class BoxRecorder {
public:
    BoxRecorder() : m_old(ROVodiVurSetMessageBoxHook(&Record)) { Boxes().clear(); }
    ~BoxRecorder() { ROVodiVurSetMessageBoxHook(m_old); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    static std::vector<Box>& Boxes() {
        static std::vector<Box> boxes;
        return boxes;
    }
    // The expression texts of the verification boxes shown, in order; every box must carry
    // the IX source name and the verification caption.
    std::vector<std::string> VerifiedExpressions() const {
        std::vector<std::string> out;
        for (const Box& b : Boxes()) {
            const std::string prefix = "FILE:rovodivur/src/IXStdImplV2 LINE:";
            const std::string marker = " EXCEPTION: ";
            std::size_t at = b.text.find(marker);
            if (b.caption != "CLIBVERIFY" || b.text.compare(0, prefix.size(), prefix) != 0 ||
                at == std::string::npos)
                out.push_back("<unexpected box: " + b.caption + " " + b.text + ">");
            else
                out.push_back(b.text.substr(at + marker.size()));
        }
        return out;
    }

private:
    static int Record(void*, const char* pszText, const char* pszCaption, unsigned int) {
        Boxes().push_back({pszText, pszCaption});
        return IDOK;
    }
    ROVodiVurMessageBoxHook m_old;
};

}  // namespace ixtest

#endif  // ROVODIVUR_TESTS_IX_IX_TEST_SUPPORT_H
