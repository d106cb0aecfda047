// Received packages are untrusted: every truncation and corruption of valid packages, and
// random texts, must give a documented result through every reader, inside the received
// bytes. Each read is checked in every build: texts end inside the caller's area, spans stay
// inside the received bytes, an unreadable value is null, -1 or 255 as documented, and the
// summary's text readers give an empty text with their null. The sanitizer build checks
// every access besides.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "MessageBuilder.h"
#include "ReadChecks.h"
#include "ix_pkg_support.h"

using ixpkg::FillExampleDict;
using ixpkg::kCurrentLine;
using ixpkg::Package;
using read_checks::ExpectInside;
using read_checks::ExpectText;

namespace {

// Reads a received text, exactly as long as it is, with every creator and every reader.
void ReadEverything(CIXDict& dict, const std::string& text) {
    // The buffer holds the text and its NUL and nothing more, so that any read past the
    // received bytes is a heap overflow.
    std::vector<unsigned char> buf(text.begin(), text.end());
    buf.push_back(0);
    Package src(&dict, nullptr, 0);
    for (int role = 0; role < 4; ++role) {
        Package pkg(&dict, nullptr, 0);
        int bOK = 0;
        switch (role) {
            case 0:
                bOK = pkg.CreateStructToHostRead(4200, buf.data(), buf.size());
                break;
            case 1:
                bOK = pkg.CreateStructToNodeRead(4201, buf.data(), buf.size());
                break;
            case 2:
                bOK = pkg.CreateStructToRSRead(4203, buf.data(), buf.size(), 1, &src);
                break;
            default:
                bOK =
                    pkg.CreateStructAs(0, buf.data(), buf.size(), buf.size(), IX_MODE_NAKED, 0x20);
                break;
        }
        if (!bOK) continue;
        char sz[300];
        unsigned char bin[300];
        const long nFields = pkg.GetFieldNum();
        ASSERT_LE(nFields, 128);
        ExpectInside(pkg.GetContentPtr(), pkg.GetContentLen(), buf.data(), buf.size());
        ExpectInside(pkg.GetAttachPtr(), pkg.GetAttachLen(), buf.data(), buf.size());
        pkg.GetReturnNo();
        pkg.GetTotalReturn();
        for (const char* (Package::*summary)(char*, unsigned short) :
             {&Package::GetErrmsg, &Package::GetCookies, &Package::GetNextPageId}) {
            std::memset(sz, 'x', sizeof sz);
            const char* read = (pkg.*summary)(sz, sizeof sz);
            ExpectText(read, sz);
            if (!read) {
                EXPECT_EQ('\0', sz[0]);
            }
        }
        do {
            for (unsigned short i = 0; i <= nFields; ++i) {
                std::memset(sz, 'x', sizeof sz);
                const char* plain = pkg.GetItemValue(i, sz, sizeof(sz), 0, kCurrentLine);
                ExpectText(plain, sz);
                if (!plain) {
                    EXPECT_EQ(-1, pkg.GetItemLongValue(i, kCurrentLine));
                    EXPECT_EQ(255, pkg.GetItemFlagValue(i, kCurrentLine));
                }
                std::memset(sz, 'x', sizeof sz);
                ExpectText(pkg.GetItemValue(i, sz, sizeof(sz), 1, kCurrentLine), sz);
                std::memset(sz, 'x', sizeof sz);
                ExpectText(pkg.GetItemValue4X(i, sz, sizeof(sz), 1), sz);
                pkg.GetItemLongValue(i, kCurrentLine);
                unsigned short wLen = 0xFFFF;
                const int binary =
                    pkg.GetItemBinaryValue(i, sizeof(bin), bin, &wLen, 1, 1, kCurrentLine);
                EXPECT_TRUE(binary == 0 || binary == 1);
                if (binary == 1) {
                    EXPECT_LE(wLen, sizeof bin);
                }
                std::memset(sz, 'x', sizeof sz);
                ExpectText(pkg.GetItemValueFromID(pkg.GetFieldIDAt(i), sz, sizeof(sz), 0, 0), sz);
                std::memset(sz, 'x', sizeof sz);
                ExpectText(pkg.GetItemValueFromKey(pkg.GetFieldKeyAt(i), sz, sizeof(sz), 0,
                                                   kCurrentLine),
                           sz);
                pkg.GetFieldInfoAt(i);
                Package inner;
                if (pkg.GetItemIXCommonValue(i, 4201, 1, &inner))
                    CIXCommon::FreeIXCommonValue(&inner);
            }
            Package inner;
            if (pkg.GetItemIXCommonValueFromID(1242, 0, 1, &inner))
                CIXCommon::FreeIXCommonValue(&inner);
            pkg.HardCalcLineCount();
        } while (pkg.HardSeekToNext());
    }
}

class Untrusted : public ::testing::Test {
protected:
    Untrusted() { FillExampleDict(m_dict); }

