// The return summary of IX answers: its line, where it stands in version 1 and version 2
// packages, its readers, and the error answers that replace packages whose writing failed.
#include <gtest/gtest.h>

#include <string>

#include "KzCache.h"
#include "MessageBuilder.h"
#include "ix_answers_support.h"
#include "util/Alloc.h"

using ixans::Package;
using ixans::Received;
using ixpkg::FillExampleDict;

namespace {

constexpr unsigned long kV1Request = 0x11;
constexpr unsigned long kV2Request = 0x12;
const char kFieldTag4201[] = "101,,Code,1,0,6,0,0|102,,Name,0,0,8,0,0|\r\n";

class Summary : public ::testing::Test {
protected:
    Summary() { FillExampleDict(m_dict); }
    // An answer to structure 4201 in the format of a request of dwRequest, emptied.
    void Answer(unsigned long dwRequest, unsigned long dwSize = sizeof(m_buf)) {
        ASSERT_EQ(1, m_pkg.CreateStructToHostWrite(4201, m_buf, dwSize, dwRequest, 0));
        ASSERT_EQ(1, m_pkg.InitBuffer());
    }
    void Line(const char* a, const char* b) {
        ASSERT_EQ(1, AddMessageLines(m_pkg, MessageRows{{{a, b}}}));
    }
    // The node's view of what was written.
    void ReadBack() {
        m_used = m_pkg.GetUsedBufferLen();
        ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, m_buf, m_used));
    }
    CIXDict m_dict;
    Package m_pkg{&m_dict, static_cast<CKzCache*>(nullptr), 0};
    Package m_reader{&m_dict, static_cast<CKzCache*>(nullptr), 0};
    unsigned char m_buf[4096] = {};
    unsigned long m_used = 0;
};

std::string ErrorLine(const char* pszText, int nCode) {
    return std::string("-2|") + pszText + "(" + std::to_string(nCode) + ")|0|||\r\n";
}

}  // namespace

TEST_F(Summary, Version1SummaryGoesInFrontOfTheLines) {
    Answer(kV1Request);
    Line("a", "b");
    ASSERT_EQ(1, m_pkg.SetReturn(0, "ok", 2));
    EXPECT_EQ("0|ok|2|||\r\na|b|\r\n", m_pkg.Text());
    EXPECT_EQ(0u, m_pkg.GetFatalError());
}

TEST_F(Summary, AllFiveValuesAreWrittenEscapedAndReadBack) {
    Answer(kV1Request);
    ASSERT_EQ(1, m_pkg.SetReturn3(5, "a|b", 1, "1=x&2=y", 7, "12"));
    EXPECT_EQ("5|a\\sb|1|1=x&2=y|P12|\r\n", m_pkg.Text());
    ReadBack();
    char sz[64];
    EXPECT_EQ(5, m_reader.GetReturnNo());
    EXPECT_EQ(1, m_reader.GetTotalReturn());
    EXPECT_STREQ("a|b", m_reader.GetErrmsg(sz, sizeof(sz)));
    EXPECT_STREQ("1=x&2=y", m_reader.GetCookies(sz, sizeof(sz)));
    EXPECT_STREQ("P12", m_reader.GetNextPageId(sz, sizeof(sz)));
    EXPECT_STREQ("a", m_reader.GetErrmsg(sz, 2));  // cut to the room given
}

