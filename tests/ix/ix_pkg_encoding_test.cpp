// Value encoding of the IX package: the steps and their order, the error codes, and the
// code-page conversion by the bound dictionary's code pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/BlowFish.h"
#include "codecs/CodePage.h"
#include "ix_pkg_support.h"
#include "util/ByteOrder.h"

using ixpkg::Package;

namespace {

struct Encoded {
    int bOK;
    std::string text;
};

class Encoding : public ::testing::Test {
protected:
    Encoded Encode(const std::string& value, int bEncrypt, int bBase64, int bCodePage = 0,
                   unsigned long dwOutSize = 1024) {
        std::vector<char> out(dwOutSize + 1, '#');
        unsigned long dwLen = 99;
        const int bOK =
            m_pkg.IXEncode(reinterpret_cast<unsigned char*>(const_cast<char*>(value.data())),
                           static_cast<unsigned short>(value.size()), bEncrypt, bBase64, bCodePage,
                           out.data(), dwOutSize, dwLen);
        if (!bOK) {
            EXPECT_EQ(0ul, dwLen);
            return {0, ""};
        }
        EXPECT_EQ(0, out[dwLen]);
        return {1, std::string(out.data(), dwLen)};
    }
    Encoded Decode(const std::string& text, int bDecrypt, int bBase64, int bCodePage = 0,
                   unsigned short wOutSize = 1024) {
        std::vector<unsigned char> out(wOutSize + 1);
        unsigned short wLen = 99;
        const int bOK = m_pkg.IXDecode(text.data(), text.size(), bDecrypt, bBase64, bCodePage,
                                       out.data(), wOutSize, wLen);
        if (!bOK) return {0, ""};
        return {1, std::string(reinterpret_cast<char*>(out.data()), wLen)};
    }
    Package m_pkg;
};

}  // namespace

TEST_F(Encoding, StepsAndTheirInverse) {
    struct Case {
        const char* pszName;
        std::string value;
        int bEncrypt, bBase64;
        std::string text;  // empty: only the length is checked
        std::size_t nLen;
    } cases[] = {
        {"escape only", "a|b", 0, 0, "a\\sb", 4},
        {"Base64", "a|b", 0, 1, "YXxi", 4},
        {"secret", "a|b", 1, 1, "", 12},
        {"empty", "", 0, 0, "", 0},
        {"empty secret", "", 1, 1, "", 12},
        {"empty Base64", "", 0, 1, "", 0},
        {"trailing backslash", "ab\\", 0, 0, "ab\\\\", 4},
        {"control bytes", std::string("\0\r\n", 3), 0, 0, "\\0\\r\\n", 6},
    };
    for (const Case& c : cases) {
        const Encoded e = Encode(c.value, c.bEncrypt, c.bBase64);
        ASSERT_EQ(1, e.bOK) << c.pszName;
        if (!c.text.empty()) {
            EXPECT_EQ(c.text, e.text) << c.pszName;
        }
        EXPECT_EQ(c.nLen, e.text.size()) << c.pszName;
        EXPECT_EQ(std::string::npos, e.text.find_first_of("|\r\n")) << c.pszName;
        const Encoded d = Decode(e.text, c.bEncrypt, c.bBase64);
        ASSERT_EQ(1, d.bOK) << c.pszName;
        EXPECT_EQ(c.value, d.text) << c.pszName;
    }
    EXPECT_EQ(0ul, m_pkg.GetFatalError());
}

TEST_F(Encoding, MalformedTextsDoNotDecode) {
    EXPECT_EQ(0, Decode("", 1, 1).bOK);       // an unset secret: no ciphertext
    EXPECT_EQ(0, Decode("ab\\", 0, 0).bOK);   // a lone backslash at the end
    EXPECT_EQ(0, Decode("a\\xb", 0, 0).bOK);  // not an escape letter
    EXPECT_EQ(0, Decode("YXx", 0, 1).bOK);    // not whole Base64 groups
    EXPECT_EQ(0, Decode("YXxi", 1, 1).bOK);   // 3 bytes: not whole cipher blocks
    EXPECT_EQ(0, Decode("abc", 1, 0).bOK);
    EXPECT_EQ(0ul, m_pkg.GetFatalError());
    EXPECT_EQ(0ul, m_pkg.GetCommonError());
}

TEST_F(Encoding, FramePrefixBeyondTheFrameIsRejected) {
    unsigned char frame[16] = {};
    rovodivur::EncodeFixed16(frame, 20);
    ASSERT_EQ(1, rovodivur::g_IXFieldCipher.Encrypt(frame, sizeof(frame)));
    const std::string raw(reinterpret_cast<char*>(frame), sizeof(frame));
    const Encoded b64 = Encode(raw, 0, 1);
    ASSERT_EQ(1, b64.bOK);
    EXPECT_EQ(0, Decode(b64.text, 1, 1).bOK);
    // The same frame with the prefix 14 (16 - 2) is a 14-byte value.
    unsigned char ok[16] = {};
    rovodivur::EncodeFixed16(ok, 14);
    ASSERT_EQ(1, rovodivur::g_IXFieldCipher.Encrypt(ok, sizeof(ok)));
    const Encoded b64ok = Encode(std::string(reinterpret_cast<char*>(ok), sizeof(ok)), 0, 1);
    const Encoded d = Decode(b64ok.text, 1, 1);
    ASSERT_EQ(1, d.bOK);
    EXPECT_EQ(14u, d.text.size());
}

