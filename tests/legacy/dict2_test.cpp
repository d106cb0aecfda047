// Identity, code pages and content life of the extended dictionary, and the date and time
// texts that give a dictionary made in code its version and build number.
#include <gtest/gtest.h>

#include <cstring>

#include "DictTestSupport.h"
#include "KzDict.h"
#include "dictfile/DateText.h"

using dict_test::LocalTime;
using rovodivur::ParseDateText;
using rovodivur::ParseDateTimeText;
using rovodivur::ParseTimeText;

namespace {

TEST(KzDict2, NewDictionaryIsEmptyWithDefaultIdentity) {
    CKzDict2 d;
    EXPECT_EQ(0, d.GetVersion());
    EXPECT_EQ(0, d.GetBuildNo());
    EXPECT_EQ(936u, d.GetDataCodePage());
    EXPECT_EQ(936u, d.GetUserCodePage());
    EXPECT_EQ(0, d.GetStructNum());
    EXPECT_EQ(nullptr, d.GetExtendAttrib("anything"));
    EXPECT_EQ(&d, d.GetExtended());
    CKzDict2 numbered(0x0105, 77);
    EXPECT_EQ(0x0105, numbered.GetVersion());
    EXPECT_EQ(77, numbered.GetBuildNo());
}

TEST(KzDict2, DateTimeConstructorsAgree) {
    long t = LocalTime(2013, 3, 15, 10, 23, 45);
    CKzDict2 a("Mar 15 2013", "10:23:45");
    CKzDict2 b("2013-03-15 10:23:45");
    EXPECT_EQ(static_cast<unsigned short>(static_cast<unsigned long>(t) >> 16), a.GetVersion());
    EXPECT_EQ(static_cast<unsigned short>(t), a.GetBuildNo());
    EXPECT_EQ(a.GetVersion(), b.GetVersion());
    EXPECT_EQ(a.GetBuildNo(), b.GetBuildNo());
}

TEST(KzDict2, UnreadableDateTimeTextGivesZero) {
    CKzDict2 d("2013-03-15  10:23:45");
    EXPECT_EQ(0, d.GetVersion());
    EXPECT_EQ(0, d.GetBuildNo());
}

TEST(KzDict2, CodePagesAreStoredAsGiven) {
    CKzDict2 d;
    d.SetCodePage(950, 12345);
    EXPECT_EQ(950u, d.GetDataCodePage());
    EXPECT_EQ(12345u, d.GetUserCodePage());
}

TEST(KzDict2, ResetContentKeepsIdentityAndCodePages) {
    CKzDict2 d(3, 4);
    d.SetCodePage(950, 936);
    tagFIELDINFO f = dict_test::RegistryField(1);
    unsigned short s = 10;
    ASSERT_EQ(1, d.RegisterFieldInfo(&f, 1));
    ASSERT_EQ(1, d.RegisterStruct(&s, 1));
    d.ResetContent();
    EXPECT_EQ(3, d.GetVersion());
    EXPECT_EQ(4, d.GetBuildNo());
    EXPECT_EQ(950u, d.GetDataCodePage());
    EXPECT_EQ(nullptr, d.GetFieldInfo(1));
    EXPECT_EQ(nullptr, d.GetStructInfo(10));
    EXPECT_EQ(0, d.GetStructNum());
}

struct TextCase {
    const char* text;
    long expected;
};

TEST(DateText, Dates) {
    const TextCase cases[] = {
        {"Mar 15 2013", 20130315},
        {"mar 15 2013", 20130315},
        {"Mar  5 2013", 20130305},
        {"DEC 31 1999", 19991231},
        {"Foo 1 2000", 20001301},
        {"Mar", 0},
        {"Mar 15", 300},
        {"Mar ", 300},
        {"", 0},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.expected, ParseDateText(c.text)) << c.text;
    EXPECT_EQ(0, ParseDateText(nullptr));
}

TEST(DateText, Times) {
    const TextCase cases[] = {
        {"10:23:45", 102345}, {"10: 23: 45", 102345}, {"1023", 0},
        {"10:23", 102300},    {"7:5:3", 70503},       {"", 0},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.expected, ParseTimeText(c.text)) << c.text;
    EXPECT_EQ(0, ParseTimeText(nullptr));
}

TEST(DateText, DateTimes) {
    long t = LocalTime(2013, 3, 15, 10, 23, 45);
    EXPECT_EQ(t, ParseDateTimeText("2013-03-15 10:23:45"));
    EXPECT_EQ(t, ParseDateTimeText("2013-03-15\t 10:23:45\t"));
    const char* unreadable[] = {"2013-03-15  10:23:45",
                                " 2013-03-15 10:23:45",
                                "2013-03-15 10:23:45 ",
                                "2013-03 10:23:45",
                                "2013-03-15 10:23",
                                "2013-03-15-01 10:23:45",
                                "20130315",
                                "2013 - 03 - 15 10:23:45",
                                ""};
    for (const char* s : unreadable) EXPECT_EQ(0, ParseDateTimeText(s)) << s;
    EXPECT_EQ(0, ParseDateTimeText(nullptr));
}

TEST(DateText, AbsurdNumbersAreHarmless) {
    // Only the absence of undefined behaviour matters here (checked by the sanitizers).
    ParseDateText("Jan 99999999999999999999999 -99999999999999999999999");
    ParseTimeText("99999999999999999999:99999999999999999999:-99999999999999999999");
    ParseDateTimeText("-99999999999999999999-1-1 99999999999999999999:0:0");
    CKzDict2 d("Jan 99999999999999999999 99999999999999999999", "99999999999:1:1");
    std::string longText(5000, '1');
    EXPECT_EQ(0, ParseDateText(longText.c_str()));
}

}  // namespace
