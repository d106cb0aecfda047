// The whole IX exchange, as a node and a host run it: the node writes a request (by field ID
// and by key), the host reads it and answers in the request's format with a summary, cookies,
// a cache field and an attachment, the node reads every line and value and keeps the cache
// items, and its next request carries them. Version 1 and version 2 packages, and a node
// whose dictionary has a mapper with a remap rule talking to a host without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KzCache.h"
#include "MessageBuilder.h"
#include "ix_answers_support.h"

using ixans::WithAttachment;
using ixpkg::FillExampleDict;

namespace {

constexpr unsigned long kCurrentLine = ixans::kCurrentLine;
const unsigned char kAttachment[] = {'P', 'D', 'F', 0, 0x0C};

struct Record {
    const char* code;
    const char* name;
    const char* acct;
};
const Record kRecords[] = {{"600000", "Alpha", "acct-1"}, {"600001", "Beta|x", "acct-2"}};

std::string Text(const CIXCommon& pkg) {
    return std::string(reinterpret_cast<const char*>(pkg.GetBuffer()), pkg.GetUsedBufferLen() - 1);
}

std::string CacheValue(const CKzCache& cache, unsigned short wFieldID) {
    unsigned char out[64];
    unsigned short wLen = 0;
    if (!cache.GetCacheItemAsBinary(wFieldID, sizeof(out), out, &wLen)) return "<absent>";
    return std::string(reinterpret_cast<char*>(out), wLen);
}

// The host side: reads the request, checks its values, answers structure 4203 with the two
// records, cookies, a next-page mark and an attachment, in the request's package format.
void HostAnswers(CIXDict& dict, unsigned char* pReq, unsigned long dwReqLen, bool bByKey,
                 unsigned char* pAns, unsigned long dwAnsSize) {
    CIXCommon host(&dict, static_cast<CKzCache*>(nullptr), 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4202, pReq, dwReqLen));
    char sz[64];
    EXPECT_STREQ("600000", host.GetItemValueFromID(101, sz, sizeof(sz), 0, kCurrentLine));
    if (bByKey) {
        EXPECT_STREQ("600000", host.GetItemValueFromKey("CODE", sz, sizeof(sz), 0, kCurrentLine));
    }
    EXPECT_STREQ("a|b", host.GetItemValueFromID(102, sz, sizeof(sz), 1, kCurrentLine));
    // Without decryption the secret reads as the Base64 text it travels as.
    ASSERT_NE(nullptr, host.GetItemValueFromID(102, sz, sizeof(sz), 0, kCurrentLine));
    EXPECT_STRNE("a|b", sz);
    EXPECT_EQ(1, host.More());
    EXPECT_EQ(1, host.MoveNext());
    EXPECT_EQ(0, host.More());

    CIXCommon answer(&dict, static_cast<CKzCache*>(nullptr), 0);
    ASSERT_EQ(1, answer.CreateStructToHostWrite(4203, pAns, dwAnsSize, host.GetPkgFormat(), 1));
    ASSERT_EQ(1, answer.InitBuffer());
    MessageRows rows;
    for (const Record& r : kRecords) rows.lines.push_back({r.code, r.name, r.acct});
    ASSERT_EQ(1, AddMessageLines(answer, rows));
    CKzCookies cookies;
    ASSERT_EQ(1, cookies.AddCookies(7, const_cast<char*>("sess")));
    ASSERT_EQ(1, cookies.AddCookies(8, const_cast<char*>("tok")));
    ASSERT_EQ(
        1, answer.SetAttachAndReturn(0, "ok", 2, cookies.GetCookies(),
                                     static_cast<long>(cookies.GetCookiesLength()), "12",
                                     const_cast<unsigned char*>(kAttachment), sizeof(kAttachment)));
    EXPECT_EQ(0u, answer.GetFatalError());
}

// The node side of an answer: summary, attachment, every line and value, cache items.
void NodeReads(CIXDict& dict, CKzCache& cache, unsigned char* pAns, unsigned long dwAnsLen) {
    CIXCommon node(&dict, &cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4203, pAns, dwAnsLen));
    EXPECT_EQ("sess", CacheValue(cache, 7));
    EXPECT_EQ("tok", CacheValue(cache, 8));
    char sz[64];
    EXPECT_EQ(0, node.GetReturnNo());
    EXPECT_STREQ("ok", node.GetErrmsg(sz, sizeof(sz)));
    EXPECT_EQ(2, node.GetTotalReturn());
    EXPECT_STREQ("7=sess&8=tok", node.GetCookies(sz, sizeof(sz)));
    EXPECT_STREQ("P12", node.GetNextPageId(sz, sizeof(sz)));
    ASSERT_EQ(sizeof(kAttachment), node.GetAttachLen());
    EXPECT_EQ(0, std::memcmp(kAttachment, node.GetAttachPtr(), sizeof(kAttachment)));
    EXPECT_EQ(2ul, node.GetContentLineNum());

    std::vector<std::string> seen;
    for (int nLine = 0; node.More() && nLine < 10; node.MoveNext(), ++nLine) {
        if (nLine == 0) {
            ASSERT_EQ(1, node.SaveCacheFields());
        }
        std::string line;
        for (unsigned short e = 0; e < node.GetFieldNum(); ++e) {
            const char* p = node.GetItemValue(e, sz, sizeof(sz), 0, kCurrentLine);
            ASSERT_NE(nullptr, p);
            line += std::string(p) + ";";
        }
        EXPECT_STREQ(kRecords[nLine].acct,
                     node.GetItemValueFromID(103, sz, sizeof(sz), 0, kCurrentLine));
        seen.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"600000;Alpha;acct-1;", "600001;Beta|x;acct-2;"}), seen);
    EXPECT_EQ("acct-1", CacheValue(cache, 103));
}

