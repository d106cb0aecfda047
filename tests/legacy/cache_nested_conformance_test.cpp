// Conformance of the cache and cookie operations of the legacy message buffer (value limits,
// cookie parsing) and of its nested messages, merging and code-page conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConformanceSupport.h"
#include "MessageBuilder.h"

using namespace conformance;

namespace {

// "数据" in GBK and its traditional form "數據" in Big5.
const char kGbk[] = "\xCA\xFD\xBE\xDD";
const char kBig5[] = "\xBC\xC6\xBE\xDA";

// One cache item list entry: u16 field ID, u16 length, the bytes.
std::string ListItem(unsigned short id, const std::string& value) {
    std::string item;
    item += static_cast<char>(id & 0xFF);
    item += static_cast<char>(id >> 8);
    item += static_cast<char>(value.size() & 0xFF);
    item += static_cast<char>(value.size() >> 8);
    return item + value;
}

class CacheConformance : public ::testing::Test {
protected:
    // An answer of structure 301 [120, 7, 5] with one record, cookies on its return line.
    std::string Answer(const std::string& field7, const char* cookies) {
        std::vector<char> buf(20000);
        CZuVezaon msg(&m_dict);
        EXPECT_EQ(0, msg.CreateStruct(301, buf.data(), buf.size()));
        msg.InitBuffer();
        EXPECT_EQ(1, AddMessageLines(msg, MessageRows{{{"code", field7, "five"}}}));
        EXPECT_EQ(1, msg.SetReturn3(0, "", 1, cookies, cookies ? std::strlen(cookies) : 0, 0));
        return Sent(msg);
    }
    // Binds m_reader with the cache object to a copy of the answer.
    void Read(const std::string& answer) {
        m_answer.assign(answer.begin(), answer.end());
        ASSERT_EQ(0, m_reader.CreateStructToRead(301, m_answer.data(), m_answer.size()));
    }
    std::string Cached(unsigned short id) {
        std::vector<unsigned char> out(10000);
        unsigned short len = 0;
        if (!m_cache.GetCacheItemAsBinary(id, static_cast<unsigned short>(out.size()), out.data(),
                                          &len))
            return kAbsent;
        return std::string(reinterpret_cast<char*>(out.data()), len);
    }

