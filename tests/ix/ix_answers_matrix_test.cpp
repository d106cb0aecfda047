// The matrix view of received packages: every cell checked against the text, remapped
// columns, short and long lines, hostile texts, and the cells released on every path (the
// sanitizer build checks for leaks).
#include <gtest/gtest.h>

#include <string>

#include "ix_answers_support.h"
#include "util/Alloc.h"

using ixans::Package;
using ixans::Received;
using ixpkg::FillExampleDict;
using ixpkg::RemapDict;

namespace {

class Matrix : public ::testing::Test {
protected:
    Matrix() { FillExampleDict(m_dict); }
    int Read(unsigned short wStructID, const std::string& text) {
        m_text = Received(text);
        return m_pkg.CreateStructToNodeRead(wStructID, m_text.data(), m_text.used());
    }
    // The cell as a text, "<null>" for a cell no line supplies.
    std::string Cell(long r, long c) {
        const char* p = m_pkg[r][c];
        return p ? p : "<null>";
    }
    // Cells point into the package buffer.
    bool InText(long r, long c) {
        const char* p = m_pkg[r][c];
        const char* b = reinterpret_cast<const char*>(m_text.data());
        return p >= b && p < b + m_text.used();
    }
    CIXDict m_dict;
    Package m_pkg{&m_dict, static_cast<CKzCache*>(nullptr), 0};
    Received m_text{""};
};

}  // namespace

TEST_F(Matrix, Version1AnswerGivesOneRowPerContentLine) {
    ASSERT_EQ(1, Read(4201, "0||2|||\r\na|b|\r\nc|d|\r\n"));
    EXPECT_EQ(0ul, m_pkg.GetMatrixRowNum());
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    ASSERT_EQ(2ul, m_pkg.GetMatrixRowNum());
    ASSERT_EQ(2ul, m_pkg.GetMatrixColNum());
    EXPECT_EQ("a", Cell(0, 0));
    EXPECT_EQ("b", Cell(0, 1));
    EXPECT_EQ("c", Cell(1, 0));
    EXPECT_EQ("d", Cell(1, 1));
    EXPECT_TRUE(InText(1, 1));
    EXPECT_EQ(m_pkg[1], m_pkg[0] + 2);
    EXPECT_EQ(nullptr, m_pkg[2]);
    EXPECT_EQ(nullptr, m_pkg[-1]);
    // The text is cut apart: the line operations no longer find anything.
    EXPECT_EQ(std::string("0||2|||\r\na\0b\0\0\nc\0d\0\0\n", 22),
              std::string(reinterpret_cast<char*>(m_text.data()), 22));
    EXPECT_EQ(0, m_pkg.MoveNext());
}

TEST_F(Matrix, CellsStayEncoded) {
    ASSERT_EQ(1, Read(4201, "0||1|||\r\na\\sb|\\\\|\r\n"));
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    EXPECT_EQ("a\\sb", Cell(0, 0));
    EXPECT_EQ("\\\\", Cell(0, 1));
}

TEST_F(Matrix, RemappedColumnsFollowTheExternalIndex) {
    RemapDict dict;
    FillExampleDict(dict);
    dict.AddRule(4201, {102, 101});
    Package pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
    Received text(
        "IX,SPEC=1314,STRUCT=4201\r\n0||2|||\r\n101,,Code,1,0,6,0,0|102,,Name,0,0,8,0,0|"
        "\r\nx|y|\r\nz|w|\r\n");
    ASSERT_EQ(1, pkg.CreateStructToNodeRead(4201, text.data(), text.used()));
    ASSERT_EQ(102, pkg.GetFieldIDAt(0));
    ASSERT_EQ(1, pkg.ConvertMatrix());
    ASSERT_EQ(2ul, pkg.GetMatrixRowNum());
    EXPECT_STREQ("y", pkg[0][0]);
    EXPECT_STREQ("x", pkg[0][1]);
    EXPECT_STREQ("w", pkg[1][0]);
    EXPECT_STREQ("z", pkg[1][1]);
}