class Exchange : public ::testing::Test {
protected:
    Exchange() {
        FillExampleDict(m_nodeDict);
        FillExampleDict(m_hostDict);
    }
    // The secret value as the request carries it.
    std::string Secret(const char* psz) {
        CIXCommon codec;
        char out[64];
        unsigned long dwLen = 0;
        codec.IXEncode(reinterpret_cast<unsigned char*>(const_cast<char*>(psz)),
                       static_cast<unsigned short>(std::strlen(psz)), 1, 1, 1, out, sizeof(out),
                       dwLen);
        return std::string(out, dwLen);
    }
    // The node's next request: one value of its own, the stored items filled in.
    void WriteNextRequest(CIXCommon& next) {
        ASSERT_EQ(1, next.CreateStructToNodeWrite(4202, m_req, sizeof(m_req)));
        ASSERT_EQ(1, next.InitBuffer());
        ASSERT_EQ(1, next.SetItemValue(101, "600002", 0));
        ASSERT_EQ(1, next.SetCacheAndCookiesItems());
        ASSERT_EQ(1, next.AddEOL());
        ASSERT_EQ(1, next.SetEOR());
    }
    CIXDict m_nodeDict;
    CIXDict m_hostDict;
    CKzCache m_cache;
    unsigned char m_req[4096] = {};
    unsigned char m_ans[4096] = {};
};

}  // namespace

TEST_F(Exchange, Version1PackagesEndToEnd) {
    CIXCommon node(&m_nodeDict, &m_cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_req, sizeof(m_req)));
    ASSERT_EQ(0x11ul, node.GetPkgFormat());
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetItemValue(102, "a|b", 1));
    ASSERT_EQ(1, node.SetItemValue(101, "600000", 0));
    ASSERT_EQ(1, node.SetCacheAndCookiesItems());  // nothing stored yet
    ASSERT_EQ(1, node.AddEOL());
    ASSERT_EQ(1, node.SetEOR());
    EXPECT_EQ("600000|" + Secret("a|b") + "||\r\n", Text(node));

    HostAnswers(m_hostDict, m_req, node.GetUsedBufferLen(), false, m_ans, sizeof(m_ans));
    const std::string expected = WithAttachment(
        "0|ok|2|7=sess&8=tok|P12|\r\n600000|Alpha|acct-1|\r\n600001|Beta\\sx|acct-2|\r\n",
        std::string(reinterpret_cast<const char*>(kAttachment), sizeof(kAttachment)));
    ASSERT_EQ(0, std::memcmp(expected.data(), m_ans, expected.size()));
    const unsigned long dwAnsLen = static_cast<unsigned long>(expected.size() + 1);
    EXPECT_EQ(0, m_ans[dwAnsLen - 1]);

    NodeReads(m_nodeDict, m_cache, m_ans, dwAnsLen);

    // The next request carries the cache field of the answer; a version 1 request takes only
    // its structure's cache fields, not the cookie items.
    CIXCommon next(&m_nodeDict, &m_cache, 0);
    WriteNextRequest(next);
    EXPECT_EQ("600002||acct-1|\r\n", Text(next));
}

