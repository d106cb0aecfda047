// CZuVezaon: the legacy message buffer. It writes and reads one dictionary-driven message in
// a buffer that belongs to the caller: lines of field values, each value followed by '|' and
// each line ended by "\r\n", optionally a return line in front (line 0 of an answer) and a
// binary attachment behind the text's NUL.
//
// The object owns nothing: the dictionary, the cache object and the buffer must outlive it,
// and the dictionary must not change while it is bound. Copies share the same buffer,
// dictionary and cache. One thread at a time per object; objects on different buffers may
// work at once.
//
// Results: 1/0 for success/failure, 0/-1 for the creation operations; errors are recorded in
// a sticky fatal code (every later write fails until the message is emptied or re-created)
// and a non-blocking common code.
#ifndef ROVODIVUR_ZUVEZAON_H
#define ROVODIVUR_ZUVEZAON_H

#include <limits.h>

#include "ROVodiVurExport.h"
#include "ROVodiVurRecords.h"

class CKzDict;
class CKzCache;
class CKzCookies;

#pragma pack(push, 1)

// The binding of a message object to its buffer and structure. Nothing here is owned.
struct tagZUVEZAON_STRC {
    char* m_pBuffer;
    unsigned short m_wStructID;
    tagKZSTRUCT_INFO* m_pStructInfo;
    tagZUVEZAON_STRC() : m_pBuffer(0), m_wStructID(0), m_pStructInfo(0) {}
};

class ROVODIVUR_API CZuVezaon {
public:
    CZuVezaon(CKzDict* pDict = 0, CKzCache* pCache = 0, int nReserved = 0);
    virtual ~CZuVezaon();

    void SetDict(CKzDict* pDict) { m_pDict = pDict; }
    void SetCache(CKzCache* pCache) { m_pCache = pCache; }
    CKzDict* GetDict() const { return m_pDict; }

    // Starting a message: 0 on success, -1 on failure.
    int CreateStruct(unsigned short wStructID, void* pBuffer, unsigned long dwMaxLen);
    int CreateStructToRead(unsigned short wStructID, void* pBuffer, unsigned long dwLen);
    int CreateNoDict(void* pBuffer, unsigned long dwLen);
    void InitBuffer();

    unsigned short GetStructID() const { return m_strc.m_wStructID; }
    tagKZSTRUCT_INFO* GetStructInfo() const { return m_strc.m_pStructInfo; }
    char* GetBufferAddress() const { return m_strc.m_pBuffer; }
    unsigned long GetUsedBufferLen() const { return m_dwUsedLen + 1; }
    unsigned long GetMaxBufferLen() const { return m_dwMaxLen; }
    char* GetContentAddress() const;
    unsigned long GetContentLen() const;
    unsigned long GetLastFatalError() const { return m_dwLastFatalError; }
    unsigned long GetLastCommonError() const { return m_dwLastCommonError; }
    long GetFieldNum() const;
    unsigned short GetFieldIDAt(unsigned short nIndex) const;
    tagFIELDINFO* GetFieldInfoAt(unsigned short nIndex) const;
    tagFIELDINFO* GetFieldInfoByID(unsigned short wFieldID) const;

    // Appending values at the end of the text, in the structure's field order.
    int AddItemValue(const char* pszValue, int bSecret);
    int AddItemBinaryValue(unsigned char* pData, unsigned short nLen, int bEncrypt, int bBase64);
    int AddItemLongValue(long n);
    int AddItemFlagValue(unsigned char c);
    int AddItemValue4X(const char* pszValue, int b4X);

    // Placing the value of a field into the current line.
    int SetItemValue(unsigned short wFieldID, const char* pszValue, int bSecret);
    int SetItemBinaryValue(unsigned short wFieldID, unsigned char* pData, unsigned short nLen,
                           int bEncrypt, int bBase64);
    int SetItemLongValue(unsigned short wFieldID, long n);
    int SetItemFlagValue(unsigned short wFieldID, unsigned char c);
    int SetItemValue4X(unsigned short wFieldID, const char* pszValue, int b4X);