    MessageDict m_dict;
    CKzCache m_cache;
    std::vector<char> m_answer;
    CZuVezaon m_reader{&m_dict, &m_cache};
};

TEST_F(CacheConformance, CookiePairs) {
    const struct {
        const char* cookies;
        const char* field5;
        const char* field7;
    } cases[] = {
        {"5=a&x&7", "a", kAbsent},  // parts without "=" are no pairs
        {"65541=a", "a", kAbsent},  // the ID is taken as 16 bits
        {"5=a=b", "a=b", kAbsent},  // split at the first "="
        {"=a&7=", kAbsent, ""},     // field 0 is no cache field; an empty value is stored
        {"5=a&5=b", "b", kAbsent},  // the cache object replaces
        {" 7=x&&5=y", "y", "x"},   {"120=c&130=d", kAbsent, kAbsent},  // not cache fields
    };
    for (const auto& c : cases) {
        m_cache = CKzCache();
        Read(Answer("", c.cookies));
        EXPECT_EQ(c.field5, Cached(5)) << c.cookies;
        EXPECT_EQ(c.field7, Cached(7)) << c.cookies;
    }
    // A list takes a field once only: the second pair fails the extraction.
    Read(Answer("", "5=a&5=b"));
    unsigned char list[32];
    unsigned long used = 0;
    EXPECT_EQ(0, m_reader.ExtractCookiesFieldEx(list, sizeof list, used));
    EXPECT_EQ(ListItem(5, "a"), std::string(reinterpret_cast<char*>(list), used));
}

TEST_F(CacheConformance, CookielessAnswersExtractNothing) {
    Read(Answer("", nullptr));
    EXPECT_EQ(1, m_reader.ExtractCookiesField());
    char text[] = "no values\r\n";
    EXPECT_EQ(0, m_reader.CreateNoDict(text, sizeof text));
    EXPECT_EQ(1, m_reader.ExtractCookiesField());
    CZuVezaon noDict;
    ASSERT_EQ(0, noDict.CreateNoDict(text, sizeof text));
    EXPECT_EQ(0, noDict.ExtractCookiesField());
    EXPECT_EQ(0, noDict.ExtractCacheField());
    EXPECT_EQ(0, noDict.AutoFillCacheAndCookiesToReqEx(nullptr, 0));
    EXPECT_EQ(1, noDict.AutoFillCacheAndCookiesToReq());
}

TEST_F(CacheConformance, ExtractedValuesAreCutAt8194Bytes) {
    const std::string longValue(9000, 'v');
    Read(Answer(longValue, nullptr));
    ASSERT_EQ(1, m_reader.ExtractCacheField());
    EXPECT_TRUE(longValue.substr(0, 8194) == Cached(7));
    EXPECT_EQ("five", Cached(5));
}

TEST_F(CacheConformance, FillLimits) {
    // Field 7 of request 300 [120, 7, 130] is the cache field; it holds "old" before the fill.
    const struct {
        bool bList;
        std::size_t nLen;
        int result;
        bool bFilled;
    } cases[] = {
        {false, 8194, 1, true},
        {false, 8195, 1, false},  // too long for the fill: left as it was
        {true, 8193, 1, true},
        {true, 8194, 0, false},  // too long in a list: the fill fails
    };
    for (const auto& c : cases) {
        const std::string value(c.nLen, 'c');
        std::vector<char> buf(20000);
        CKzCache cache;
        CZuVezaon request(&m_dict, &cache);
        ASSERT_EQ(0, request.CreateStruct(300, buf.data(), buf.size()));
        request.InitBuffer();
        ASSERT_EQ(1, request.SetItemValue(7, "old", 0));
        int result;
        if (c.bList) {
            std::string list = ListItem(5, "x") + ListItem(7, value);
            result = request.AutoFillCacheAndCookiesToReqEx(U(list.c_str()), list.size());
        } else {
            ASSERT_EQ(1, cache.SetCacheItemAsBinary(7, U(value.c_str()),
                                                    static_cast<unsigned short>(c.nLen)));
            result = request.AutoFillCacheAndCookiesToReq();
        }
        EXPECT_EQ(c.result, result) << c.nLen;
        std::vector<unsigned char> out(10000);
        unsigned short len = 0;
        ASSERT_EQ(1, request.GetItemBinaryValue(1, static_cast<unsigned short>(out.size()),
                                                out.data(), &len, 0, 0));
        EXPECT_TRUE((c.bFilled ? value : std::string("old")) ==
                    std::string(reinterpret_cast<char*>(out.data()), len))
            << c.nLen;
    }
}

TEST_F(CacheConformance, FillingAStructureWithoutCacheFields) {
    char buf[64];
    CZuVezaon request(&m_dict);  // no cache object
    ASSERT_EQ(0, request.CreateStruct(200, buf, sizeof buf));
    request.InitBuffer();
    EXPECT_EQ(1, request.AutoFillCacheAndCookiesToReqEx(nullptr, 0));
    EXPECT_EQ(1, request.FillCacheAndAddLine());
    EXPECT_EQ("\r\n", Text(request));
}

class NestedConformance : public ::testing::Test {
protected:
    // Lets the tests reach the protected code-page conversion.
    class CodePageProbe : public CZuVezaon {
    public:
        using CZuVezaon::ConvertZuVezaonCodePage;
        using CZuVezaon::CZuVezaon;
    };