TEST_F(Exchange, Version2PackagesEndToEnd) {
    m_nodeDict.UpdateDictFormat(3);  // an older dictionary: the node tags its packages
    CIXCommon node(&m_nodeDict, &m_cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_req, sizeof(m_req)));
    ASSERT_EQ(1, node.ModifyPkgOpt(IX_OPT_KEYS, IX_OPT_KEYS));
    ASSERT_EQ(0xB12ul, node.GetPkgFormat());
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.AddField(101, "code", 0));
    ASSERT_EQ(1, node.SetItemValue("code", "600000", 0));
    ASSERT_EQ(1, node.SetItemValue(102, "a|b", 1));
    ASSERT_EQ(1, node.AddEOL());
    ASSERT_EQ(1, node.SetEOR());
    EXPECT_EQ("IX,SPEC=2834,STRUCT=4202\r\n101,code|102|\r\n600000|" + Secret("a|b") + "|\r\n",
              Text(node));

    HostAnswers(m_hostDict, m_req, node.GetUsedBufferLen(), true, m_ans, sizeof(m_ans));
    const std::string expected = WithAttachment(
        "IX,SPEC=1826,STRUCT=4203\r\n0|ok|2|7=sess&8=tok|P12|\r\n"
        "101,,Code,1,0,6,0,0|102,,Name,0,0,8,0,0|103,,Acct,0,0,10,0,1|\r\n"
        "600000|Alpha|acct-1|\r\n600001|Beta\\sx|acct-2|\r\n",
        std::string(reinterpret_cast<const char*>(kAttachment), sizeof(kAttachment)));
    ASSERT_EQ(0, std::memcmp(expected.data(), m_ans, expected.size()))
        << std::string(reinterpret_cast<char*>(m_ans), expected.size());
    const unsigned long dwAnsLen = static_cast<unsigned long>(expected.size() + 1);

    NodeReads(m_nodeDict, m_cache, m_ans, dwAnsLen);

    // A tagged request takes every stored item: the cookie items and the cache field.
    CIXCommon next(&m_nodeDict, &m_cache, 0);
    WriteNextRequest(next);
    EXPECT_EQ("IX,SPEC=2322,STRUCT=4202\r\n101|7|8|103|\r\n600002|sess|tok|acct-1|\r\n",
              Text(next));
    CIXCommon host(&m_hostDict, static_cast<CKzCache*>(nullptr), 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4202, m_req, next.GetUsedBufferLen()));
    char sz[16];
    EXPECT_STREQ("acct-1", host.GetItemValueFromID(103, sz, sizeof(sz), 0, kCurrentLine));
}

// The node's mapper reorders the answer of structure 4203 for its own display: 103 first,
// then 101, the other fields after them. The host knows nothing of it.
TEST_F(Exchange, NodeWithRemapRuleAndHostWithout) {
    m_nodeDict.UpdateDictFormat(3);
    const std::string mapper = ixtest::WriteTestFile(
        "<IXMapper><Extensible><Struct ID=\"4203\" Seq=\"103,101\"/></Extensible></IXMapper>\n");
    ASSERT_EQ(1, m_nodeDict.LoadMapper(mapper.c_str(), 1));

    CIXCommon node(&m_nodeDict, &m_cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_req, sizeof(m_req)));
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetItemValue(101, "600000", 0));
    ASSERT_EQ(1, node.SetItemValue(102, "a|b", 1));
    ASSERT_EQ(1, node.AddEOL());
    ASSERT_EQ(1, node.SetEOR());
    HostAnswers(m_hostDict, m_req, node.GetUsedBufferLen(), false, m_ans, sizeof(m_ans));
    const unsigned long dwAnsLen =
        static_cast<unsigned long>(std::strlen(reinterpret_cast<char*>(m_ans)) + 1 +
                                   sizeof(kAttachment) + 6);  // text NUL, data, trailer

    CIXCommon reader(&m_nodeDict, &m_cache, 0);
    ASSERT_EQ(1, reader.CreateStructToNodeRead(4203, m_ans, dwAnsLen));
    ASSERT_EQ(3, reader.GetFieldNum());
    EXPECT_EQ(103, reader.GetFieldIDAt(0));
    EXPECT_EQ(101, reader.GetFieldIDAt(1));
    EXPECT_EQ(102, reader.GetFieldIDAt(2));
    EXPECT_STREQ("Acct", reader.GetFieldInfoAt(0)->m_szDesc);
    char sz[16];
    EXPECT_STREQ("acct-1", reader.GetItemValue(0, sz, sizeof(sz), 0, kCurrentLine));
    EXPECT_STREQ("600000", reader.GetItemValue(1, sz, sizeof(sz), 0, kCurrentLine));
    EXPECT_STREQ("Alpha", reader.GetItemValueFromID(102, sz, sizeof(sz), 0, kCurrentLine));
    ASSERT_EQ(1, reader.SaveCacheFields());
    EXPECT_EQ("acct-1", CacheValue(m_cache, 103));
    ASSERT_EQ(1, reader.MoveToLine(2));
    EXPECT_STREQ("acct-2", reader.GetItemValue(0, sz, sizeof(sz), 0, kCurrentLine));
    ASSERT_EQ(1, reader.ConvertMatrix());
    EXPECT_STREQ("acct-1", reader[0][0]);
    EXPECT_STREQ("600001", reader[1][1]);
    EXPECT_STREQ("Beta\\sx", reader[1][2]);

    // The host reads the node's next request, which carries the cache field, without a rule.
    CIXCommon next(&m_nodeDict, &m_cache, 0);
    WriteNextRequest(next);
    CIXCommon host(&m_hostDict, static_cast<CKzCache*>(nullptr), 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4202, m_req, next.GetUsedBufferLen()));
    EXPECT_EQ(101, host.GetFieldIDAt(0));
    EXPECT_STREQ("acct-1", host.GetItemValueFromID(103, sz, sizeof(sz), 0, kCurrentLine));
    EXPECT_STREQ("sess", host.GetItemValueFromID(7, sz, sizeof(sz), 0, kCurrentLine));
}
