// Value encoding of the IX package: the shared value pipeline run with the IX field-cipher
// context and the bound dictionary's code pages.
#include "IXCommon.h"
#include "IXDict.h"
#include "codecs/BlowFish.h"
#include "wire/ValuePipeline.h"
#include "wire/ErrorTexts.h"

using namespace rovodivur;

namespace {

// A Base64 text must stay below 65536 characters, so that peers with 16-bit lengths read it.
constexpr std::size_t kMaxBase64InputLen = 49149;

ValueStages StagesOf(int bCodePage, int bEncrypt, int bBase64) {
    return ValueStages{bCodePage != 0, bEncrypt != 0, bBase64 != 0, kMaxBase64InputLen};
}

// The dictionary's code pages, or null without a dictionary (nothing is converted).
const ValueCodePages* CodePagesOf(const CIXDict* pDict, ValueCodePages& codePages) {
    if (!pDict) return nullptr;
    codePages.uData = pDict->GetDataCodePage();
    codePages.uUser = pDict->GetUserCodePage();
    return &codePages;
}

}  // namespace

int CIXCommon::IXEncode(unsigned char* const pData, unsigned short wLen, int bEncrypt, int bBase64,
                        int bCodePage, char* pszOut, unsigned long dwOutSize,
                        unsigned long& dwOutLen) {
    dwOutLen = 0;
    // No output area holds no escaped text; a null value is the empty value.
    if (!pszOut) return Fail(kFatalEscape);
    ValueCodePages codePages{};
    const ValueCodePages* pCodePages = CodePagesOf(m_pDict, codePages);
    std::size_t nOut = 0;
    const unsigned long dwCode =
        EncodeValue(pData, pData ? wLen : 0, StagesOf(bCodePage, bEncrypt, bBase64), pCodePages,
                    g_IXFieldCipher, pszOut, dwOutSize, nOut);
    if (dwCode != kFatalNone) return Fail(static_cast<unsigned int>(dwCode));
    dwOutLen = static_cast<unsigned long>(nOut);
    return 1;
}

int CIXCommon::IXDecode(const char* pszText, unsigned long dwTextLen, int bDecrypt, int bBase64,
                        int bCodePage, unsigned char* pOut, unsigned short wOutSize,
                        unsigned short& wOutLen) {
    wOutLen = 0;
    if ((!pszText && dwTextLen) || (!pOut && wOutSize)) return 0;
    ValueCodePages codePages{};
    const ValueCodePages* pCodePages = CodePagesOf(m_pDict, codePages);
    std::size_t nOut = 0;
    if (!DecodeValue(pszText, dwTextLen, StagesOf(bCodePage, bDecrypt, bBase64), pCodePages,
                     g_IXFieldCipher, pOut, wOutSize, nOut))
        return 0;
    wOutLen = static_cast<unsigned short>(nOut);
    return 1;
}

long CIXCommon::ConvertIXCommonCodePage(char* pszText, long nLen, long nSize, int bToUser) {
    ValueCodePages codePages{};
    return ConvertValueCodePage(pszText, nLen, nSize, CodePagesOf(m_pDict, codePages), bToUser);
}