    MessageDict m_dict;
};

TEST_F(NestedConformance, NestedTextLengthLimit) {
    for (std::size_t nLen : {65534u, 65535u}) {
        std::vector<char> inner(nLen + 1, 'n');
        inner[nLen] = '\0';
        CZuVezaon nested;
        ASSERT_EQ(0, nested.CreateNoDict(inner.data(), inner.size()));
        std::vector<char> outer(200000);
        CZuVezaon msg(&m_dict);
        ASSERT_EQ(0, msg.CreateStruct(200, outer.data(), outer.size()));
        msg.InitBuffer();
        const int result = msg.AddItemZuVezaonValue(&nested);
        if (nLen == 65534) {
            ASSERT_EQ(1, result);
            // Structure 0, an empty field list, the text.
            EXPECT_EQ("0||" + std::string(nLen, 'n') + "|", Text(msg));
        } else {
            EXPECT_EQ(0, result);
            EXPECT_EQ(6u, msg.GetLastFatalError());
        }
    }
}

TEST_F(NestedConformance, EmptyNestedTextIsRefused) {
    char outer[64] = "head|500|AQACAA==||\r\n";
    CZuVezaon msg(&m_dict);
    ASSERT_EQ(0, msg.CreateNoDict(outer, sizeof outer));
    CZuVezaon receiver(&m_dict);
    EXPECT_EQ(0, msg.GetItemZuVezaonValue(&receiver));
    EXPECT_EQ(nullptr, receiver.GetBufferAddress());
}

TEST_F(NestedConformance, SourceAttachmentIntoATargetWithout) {
    std::vector<char> buf(256);
    CZuVezaon page(&m_dict);
    ASSERT_EQ(0, page.CreateStruct(201, buf.data(), buf.size()));
    page.InitBuffer();
    page.AddItemValue("C", 0);
    page.AddLine();
    ASSERT_EQ(1, page.SetReturn4(0, "R2", 0, nullptr, 0, nullptr, U("zzz"), 3));
    std::vector<char> source(buf.begin(), buf.begin() + page.GetUsedBufferLen());
    CZuVezaon reader(&m_dict);
    ASSERT_EQ(0, reader.CreateStructToRead(201, source.data(), source.size()));
    const std::string target("0|R1|0|||\r\nA|\r\n", 16);
    EXPECT_EQ(source.size() + target.size() + 2, reader.CalcLengthToMerge(target.size()));
    std::vector<unsigned char> out(64);
    std::copy(target.begin(), target.end(), out.begin());
    unsigned long used = target.size();
    ASSERT_EQ(1, reader.MergeTo(out.data(), out.size(), used));
    EXPECT_EQ(std::string("0|R2|0|||\r\nA|\r\nC|\r\n\0zzz\3\0\0\0\x0C\0", 29),
              std::string(reinterpret_cast<char*>(out.data()), used));
}

TEST_F(NestedConformance, CodePageConversionPairRule) {
    const struct {
        unsigned int uData;
        unsigned int uUser;
        int bToUser;
        const char* in;
        const char* out;
    } cases[] = {
        {936, 950, 1, kGbk, kBig5}, {936, 950, 0, kBig5, kGbk}, {950, 936, 1, kBig5, kGbk},
        {950, 936, 0, kGbk, kBig5}, {936, 1252, 1, kGbk, kGbk}, {950, 950, 1, kBig5, kBig5},
    };
    for (const auto& c : cases) {
        m_dict.SetCodePage(c.uData, c.uUser);
        CodePageProbe probe(&m_dict);
        char text[16] = {};
        std::strcpy(text, c.in);
        const long n = probe.ConvertZuVezaonCodePage(text, 4, sizeof text, c.bToUser);
        EXPECT_EQ(4, n) << c.uData << "/" << c.uUser << " " << c.bToUser;
        EXPECT_EQ(c.out, std::string(text, 4)) << c.uData << "/" << c.uUser << " " << c.bToUser;
    }
}

}  // namespace
