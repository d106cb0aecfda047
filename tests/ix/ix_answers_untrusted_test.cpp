// Received answers cut short or with a byte changed, at every position: every reader of this
// area runs on each and stays inside the received bytes (each text sits in a heap block of
// exactly its size, so the sanitizer build sees any read past it), texts end inside the
// caller's area, walks end, and the matrix cells and cache items stay inside what was
// received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KzCache.h"
#include "ReadChecks.h"
#include "ix_answers_support.h"

using ixans::Package;
using ixpkg::FillExampleDict;
using read_checks::ExpectText;

namespace {

std::string Answer() {
    return ixans::WithAttachment(
        "IX,SPEC=1314,STRUCT=4203\r\n0|o\\sk|2|7=a&103=b|P1|\r\n"
        "101,,Code,1,0,6,0,0|102,,Name,0,0,8,0,0|103,,Acct,0,0,10,0,1|\r\n"
        "600000|Al\\\\pha|acct-1|\r\n600001|Beta|acct-2|\r\n",
        "att");
}

// Runs every reader on the bytes (the caller's final NUL included in the block).
void ReadEverything(CIXDict& dict, const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> block(bytes);
    const unsigned char* const pBegin = block.data();
    const unsigned char* const pEnd = pBegin + block.size();
    CKzCache cache;
    unsigned char raw[64] = {};
    Package pkg(&dict, &cache, 0);
    pkg.SetCache(raw, sizeof(raw), 0);
    if (!pkg.CreateStructToNodeRead(4203, block.data(), static_cast<unsigned long>(block.size())))
        return;
    char sz[32];
    pkg.GetReturnNo();
    pkg.GetTotalReturn();
    ExpectText(pkg.GetErrmsg(sz, sizeof(sz)), sz);
    ExpectText(pkg.GetCookies(sz, sizeof(sz)), sz);
    ExpectText(pkg.GetNextPageId(sz, sizeof(sz)), sz);
    EXPECT_LE(pkg.GetContentLen(), block.size());
    if (unsigned char* p = pkg.GetContentPtr()) {
        EXPECT_TRUE(p >= pBegin && p < pEnd);
    }
    if (unsigned char* p = pkg.GetAttachPtr()) {
        EXPECT_TRUE(p >= pBegin && p + pkg.GetAttachLen() <= pEnd);
    }
    int nLines = 0;
    for (; pkg.More() && nLines < 20; pkg.MoveNext(), ++nLines) {
        for (unsigned short e = 0; e < 4; ++e)
            ExpectText(pkg.GetItemValue(e, sz, sizeof(sz), 0, ixans::kCurrentLine), sz);
        pkg.SaveCacheFields();
    }
    EXPECT_LT(nLines, 20);
    pkg.SaveCookiesFields();
    EXPECT_LE(pkg.GetCacheUsed(), sizeof(raw));

    std::vector<unsigned char> dst(pkg.CalcLengthToMerge(0) + 8, 0);
    unsigned long dwUsed = 0;
    if (pkg.MergeTo(dst.data(), static_cast<unsigned long>(dst.size()), dwUsed)) {
        EXPECT_LE(dwUsed, dst.size());
        EXPECT_EQ(0, dst[dwUsed - 1]);
    }
    if (pkg.ConvertMatrix()) {
        for (unsigned long r = 0; r < pkg.GetMatrixRowNum(); ++r)
            for (unsigned long c = 0; c < pkg.GetMatrixColNum(); ++c) {
                const char* p = pkg[static_cast<long>(r)][c];
                if (!p) continue;
                const unsigned char* q = reinterpret_cast<const unsigned char*>(p);
                EXPECT_TRUE(q >= pBegin && q < pEnd);
            }
    }
}

}  // namespace

TEST(UntrustedAnswers, EveryTruncation) {
    CIXDict dict;
    FillExampleDict(dict);
    const std::string text = Answer();
    for (std::size_t n = 0; n <= text.size(); ++n) {
        std::vector<unsigned char> bytes(text.begin(), text.begin() + static_cast<long>(n));
        bytes.push_back(0);
        ReadEverything(dict, bytes);
    }
}

TEST(UntrustedAnswers, EveryByteChanged) {
    CIXDict dict;
    FillExampleDict(dict);
    const std::string text = Answer();
    const unsigned char kBytes[] = {'|', '\r', '\n', 0, 0x0C, '\\', '&', '=', 0xFF, ','};
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (unsigned char c : kBytes) {
            std::vector<unsigned char> bytes(text.begin(), text.end());
            bytes[i] = c;
            bytes.push_back(0);
            ReadEverything(dict, bytes);
        }
    }
}