TEST_F(Encoding, LongerValueIsCutToTheOutputSize) {
    const Encoded d = Decode("abcde", 0, 0, 0, 3);
    ASSERT_EQ(1, d.bOK);
    EXPECT_EQ("abc", d.text);
    const Encoded e = Encode("abcde|", 0, 1);
    EXPECT_EQ("abcde|", Decode(e.text, 0, 1, 0, 6).text);
    EXPECT_EQ("abc", Decode(e.text, 0, 1, 0, 3).text);
}

TEST_F(Encoding, DestinationTooSmallForTheEscapeIsFatal) {
    EXPECT_EQ(1, Encode("a", 0, 0, 0, 2).bOK);
    EXPECT_EQ(0ul, m_pkg.GetFatalError());
    EXPECT_EQ(0, Encode("|", 0, 0, 0, 2).bOK);
    EXPECT_EQ(4ul, m_pkg.GetFatalError());
    unsigned long dwLen = 7;
    Package other;
    EXPECT_EQ(0, other.IXEncode(nullptr, 5, 0, 0, 0, nullptr, 10, dwLen));
    EXPECT_EQ(4ul, other.GetFatalError());
    EXPECT_EQ(0ul, dwLen);
    char sz[4];
    EXPECT_EQ(1, other.IXEncode(nullptr, 5, 0, 0, 0, sz, sizeof(sz), dwLen));  // empty value
    EXPECT_EQ(0ul, dwLen);
    unsigned short wLen = 9;
    EXPECT_EQ(0, other.IXDecode("ab", 2, 0, 0, 0, nullptr, 4, wLen));
}

TEST_F(Encoding, OverLongIntermediatesAreRefused) {
    const std::string big(49150, 'x');
    EXPECT_EQ(0, Encode(big, 0, 1, 0, 200000).bOK);
    EXPECT_EQ(5ul, m_pkg.GetFatalError());
    const std::string fits(49149, 'x');
    EXPECT_EQ(1, Encode(fits, 0, 1, 0, 200000).bOK);
}

TEST_F(Encoding, CodePagesOfTheBoundDictionary) {
    const std::string gbk = "\xCA\xFD\xBE\xDD";  // "数据" in GBK
    char big5[16];
    const int nBig5 =
        rovodivur::ConvertGBToBig5(gbk.data(), static_cast<int>(gbk.size()), big5, sizeof(big5));
    ASSERT_GT(nBig5, 0);
    const std::string expected(big5, static_cast<std::size_t>(nBig5));
    ASSERT_NE(gbk, expected);

    // Without a dictionary, and with equal code pages, nothing is converted.
    EXPECT_EQ(gbk, Encode(gbk, 0, 0, 1).text);
    CIXDict dict;
    m_pkg.SetDict(&dict);
    EXPECT_EQ(gbk, Encode(gbk, 0, 0, 1).text);
    char sz[16];
    std::memcpy(sz, gbk.data(), gbk.size());
    EXPECT_EQ(4, m_pkg.ConvertIXCommonCodePage(sz, 4, sizeof(sz), 1));

    // Users of code page 950 on data of code page 936: stored as data, read back as user.
    dict.SetCodePage(936, 950);
    EXPECT_EQ(gbk, Encode(expected, 0, 0, 1).text);
    EXPECT_EQ(expected, Decode(gbk, 0, 0, 1).text);
    EXPECT_EQ(expected, Decode(Encode(expected, 0, 0, 1).text, 0, 0, 1).text);
    EXPECT_EQ(expected, Encode(expected, 0, 0, 0).text);  // the step is off
    // The other direction of the pair.
    dict.SetCodePage(950, 936);
    EXPECT_EQ(expected, Encode(gbk, 0, 0, 1).text);
    EXPECT_EQ(gbk, Decode(expected, 0, 0, 1).text);
    // A secret text is converted before it is encrypted.
    EXPECT_EQ(gbk, Decode(Encode(gbk, 1, 1, 1).text, 1, 1, 1).text);
    // Other pairs pass unchanged.
    dict.SetCodePage(936, 1252);
    EXPECT_EQ(gbk, Encode(gbk, 0, 0, 1).text);
}

TEST_F(Encoding, CodePageStepInTheItemsOfAPackage) {
    CIXDict dict;
    ixpkg::FillExampleDict(dict);
    dict.SetCodePage(936, 950);
    const std::string gbk = "\xCA\xFD\xBE\xDD";
    char big5[16];
    const int nBig5 = rovodivur::ConvertGBToBig5(gbk.c_str(), -1, big5, sizeof(big5));
    ASSERT_GT(nBig5, 0);
    unsigned char buf[256];
    Package host(&dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostWrite(4201, buf, sizeof(buf), 1, 0));
    ASSERT_EQ(1, host.InitBuffer());
    ASSERT_EQ(1, host.AddItemValue(big5, 0));  // text values: converted
    ASSERT_EQ(1, host.AddItemBinaryValue(reinterpret_cast<unsigned char*>(big5),
                                         static_cast<unsigned short>(nBig5), 0, 0));
    ASSERT_EQ(1, host.AddEOL());
    EXPECT_EQ(gbk + "|" + std::string(big5, static_cast<std::size_t>(nBig5)) + "|\r\n",
              host.Text());
}