    // Lines and the attachment trailer.
    int AddLine();
    int AddAttachAndEOR(const unsigned char* pData, unsigned long dwLen);
    int FillCacheAndAddLine();
    int FillCacheAndAddLineEx(unsigned char* pCookies, unsigned long dwLen);
    long GetLineCount() const;
    unsigned long GetLineOffset(unsigned short nLine) const;
    char* GetLineAddress(unsigned short nLine) const;
    int MoveToLine(unsigned short nLine);
    int MoveNext();

    // Reading values by index or field ID; dwLineOffset ULONG_MAX means the current line.
    char* GetItemValue(unsigned short nIndex, char* pBuf, unsigned short nSize, int bSecret = 0,
                       unsigned long dwLineOffset = ULONG_MAX) const;
    char* GetItemValueFromID(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                             int bSecret = 0, unsigned long dwLineOffset = ULONG_MAX) const;
    int GetItemBinaryValue(unsigned short nIndex, unsigned short nSize, unsigned char* pOut,
                           unsigned short* pnLen, int bDecrypt, int bBase64,
                           unsigned long dwLineOffset = ULONG_MAX) const;
    int GetItemBinaryValueFromID(unsigned short wFieldID, unsigned short nSize, unsigned char* pOut,
                                 unsigned short* pnLen, int bDecrypt, int bBase64,
                                 unsigned long dwLineOffset = ULONG_MAX) const;
    long GetItemLongValue(unsigned short nIndex, unsigned long dwLineOffset = ULONG_MAX) const;
    long GetItemLongValueFromID(unsigned short wFieldID,
                                unsigned long dwLineOffset = ULONG_MAX) const;
    unsigned char GetItemFlagValue(unsigned short nIndex,
                                   unsigned long dwLineOffset = ULONG_MAX) const;
    unsigned char GetItemFlagValueFromID(unsigned short wFieldID,
                                         unsigned long dwLineOffset = ULONG_MAX) const;
    char* GetItemValue4X(unsigned short nIndex, char* pBuf, unsigned short nSize, int b4X) const;
    char* GetItemValueFromID4X(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                               int b4X) const;

    // The return line (line 0 of an answer) and the attachment of a received message.
    int SetReturn(long nRetNo, const char* pszErrmsg, long nTotal);
    int SetReturn2(long nRetNo, const char* pszErrmsg, long nTotal, CKzCookies* pCookies,
                   const char* pszNextPageId);
    int SetReturn3(long nRetNo, const char* pszErrmsg, long nTotal, const char* pszCookies,
                   long nCookiesLen, const char* pszNextPageId);
    int SetReturn4(long nRetNo, const char* pszErrmsg, long nTotal, const char* pszCookies,
                   long nCookiesLen, const char* pszNextPageId, unsigned char* pData,
                   unsigned short nLen);
    long GetReturnNo() const;
    char* GetErrmsg(char* pBuf, unsigned short nSize) const;
    long GetTotalReturn() const;
    char* GetCookies(char* pBuf, unsigned short nSize) const;
    char* GetNextPageId(char* pBuf, unsigned short nSize) const;
    unsigned char* GetAttachPtr() const;
    unsigned long GetAttachSize() const;

    // Cache fields and cookies between answers, the cache object and requests.
    int ExtractCacheField();
    int ExtractCacheFieldEx(unsigned char* pItems, unsigned long dwSize, unsigned long& dwUsed);
    int ExtractCookiesField();
    int ExtractCookiesFieldEx(unsigned char* pItems, unsigned long dwSize, unsigned long& dwUsed);
    int AutoFillCacheAndCookiesToReq();
    int AutoFillCacheAndCookiesToReqEx(unsigned char* pItems, unsigned long dwLen);