TEST_F(Summary, NextPageMarkAndCookiesObject) {
    struct Case {
        const char* pszNextPage;
        const char* expected;
    } cases[] = {{nullptr, "0|ok|2|5=a&12=bc||\r\n"},
                 {"", "0|ok|2|5=a&12=bc|P|\r\n"},
                 {"n|1", "0|ok|2|5=a&12=bc|Pn\\s1|\r\n"}};
    for (const Case& c : cases) {
        Answer(kV1Request);
        CKzCookies cookies;
        ASSERT_EQ(1, cookies.AddCookies(5, const_cast<char*>("a")));
        ASSERT_EQ(1, cookies.AddCookies(12, const_cast<char*>("bc")));
        ASSERT_EQ(1, m_pkg.SetReturn2(0, "ok", 2, &cookies, c.pszNextPage));
        EXPECT_EQ(c.expected, m_pkg.Text());
    }
    Answer(kV1Request);
    ASSERT_EQ(1, m_pkg.SetReturn2(-7, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ("-7||0|||\r\n", m_pkg.Text());
}

TEST_F(Summary, Version2AnswerWorkedExample) {
    Answer(2);
    EXPECT_EQ(0x522ul, m_pkg.GetPkgFormat());
    Line("600000", "abc");
    ASSERT_EQ(1, m_pkg.SetReturn3(0, nullptr, 1, nullptr, 0, nullptr));
    EXPECT_EQ(
        std::string("IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n") + kFieldTag4201 + "600000|abc|\r\n",
        m_pkg.Text());
    ReadBack();
    EXPECT_EQ(0, m_reader.GetReturnNo());
    EXPECT_EQ(1, m_reader.GetTotalReturn());
    char sz[16];
    EXPECT_STREQ("600000", m_reader.GetItemValue(0, sz, sizeof(sz), 0, ixans::kCurrentLine));
}

TEST_F(Summary, OverflowedVersion2AnswerBecomesTheErrorAnswer) {
    Answer(kV2Request, 160);
    while (m_pkg.AddItemValue("v", 0) && m_pkg.AddItemValue("x", 0) && m_pkg.AddEOL()) {
    }
    ASSERT_EQ(1u, m_pkg.GetFatalError());
    ASSERT_EQ(1, m_pkg.SetReturn(0, "ok", 9));
    EXPECT_EQ(std::string("IX,SPEC=1314,STRUCT=4201\r\n") +
                  ErrorLine(ixans::kGbkBufferOverflow, 1) + kFieldTag4201,
              m_pkg.Text());
    EXPECT_EQ(1u, m_pkg.GetFatalError());
    ReadBack();
    EXPECT_EQ(-2, m_reader.GetReturnNo());
    EXPECT_EQ(0ul, m_reader.GetContentLineNum());
}

TEST_F(Summary, EveryFatalCodeHasItsFixedText) {
    const struct {
        unsigned int code;
        const char* text;
    } cases[] = {
        {1, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xBB\xBA\xB3\xE5\xC7\xF8\xD2\xE7\xB3\xF6!"},
        {2, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xBC\xD3\xC3\xDC\xCA\xA7\xB0\xDC!"},
        {3,
         "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4"
         "BASE64\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!"},
        {4,
         "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xD7\xAA\xD2\xE5\xD7\xD6\xB1\xE0\xC2\xEB\xB4\xED\xCE"
         "\xF3!"},
        {5, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB6\xD1\xD5\xBB\xD2\xE7\xB3\xF6!"},
        {6, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB2\xE5\xC8\xEB\xB9\xFD\xB3\xA4\xCA\xFD\xBE\xDD!"},
        {7, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xD0\xC5\xCF\xA2\xD2\xE7\xB3\xF6!"},
        {8, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xB8\xBD\xBC\xFE\xD2\xE7\xB3\xF6!"},
        {602, "\xC6\xE4\xCB\xFB\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3!"},
        {9, "\xC6\xE4\xCB\xFB\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3!"},
    };
    for (const auto& c : cases) {
        Answer(kV1Request);
        Line("a", "b");
        m_pkg.SetFatal(c.code);
        ASSERT_EQ(1, m_pkg.SetReturn(0, "ok", 2));
        EXPECT_EQ(ErrorLine(c.text, static_cast<int>(c.code)), m_pkg.Text()) << c.code;
        EXPECT_EQ(c.code, m_pkg.GetFatalError());
        EXPECT_EQ(1, m_pkg.HasAttachArea());
    }
}

TEST_F(Summary, SummaryLongerThanItsWorkingAreaRecordsReturnOverflow) {
    Answer(kV1Request);
    Line("a", "b");
    const std::string nextPage(1100, 'n');
    ASSERT_EQ(1, m_pkg.SetReturn3(0, "ok", 1, nullptr, 0, nextPage.c_str()));
    EXPECT_EQ(ErrorLine(ixans::kGbkReturnOverflow, 7), m_pkg.Text());
    EXPECT_EQ(7u, m_pkg.GetFatalError());
}

TEST_F(Summary, SummaryThatDoesNotFitTheBufferRecordsOverflow) {
    Answer(kV1Request, 40);
    ASSERT_EQ(1, m_pkg.SetReturn(0, std::string(30, 'm').c_str(), 1));
    EXPECT_EQ(ErrorLine(ixans::kGbkBufferOverflow, 1), m_pkg.Text());
    EXPECT_EQ(1u, m_pkg.GetFatalError());
}

TEST_F(Summary, ErrorAnswerThatDoesNotFitLeavesThePackageEmpty) {
    Answer(kV1Request, 20);
    m_pkg.SetFatal(1);
    EXPECT_EQ(0, m_pkg.SetReturn(0, "ok", 1));
    EXPECT_EQ(1ul, m_pkg.GetUsedBufferLen());
    EXPECT_EQ(0, m_buf[0]);
    EXPECT_EQ(1u, m_pkg.GetFatalError());

    // A version 2 answer without fields has no field tag, so no error answer either.
    ASSERT_EQ(1, m_pkg.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 0x802, 0));
    ASSERT_EQ(1, m_pkg.InitBuffer());
    EXPECT_EQ(0, m_pkg.SetReturn(0, "ok", 1));
    EXPECT_EQ("", m_pkg.Text());
}

TEST_F(Summary, SummaryOnARequestIsReportedAndAppended) {
    ixtest::BoxRecorder boxes;
    ASSERT_EQ(1, m_pkg.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, m_pkg.InitBuffer());
    ASSERT_EQ(1, m_pkg.SetItemValue(101, "1", 0));
    ASSERT_EQ(1, m_pkg.AddEOL());
    ASSERT_EQ(1, m_pkg.SetReturn(0, "ok", 1));
    EXPECT_EQ("1||\r\n0|ok|1|||\r\n", m_pkg.Text());
    m_pkg.SetFatal(4);
    ASSERT_EQ(1, m_pkg.SetReturn(0, "ok", 1));
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_NE(std::string::npos, boxes.Boxes()[0].text.find("LINE:3057 "));
    EXPECT_NE(std::string::npos, boxes.Boxes()[1].text.find("LINE:3100 "));
    EXPECT_EQ((std::vector<std::string>{"dwSummaryLineNo!=(DWORD)ULONG_MAX",
                                        "dwSummaryLineNo!=(DWORD)ULONG_MAX"}),
              boxes.VerifiedExpressions());

    // A request has no summary to read.
    Received text("1||\r\n");
    ASSERT_EQ(1, m_reader.CreateStructToHostRead(4200, text.data(), text.used()));
    char sz[8] = "x";
    EXPECT_EQ(-1, m_reader.GetReturnNo());
    EXPECT_EQ(0, m_reader.GetTotalReturn());
    EXPECT_EQ(nullptr, m_reader.GetErrmsg(sz, sizeof(sz)));
    EXPECT_EQ(0, sz[0]);
    EXPECT_EQ(nullptr, m_reader.GetCookies(sz, sizeof(sz)));
    EXPECT_EQ(nullptr, m_reader.GetNextPageId(sz, sizeof(sz)));
}

TEST_F(Summary, ReceivedPackageIsNotRewritten) {
    for (const char* psz : {"0||1|||\r\na|b|\r\n",
                            "IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n"
                            "101|102|\r\na|b|\r\n"}) {
        Received text(psz);
        ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, text.data(), text.used()));
        EXPECT_EQ(0, m_reader.SetReturn(0, "ok", 1));
        EXPECT_EQ(604u, m_reader.GetCommonError());
        m_reader.SetFatal(1);
        EXPECT_EQ(0, m_reader.SetAttachAndReturn(0, "ok", 1, nullptr, 0, nullptr, m_buf, 1));
        EXPECT_EQ(psz, m_reader.Text());
    }
}

TEST_F(Summary, UnreadableSummaryValues) {
    Received text("7|\r\n");  // a summary with one value only
    ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, text.data(), text.used()));
    char sz[8];
    EXPECT_EQ(7, m_reader.GetReturnNo());
    EXPECT_EQ(0, m_reader.GetTotalReturn());
    EXPECT_EQ(nullptr, m_reader.GetErrmsg(sz, sizeof(sz)));
    EXPECT_EQ(nullptr, m_reader.GetErrmsg(nullptr, 8));
    Received bad("7|\\|1|||\r\n");  // an invalid escape in the message
    ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, bad.data(), bad.used()));
    EXPECT_EQ(nullptr, m_reader.GetErrmsg(sz, sizeof(sz)));
    EXPECT_EQ(1, m_reader.GetTotalReturn());
}

TEST_F(Summary, DueToOverflowKeepsRoomForTheSummary) {
    Answer(kV1Request);
    std::string fill(3072, 'f');
    ASSERT_EQ(1, m_pkg.InsertToBuffer(0, reinterpret_cast<unsigned char*>(&fill[0]), 3072));
    EXPECT_EQ(0, m_pkg.IsDueToOverflow());
    ASSERT_EQ(1, m_pkg.InsertToBuffer(0, reinterpret_cast<unsigned char*>(&fill[0]), 1));
    EXPECT_EQ(1, m_pkg.IsDueToOverflow());
    Answer(kV1Request);
    EXPECT_EQ(0, m_pkg.IsDueToOverflow());
    m_pkg.SetFatal(2);
    EXPECT_EQ(1, m_pkg.IsDueToOverflow());
}

TEST_F(Summary, WithoutBufferNothingIsWritten) {
    Package none;
    EXPECT_EQ(0, none.SetReturn(0, "ok", 1));
    EXPECT_EQ(-1, none.GetReturnNo());
}

TEST_F(Summary, WorkingAreaThatCannotBeObtainedRecordsReturnOverflow) {
    const std::string message(3000, 'm');  // beyond the areas kept on the stack
    for (long n = 0; n < 3; ++n) {
        Answer(kV1Request);
        Line("a", "b");
        rovodivur::alloc_fault::FailAfter(n);
        const int r = m_pkg.SetReturn(0, message.c_str(), 1);
        const bool bFailed = rovodivur::alloc_fault::Triggered();
        rovodivur::alloc_fault::Disarm();
        ASSERT_EQ(1, r);
        if (!bFailed) {
            EXPECT_EQ("0|" + message + "|1|||\r\na|b|\r\n", m_pkg.Text());
            break;
        }
        EXPECT_EQ(ErrorLine(ixans::kGbkReturnOverflow, 7), m_pkg.Text()) << n;
        EXPECT_EQ(7u, m_pkg.GetFatalError());
    }
}

// The message is read in the user's code page; the cookies only for structure 99; the mark
// never. Nothing is converted when the summary is written.
TEST_F(Summary, ReadersConvertToTheUserCodePage) {
    const char kGbk[] = "\xD6\xD0\xCE\xC4";   // "中文" in GBK
    const char kBig5[] = "\xA4\xA4\xA4\xE5";  // the same in Big5
    m_dict.SetCodePage(936, 950);
    const std::string line = std::string("0|") + kGbk + "|1|" + kGbk + "|P" + kGbk + "|\r\n";
    for (unsigned short wStructID : {4201, 99}) {
        Received text(line);
        CIXDict dict;
        dict.SetCodePage(936, 950);
        tagFIELDREF none[] = {{0, 101, 0}};
        tagFIELDINFO f = FieldRecord(101).Desc("Code").Width(8);
        dict.RegisterFieldInfos(&f, 1, 0);
        dict.RegisterStructAndFields(99, none, 1, 0);
        dict.RegisterStructAndFields(4201, none, 1, 0);
        Package reader(&dict, static_cast<CKzCache*>(nullptr), 0);
        ASSERT_EQ(1, reader.CreateStructToNodeRead(wStructID, text.data(), text.used()));
        char sz[16];
        EXPECT_STREQ(kBig5, reader.GetErrmsg(sz, sizeof(sz)));
        EXPECT_STREQ(wStructID == 99 ? kBig5 : kGbk, reader.GetCookies(sz, sizeof(sz)));
        EXPECT_STREQ((std::string("P") + kGbk).c_str(), reader.GetNextPageId(sz, sizeof(sz)));
    }
    Answer(kV1Request);
    ASSERT_EQ(1, m_pkg.SetReturn3(0, kGbk, 1, kGbk, 4, kGbk));
    EXPECT_EQ(line, m_pkg.Text());
}