TEST_F(Matrix, ShortAndLongLines) {
    ASSERT_EQ(1, Read(4203, "0||3|||\r\na|\r\nb|c|d|e|f|\r\n"));
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    ASSERT_EQ(2ul, m_pkg.GetMatrixRowNum());
    ASSERT_EQ(3ul, m_pkg.GetMatrixColNum());
    EXPECT_EQ("a", Cell(0, 0));
    EXPECT_EQ("", Cell(0, 1));  // the rest of the line before its CR
    EXPECT_EQ("<null>", Cell(0, 2));
    EXPECT_EQ("b", Cell(1, 0));
    EXPECT_EQ("c", Cell(1, 1));
    EXPECT_EQ("d", Cell(1, 2));
}

TEST_F(Matrix, LastLineWithoutLineEndAndAttachment) {
    ASSERT_EQ(1, Read(4201, "0||2|||\r\na|b|\r\nc|d|"));
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    ASSERT_EQ(2ul, m_pkg.GetMatrixRowNum());
    EXPECT_EQ("d", Cell(1, 1));

    Received r = ixans::ReceivedBytes(ixans::WithAttachment("0||1|||\r\na|b|\r\n", "x|y|\r\n"));
    ASSERT_EQ(1, m_pkg.CreateStructToNodeRead(4201, r.data(), r.used()));
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    ASSERT_EQ(1ul, m_pkg.GetMatrixRowNum());
    EXPECT_STREQ("b", m_pkg[0][1]);
    EXPECT_EQ(0, std::memcmp(m_pkg.GetAttachPtr(), "x|y|\r\n", 6));  // the attachment is untouched
}

TEST_F(Matrix, Refusals) {
    ASSERT_EQ(1, Read(4201, "0||0|||\r\n"));
    EXPECT_EQ(0, m_pkg.ConvertMatrix());  // no content line
    ASSERT_EQ(1, Read(4201, "0||2|||\r\na|b\rc|d|\r\n"));
    EXPECT_EQ(0, m_pkg.ConvertMatrix());  // a CR that is not a line end
    EXPECT_EQ(0ul, m_pkg.GetMatrixRowNum());
    EXPECT_EQ(nullptr, m_pkg[0]);

    std::string tag;
    for (int i = 1; i <= 128; ++i) tag += std::to_string(i) + "|";
    Package pkg;
    Received text("IX,SPEC=546,STRUCT=4201\r\n0||1|||\r\n" + tag + "\r\nv|\r\n");
    ASSERT_EQ(1, pkg.CreateStructToNodeRead(4201, text.data(), text.used()));
    ASSERT_EQ(128, pkg.GetFieldNum());
    EXPECT_EQ(0, pkg.ConvertMatrix());  // 128 fields

    Package empty;
    EXPECT_EQ(0, empty.ConvertMatrix());
}

TEST_F(Matrix, ConvertingAgainReleasesTheEarlierCells) {
    ASSERT_EQ(1, Read(4201, "0||2|||\r\na|b|\r\nc|d|\r\n"));
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    // The text is cut now: the second view finds the first value only.
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    EXPECT_EQ(1ul, m_pkg.GetMatrixRowNum());
    EXPECT_EQ("a", Cell(0, 0));
    EXPECT_EQ("<null>", Cell(0, 1));
    ASSERT_EQ(1, Read(4201, "0||1|||\r\ne|f|\r\n"));
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
    EXPECT_EQ("f", Cell(0, 1));
    Package copy(m_pkg);
    EXPECT_EQ(m_pkg[0][1], copy[0][1]);
    EXPECT_NE(m_pkg[0], copy[0]);  // the copy has cells of its own
    Package assigned;
    assigned = copy;
    EXPECT_STREQ("e", assigned[0][0]);
}

TEST_F(Matrix, CellsThatCannotBeObtained) {
    ASSERT_EQ(1, Read(4201, "0||2|||\r\na|b|\r\nc|d|\r\n"));
    rovodivur::alloc_fault::FailAfter(0);
    EXPECT_EQ(0, m_pkg.ConvertMatrix());
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(0ul, m_pkg.GetMatrixRowNum());
    ASSERT_EQ(1, m_pkg.ConvertMatrix());
}