    // Nested messages and merging of answer pages.
    int AddItemZuVezaonValue(CZuVezaon* pNested);
    int GetItemZuVezaonValue(CZuVezaon* pNested) const;
    void FreeZuVezaonValue(CZuVezaon* pNested) const;
    unsigned long CalcLengthToMerge(unsigned long dwTargetUsed) const;
    int MergeTo(unsigned char* pTarget, unsigned long dwSize, unsigned long& dwUsed) const;

protected:
    int AddItemRawBinaryValue(const unsigned char* pData, unsigned short nLen, int bEncrypt,
                              int bBase64, int bCodePage);
    int SetItemRawBinaryValue(unsigned short wFieldID, const unsigned char* pData,
                              unsigned short nLen, int bEncrypt, int bBase64, int bMapping,
                              int bCodePage);
    int GetItemRawBinaryValue(unsigned short nIndex, unsigned short nSize, unsigned char* pOut,
                              unsigned short* pnLen, int bDecrypt, int bBase64,
                              unsigned long dwLineOffset, int bMapping, int bCodePage) const;
    char* GetItemRawTextValue(unsigned short nIndex, char* pBuf, unsigned short nSize, int bSecret,
                              unsigned long dwLineOffset, int bMapping, int bCodePage) const;
    int GetItemRawBinaryValueFromID(unsigned short wFieldID, unsigned short nSize,
                                    unsigned char* pOut, unsigned short* pnLen, int bDecrypt,
                                    int bBase64, unsigned long dwLineOffset, int bMapping,
                                    int bCodePage) const;
    char* GetItemRawTextValueFromID(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                                    int bSecret, unsigned long dwLineOffset, int bMapping,
                                    int bCodePage) const;
    int FindFieldByIndex(unsigned short nIndex, unsigned long* pdwStart, unsigned long* pdwEnd,
                         unsigned long dwLineOffset, int bMapping) const;
    long ConvertZuVezaonCodePage(char* pBuf, long nLen, long nSize, int bToUser) const;

    CKzDict* m_pDict;
    CKzCache* m_pCache;
    int m_nReserved;
    tagZUVEZAON_STRC m_strc;
    unsigned long m_dwLineOffset;
    unsigned long m_dwMaxLen;
    unsigned long m_dwUsedLen;
    unsigned long m_bLinePrepared;
    unsigned long m_dwLastFatalError;
    unsigned long m_dwLastCommonError;

private:
    // Where the last read on the current line ended; forgotten on every change.
    mutable tagREADHINT m_readHint;

    void ResetWriteState();
    // Room for dwAdd more bytes of text, keeping the NUL and one spare byte free.
    bool HasRoom(unsigned long dwAdd) const {
        // used + add < max - 1
        return m_strc.m_pBuffer && m_dwMaxLen > 1 && m_dwUsedLen < m_dwMaxLen - 1 &&
               dwAdd < m_dwMaxLen - 1 - m_dwUsedLen;
    }
    // Escapes nLen bytes to the end of the text and puts their separator behind them.
    int AppendEscaped(const unsigned char* pData, unsigned long nLen);
    // The start of the line after the one holding p, or null when no line end follows.
    const char* NextLineStart(const char* p) const;
    int AppendAttachment(const unsigned char* pData, unsigned long dwLen);
    // Index of wFieldID in the bound structure's list, or -1.
    long FieldPosition(unsigned short wFieldID) const;
    // End of the scannable buffer and the start of the line dwLineOffset names.
    const char* BufferEnd() const { return m_strc.m_pBuffer + m_dwMaxLen; }
    unsigned long ResolveLine(unsigned long dwLineOffset) const;
    int RecordFatal(unsigned long dwCode);
    int WriteErrorAnswer(const char* pszCookies, const char* pszMark);
    bool IsCacheField(unsigned short wFieldID) const;
    // Into the list pItems when given, else into the cache object.
    bool StoreCacheValue(unsigned short wFieldID, const unsigned char* pData, unsigned short nLen,
                         unsigned char* pItems, unsigned long dwSize, unsigned long& dwUsed);
    // Sets the cache fields the cache object holds into the current line.
    int FillCacheFieldsFromObject();
};

#pragma pack(pop)

#endif  // ROVODIVUR_ZUVEZAON_H