    // A tagged answer with keys and descriptors, a secret and a nested package.
    std::string TaggedAnswer() {
        unsigned char inner[512];
        Package in(&m_dict, nullptr, 0);
        in.CreateStructToHostWrite(4201, inner, sizeof(inner), 2, 0);
        in.InitBuffer();
        EXPECT_EQ(1, AddMessageLines(in, MessageRows{{{"1", "2"}}}));
        in.FinishAnswer("0||1|||");
        unsigned char buf[4096];
        Package out(&m_dict, nullptr, 0);
        out.CreateStructToHostWrite(4203, buf, sizeof(buf), 0x202, 0);
        out.InitBuffer();
        for (int line = 0; line < 2; ++line) {
            out.AddItemValue("600000", 1);
            out.AddItemIXCommonValue(&in, 1);
            out.AddItemLongValue(-7);
            out.AddEOL();
        }
        out.FinishAnswer("0|ok|2|1=a|P1|");
        return out.Text();
    }
    std::string TaggedRequest() {
        unsigned char buf[1024];
        Package out;
        out.CreateStructAs(4200, buf, 0, sizeof(buf), IX_MODE_WRITE, 0xB12);
        out.InitBuffer();
        out.SetItemValue("code", "a|b\\", 0);
        out.SetItemValue("name", "x", 1);
        out.AddEOL();
        out.FinishRequest();
        return out.Text();
    }
    CIXDict m_dict;
};

}  // namespace

TEST_F(Untrusted, EveryTruncation) {
    for (const std::string& text : {TaggedAnswer(), TaggedRequest()}) {
        ASSERT_GT(text.size(), 40u);
        for (std::size_t n = 0; n <= text.size(); ++n) ReadEverything(m_dict, text.substr(0, n));
    }
}

TEST_F(Untrusted, EveryByteCorrupted) {
    const unsigned char kBytes[] = {0, '\r', '\n', '|', '\\', ',', '=', 'I', 0x0C, 0xFF, '9'};
    for (const std::string& text : {TaggedAnswer(), TaggedRequest()}) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            for (unsigned char b : kBytes) {
                std::string bad = text;
                bad[at] = static_cast<char>(b);
                ReadEverything(m_dict, bad);
            }
        }
    }
}

TEST_F(Untrusted, RandomTexts) {
    std::mt19937 rng(20261222);
    const char kAlphabet[] = "IX,SPEC=STRUCT0123456789|\r\n\\s\x0C\x01 abc";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::uniform_int_distribution<std::size_t> length(0, 200);
    for (int i = 0; i < 3000; ++i) {
        std::string text = i % 2 ? "IX,SPEC=" + std::to_string(rng() % 4096) + "\r\n" : "";
        const std::size_t n = length(rng);
        for (std::size_t k = 0; k < n; ++k) text += kAlphabet[pick(rng)];
        ReadEverything(m_dict, text);
    }
}

TEST_F(Untrusted, AttachmentTrailerLengthsAreChecked) {
    const std::string text = "0||1|||\r\na|b|\r\n";
    for (unsigned int len : {0u, 1u, 5u, 0xFFFFFFFFu}) {
        std::string withTrailer = text + std::string(1, '\0') + "xyz";
        for (int i = 0; i < 4; ++i) withTrailer += static_cast<char>((len >> (8 * i)) & 0xFF);
        withTrailer += '\x0C';
        ReadEverything(m_dict, withTrailer);
    }
}
