// CIXCommon: the message object of the IX generation. One object stands for one IX package, a
// text in a buffer that the caller owns: lines ended by "\r\n", each value followed by '|'.
// Version 1 packages are bare; version 2 packages start with a version tag line and carry a
// field tag line naming their fields, so that a reader can remap the writer's field order to
// its own dictionary.
//
// The object owns nothing it is bound to: the dictionary, the cache object, the raw cache
// buffer and the package buffer must outlive it, and the dictionary must not change while the
// object uses it. It never allocates the package buffer (a nested package read from a value is
// the one exception: see GetItemIXCommonValue and FreeIXCommonValue).
//
// Results are 1 for success and 0 for failure; writers record a sticky fatal error (after
// which every further write fails until the next creation) and a last common error that
// blocks nothing. A received package is untrusted: every read stays inside the received
// length and every write inside the buffer size.
#ifndef ROVODIVUR_IXCOMMON_H
#define ROVODIVUR_IXCOMMON_H

#include "IXArray.h"
#include "ROVodiVurExport.h"
#include "ROVodiVurRecords.h"

class CIXDict;
class CKzCache;
class CKzCookies;

// Package format word: version in bits 0-3, type in bits 4-7, options in bits 8-15; bits
// 16-31 are carried unchanged.
constexpr unsigned long IX_PKG_VER_MASK = 0x000F;
constexpr unsigned long IX_PKG_TYPE_MASK = 0x00F0;
constexpr unsigned long IX_PKG_OPT_MASK = 0xFF00;
constexpr unsigned long IX_PKG_REQ = 0x10;  // request (written by the node, read by the host)
constexpr unsigned long IX_PKG_ACK = 0x20;  // answer (written by the host, read by the node)
constexpr unsigned long IX_PKG_RS = 0x30;   // RS package, laid out like an answer
// Set by some creators and carried in the version tag; nothing in the library tests it.
constexpr unsigned long IX_OPT_RESERVED = 0x0100;
constexpr unsigned long IX_OPT_KEYS = 0x0200;       // fields may carry keys; items by key
constexpr unsigned long IX_OPT_FIELDINFO = 0x0400;  // the field tag carries full descriptors
constexpr unsigned long IX_OPT_NOSTRUCT = 0x0800;   // fields are declared while writing

// ToDo modes (low 4 bits of the mode word). 0 and 1 read, 2 writes.
constexpr unsigned long IX_MODE_NAKED = 0;
constexpr unsigned long IX_MODE_READ = 1;
constexpr unsigned long IX_MODE_WRITE = 2;

// Number of fields a package can hold, and the size of its key pool.
constexpr unsigned short IX_MAX_FIELDS = 128;
constexpr unsigned long IX_KEY_POOL_SIZE = 256;

class ROVODIVUR_API CIXCommon {
public:
    // ---- Construction and binding ----
    CIXCommon();
    CIXCommon(CIXDict* pDict, CKzCache* pCache, int nReserved);
    CIXCommon(CIXDict* pDict, unsigned char* pCacheBuf, unsigned long dwCacheBufMax,
              unsigned long dwCacheUsed, int nReserved);
    // The copy works on the same buffer, dictionary and cache, with its own key pool,
    // descriptors and matrix cells. Both must not write into the buffer at the same time. A
    // copy whose storage cannot be obtained is left uncreated with fatal error 5.
    CIXCommon(const CIXCommon& other);
    CIXCommon& operator=(const CIXCommon& other);
    // Releases the matrix cells and the descriptors only.
    virtual ~CIXCommon();

    void SetDict(CIXDict* pDict) { m_pDict = pDict; }
    CIXDict* GetDict() const { return m_pDict; }
    void SetCache(CKzCache* pCache) { m_pCache = pCache; }
    CKzCache* GetCacheInst() const { return m_pCache; }
    void SetCache(unsigned char* pCacheBuf, unsigned long dwCacheBufMax, unsigned long dwCacheUsed);
    unsigned char* GetCacheBuf() const { return m_pCacheBuf; }
    unsigned long GetCacheBufMax() const { return m_dwCacheBufMax; }
    unsigned long GetCacheUsed() const { return m_dwCacheUsed; }
    int HasCacheFeature() const { return (m_pCache || m_pCacheBuf) ? 1 : 0; }

    // ---- Creation ----
    // Binds the buffer for reading (modes 0 and 1: dwUsed counts the received text and its
    // NUL) or for writing (mode 2). Reading parses the header and the field tag once and makes
    // the first content line current.
    int CreateStructAs(unsigned short wStructID, unsigned char* pBuf, unsigned long dwUsed,
                       unsigned long dwSize, unsigned long dwToDoMode, unsigned long dwPkgFormat);
    int CreateStructToNodeWrite(unsigned short wStructID, unsigned char* pBuf,
                                unsigned long dwSize);
    int CreateStructToHostRead(unsigned short wStructID, unsigned char* pBuf, unsigned long dwSize);
    int CreateStructToHostWrite(unsigned short wStructID, unsigned char* pBuf, unsigned long dwSize,
                                unsigned long dwPkgFormat, int bKeepStruct);
    int CreateStructToNodeRead(unsigned short wStructID, unsigned char* pBuf, unsigned long dwSize);
    int CreateStructToRSWrite(unsigned short wStructID, unsigned char* pBuf, unsigned long dwSize,
                              int bCopyEnv, CIXCommon* pSrc);
    int CreateStructToRSRead(unsigned short wStructID, unsigned char* pBuf, unsigned long dwSize,
                             int bCopyEnv, CIXCommon* pSrc);
    int CreateStructNaked(unsigned char* pBuf, unsigned long dwSize);

    // ---- Format, mode and buffer queries ----
    unsigned long GetPkgFormat() const { return m_dwPkgFormat; }
    unsigned long GetPkgVer() const { return m_dwPkgFormat & IX_PKG_VER_MASK; }
    unsigned long GetPkgType() const { return m_dwPkgFormat & IX_PKG_TYPE_MASK; }
    unsigned long GetPkgOpt() const { return m_dwPkgFormat & IX_PKG_OPT_MASK; }
    // Replaces the option bits under dwMask by those of dwOpts (bits of dwOpts outside the
    // mask are set too); returns 1.
    int ModifyPkgOpt(unsigned long dwOpts, unsigned long dwMask);
    unsigned long GetToDoMode() const { return m_dwToDoMode & 0x0F; }
    unsigned short GetStructID() const { return m_wPkgStructID; }
    unsigned char* GetBuffer() const { return m_pBuffer; }
    // The text with its NUL; with an attachment the trailer is counted too.
    unsigned long GetUsedBufferLen() const { return m_dwUsedLen + 1; }
    unsigned long GetMaxBufferLen() const { return m_dwMaxLen; }
    unsigned long GetFatalError() const { return m_dwFatalError; }
    unsigned long GetCommonError() const { return m_dwCommonError; }

    // ---- Writing the frame ----
    // Empties the text (and, for a version 2 request, the field table).
    int InitBuffer();
    // Ends the current line. An answer or RS line must hold one value per field.
    int AddEOL();
    // Declares a field while writing: by ID without IX_OPT_FIELDINFO, by descriptor with it.
    int AddField(unsigned short wFieldID, const char* pszKey, unsigned short wAliasID);
    int AddField(tagFIELDINFO* pInfo, const char* pszKey, unsigned short wAliasID);

    // ---- Field table ----
    long GetFieldNum() const;
    unsigned short GetFieldIDAt(unsigned short nIndex) const;
    const char* GetFieldKeyAt(unsigned short nIndex) const;
    unsigned short GetAliasIDOrFieldID(unsigned short nIndex) const;
    tagFIELDINFO* GetFieldInfoAt(unsigned short nIndex) const;
    tagFIELDINFO* GetFieldInfoByID(unsigned short wFieldID) const;

    // ---- Writing an answer or RS package, value after value in physical order ----
    int AddItemValue(const char* pszValue, int bSecret);
    int AddItemValue4X(const char* pszValue, int b4X);
    int AddItemFlagValue(unsigned char cValue);
    int AddItemLongValue(long lValue);
    int AddItemBinaryValue(unsigned char* const pData, unsigned short wLen, int bEncrypt,
                           int bBase64);
    int AddItemIXCommonValue(CIXCommon* pInner, int bTextOnly);

    // ---- Writing a request, by field ID or by key ----
    int SetItemValue(unsigned short wFieldID, const char* pszValue, int bSecret);
    int SetItemValue(const char* pszKey, const char* pszValue, int bSecret);
    int SetItemValue4X(unsigned short wFieldID, const char* pszValue, int b4X);
    int SetItemValue4X(const char* pszKey, const char* pszValue, int b4X);
    int SetItemFlagValue(unsigned short wFieldID, unsigned char cValue);
    int SetItemFlagValue(const char* pszKey, unsigned char cValue);
    int SetItemLongValue(unsigned short wFieldID, long lValue);
    int SetItemLongValue(const char* pszKey, long lValue);
    int SetItemBinaryValue(unsigned short wFieldID, unsigned char* const pData, unsigned short wLen,
                           int bEncrypt, int bBase64);
    int SetItemBinaryValue(const char* pszKey, unsigned char* const pData, unsigned short wLen,
                           int bEncrypt, int bBase64);
    int SetItemIXCommonValue(unsigned short wFieldID, CIXCommon* pInner);
    int SetItemIXCommonValue(const char* pszKey, CIXCommon* pInner);

    // ---- Reading, by external index, field ID or key ----
    // dwLineOffset ULONG_MAX reads the current line; any other value is the offset of the
    // start of the line to read.
    const char* GetItemValue(unsigned short nIndex, char* pBuf, unsigned short nSize, int bSecret,
                             unsigned long dwLineOffset);
    const char* GetItemValueFromID(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                                   int bSecret, unsigned long dwLineOffset);
    const char* GetItemValueFromKey(const char* pszKey, char* pBuf, unsigned short nSize,
                                    int bSecret, unsigned long dwLineOffset);
    // The 4X readers read the current line.
    const char* GetItemValue4X(unsigned short nIndex, char* pBuf, unsigned short nSize, int b4X);
    const char* GetItemValueFromID4X(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                                     int b4X);
    const char* GetItemValueFromKey4X(const char* pszKey, char* pBuf, unsigned short nSize,
                                      int b4X);
    // 255 when the value cannot be read.
    unsigned char GetItemFlagValue(unsigned short nIndex, unsigned long dwLineOffset);
    unsigned char GetItemFlagValueFromID(unsigned short wFieldID, unsigned long dwLineOffset);
    unsigned char GetItemFlagValueFromKey(const char* pszKey, unsigned long dwLineOffset);
    // -1 when the value cannot be read.
    long GetItemLongValue(unsigned short nIndex, unsigned long dwLineOffset);
    long GetItemLongValueFromID(unsigned short wFieldID, unsigned long dwLineOffset);
    long GetItemLongValueFromKey(const char* pszKey, unsigned long dwLineOffset);
    int GetItemBinaryValue(unsigned short nIndex, unsigned short nSize, unsigned char* pOut,
                           unsigned short* pwLen, int bDecrypt, int bBase64,
                           unsigned long dwLineOffset);
    int GetItemBinaryValueFromID(unsigned short wFieldID, unsigned short nSize, unsigned char* pOut,
                                 unsigned short* pwLen, int bDecrypt, int bBase64,
                                 unsigned long dwLineOffset);
    int GetItemBinaryValueFromKey(const char* pszKey, unsigned short nSize, unsigned char* pOut,
                                  unsigned short* pwLen, int bDecrypt, int bBase64,
                                  unsigned long dwLineOffset);
    // Reads a nested package into pInner, which keeps a heap copy of its text; every
    // successful read must be followed by FreeIXCommonValue(pInner). nIndex 0xFFFF (and field
    // ID 0 or 1242, or an absent field or key) reads the standard three-field form.
    int GetItemIXCommonValue(unsigned short nIndex, unsigned short wStructID, int bCopyEnv,
                             CIXCommon* pInner);
    int GetItemIXCommonValueFromID(unsigned short wFieldID, unsigned short wStructID, int bCopyEnv,
                                   CIXCommon* pInner);
    int GetItemIXCommonValueFromKey(const char* pszKey, unsigned short wStructID, int bCopyEnv,
                                    CIXCommon* pInner);
    static void FreeIXCommonValue(CIXCommon* pInner);

    // ---- Value encoding ----
    // Code page (user to data), encryption, Base64, each when asked, then always escaping.
    // 0 on failure with a fatal error recorded.
    int IXEncode(unsigned char* const pData, unsigned short wLen, int bEncrypt, int bBase64,
                 int bCodePage, char* pszOut, unsigned long dwOutSize, unsigned long& dwOutLen);
    // The inverse steps in reverse order; a longer value is cut to wOutSize. 0 on failure,
    // nothing recorded.
    int IXDecode(const char* pszText, unsigned long dwTextLen, int bDecrypt, int bBase64,
                 int bCodePage, unsigned char* pOut, unsigned short wOutSize,
                 unsigned short& wOutLen);

    // ---- Finishing a package ----
    // A request: the version tag and field tag (version 2) in front, optionally an attachment
    // behind the text's NUL.
    int SetEOR();
    int SetAttachAndEOR(const unsigned char* pData, unsigned long dwLen);
    // 1 when a fatal error is recorded or fewer than 1024 bytes of the buffer are free: room
    // a writer keeps for the summary.
    int IsDueToOverflow() const;
    // An answer or RS package: the return summary (return number, message, total, cookies,
    // next-page mark) after the version tag; a package with a fatal error recorded becomes an
    // error answer (-2 and the fixed text of the error). 1 when the summary or the error
    // answer was written; 0 leaves the package empty. A package created for reading is
    // refused (common error 604) and left as it is.
    int SetReturn(long nRetNo, const char* pszErrmsg, long nTotal);
    int SetReturn2(long nRetNo, const char* pszErrmsg, long nTotal, CKzCookies* pCookies,
                   const char* pszNextPageId);
    int SetReturn3(long nRetNo, const char* pszErrmsg, long nTotal, const char* pszCookies,
                   long nCookiesLen, const char* pszNextPageId);
    int SetAttachAndReturn(long nRetNo, const char* pszErrmsg, long nTotal, const char* pszCookies,
                           long nCookiesLen, const char* pszNextPageId, unsigned char* pData,
                           unsigned short wLen);

    // ---- Reading the summary, the content and the attachment ----
    // -1 (return number) and 0 (total) for a request or an unreadable value; the text readers
    // return null then, with pBuf[0] set to NUL.
    long GetReturnNo();
    const char* GetErrmsg(char* pBuf, unsigned short nSize);
    long GetTotalReturn();
    const char* GetCookies(char* pBuf, unsigned short nSize);
    // The mark with its leading "P".
    const char* GetNextPageId(char* pBuf, unsigned short nSize);
    unsigned char* GetContentPtr() const;
    unsigned long GetContentLen() const;
    unsigned long GetContentLineNum() const;
    unsigned char* GetAttachPtr() const;
    unsigned long GetAttachLen() const;
    // Walking content lines: More() while the current line lies in the content, MoveNext()
    // to the next line, MoveToLine(n) to content line n (from 1; 0 is the start of the text).
    int More() const;
    int MoveToLine(unsigned long dwLineNo);
    int MoveNext();

    // ---- Cache fields and cookies (a cache object, a raw cache buffer, or both) ----
    // From a received answer: the cache fields of the current line, the cookies of the
    // summary. Into a request being written: every stored item it can take.
    int SaveCacheFields();
    int SaveCookiesFields();
    int SetCacheAndCookiesItems();

    // ---- Matrix view and merge ----
    // Cuts the content lines of a received package in place into cells (row = content line,
    // column = external index) holding the still encoded values; afterwards only the matrix
    // view reads the package. Cells no line supplies are null.
    int ConvertMatrix();
    // The first cell of a row; null for a row outside the matrix.
    const char** operator[](long nRow) const;
    unsigned long GetMatrixRowNum() const { return m_dwMatrixRowNum; }
    unsigned long GetMatrixColNum() const { return m_dwMatrixColNum; }
    // A destination size that always holds MergeTo of this package.
    unsigned long CalcLengthToMerge(unsigned long dwDstUsed) const;
    // Appends this finished package's content (and attachment) to the package collected in
    // pDst, whose header line this package's first line replaces. 0 leaves pDst unchanged.
    int MergeTo(unsigned char* pDst, unsigned long dwDstSize, unsigned long& dwDstUsed) const;

protected:
    // ---- Mode and dictionary tests ----
    int IsToRead() const { return GetToDoMode() <= IX_MODE_READ ? 1 : 0; }
    int IsCanMapper() const { return IsToRead(); }
    int IsToWrite() const { return GetToDoMode() == IX_MODE_WRITE ? 1 : 0; }
    int IsToWriteReq() const { return (IsToWrite() && GetPkgType() == IX_PKG_REQ) ? 1 : 0; }
    int IsToReadAck() const { return (IsToRead() && GetPkgType() == IX_PKG_ACK) ? 1 : 0; }
    int IsDictFullySupport() const;

    // ---- Creation steps ----
    int InitReverseIdxs();
    int InitFieldInfosFromDict();
    int AddFieldDynamic(unsigned short wFieldID, tagFIELDINFO* pInfo, const char* pszKey,
                        unsigned short wAliasID);
    int AddVerTag();
    int AddFieldTag(unsigned long dwOffset);
    int AddEOLTag();

    // ---- Line navigation ("line" counts CR LF-terminated lines from 0) ----
    unsigned long HardLineNoOfSummary() const;
    unsigned long HardLineNoOfFieldTag() const;
    unsigned long HardLineNoOfContent() const;
    unsigned long HardLineOffset(unsigned long dwLineNo) const;
    const char* HardLineAddress(unsigned long dwLineNo) const;
    unsigned long HardLineLength(unsigned long dwLineNo) const;
    unsigned long HardCalcLineCount() const;
    int HardSeekTo(unsigned long dwLineNo);
    int HardSeekToNext();

    // ---- Attachment trailer behind the text's NUL ----
    unsigned long OffsetOfEndOfContent() const;
    unsigned long AttachAreaLen() const;
    unsigned long AttachDataLen() const;
    int AddAttach(const unsigned char* pData, unsigned long dwLen);

    // ---- Buffer primitives; a refused write records fatal error 1 and changes nothing ----
    int InsertToBuffer(unsigned long dwOffset, unsigned char* pData, unsigned long dwLen);
    int ReplaceToBuffer(unsigned long dwStart, unsigned long dwEnd, unsigned char* pData,
                        unsigned long dwLen);
    void TruncateOnError() {
        m_dwUsedLen = 0;
        m_readHint.m_pText = 0;
    }

    // ---- Field table lookups ----
    int ExtIndex2PhyIndex(unsigned short nIndex, unsigned short& wPhyIndex) const;
    unsigned short FindExtIndexByID(unsigned short wFieldID) const;
    unsigned short FindExtIndexByKey(const char* pszKey) const;
    int FindFieldByPhyIndex(unsigned short wPhyIndex, unsigned long* pdwStart,
                            unsigned long* pdwEnd, unsigned long dwLineOffset) const;

    // ---- Item workers ----
    int AddItemRawBinaryValue(unsigned char* const pData, unsigned short wLen, int bEncrypt,
                              int bBase64, int bCodePage);
    int InitLineStruct();
    int SetItemRawBinaryValueByID(unsigned short wFieldID, unsigned char* const pData,
                                  unsigned short wLen, int bEncrypt, int bBase64, int bCodePage);
    int SetItemRawBinaryValueByKey(const char* pszKey, unsigned char* const pData,
                                   unsigned short wLen, int bEncrypt, int bBase64, int bCodePage);
    int SetItemRawBinaryValueByExtIndex(unsigned short nIndex, unsigned char* const pData,
                                        unsigned short wLen, int bEncrypt, int bBase64,
                                        int bCodePage);
    int GetItemRawBinaryValueByExtIndex(unsigned short nIndex, unsigned short nSize,
                                        unsigned char* pOut, unsigned short* pwLen, int bDecrypt,
                                        int bBase64, unsigned long dwLineOffset, int bCodePage);
    int GetItemRawBinaryValueByPhyIndex(unsigned short wPhyIndex, unsigned short nSize,
                                        unsigned char* pOut, unsigned short* pwLen, int bDecrypt,
                                        int bBase64, unsigned long dwLineOffset, int bCodePage);
    int GetItemRawBinaryValueFromID(unsigned short wFieldID, unsigned short nSize,
                                    unsigned char* pOut, unsigned short* pwLen, int bDecrypt,
                                    int bBase64, unsigned long dwLineOffset, int bCodePage);
    int GetItemRawBinaryValueFromKey(const char* pszKey, unsigned short nSize, unsigned char* pOut,
                                     unsigned short* pwLen, int bDecrypt, int bBase64,
                                     unsigned long dwLineOffset, int bCodePage);
    const char* GetItemRawTextValueByExtIndex(unsigned short nIndex, char* pBuf,
                                              unsigned short nSize, int bSecret,
                                              unsigned long dwLineOffset, int bCodePage);
    const char* GetItemRawTextValueByPhyIndex(unsigned short wPhyIndex, char* pBuf,
                                              unsigned short nSize, int bSecret,
                                              unsigned long dwLineOffset, int bCodePage);
    const char* GetItemRawTextValueFromID(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                                          int bSecret, unsigned long dwLineOffset, int bCodePage);
    const char* GetItemRawTextValueFromKey(const char* pszKey, char* pBuf, unsigned short nSize,
                                           int bSecret, unsigned long dwLineOffset, int bCodePage);

    // Converts the first nLen bytes of pszText in place (capacity nSize) between the bound
    // dictionary's user and data code pages; returns the new length.
    long ConvertIXCommonCodePage(char* pszText, long nLen, long nSize, int bToUser);

    // ---- State ----
    CIXDict* m_pDict;
    CKzCache* m_pCache;
    unsigned char* m_pCacheBuf;
    unsigned long m_dwCacheBufMax;
    unsigned long m_dwCacheUsed;
    int m_nReserved;
    unsigned int m_dwToDoMode;
    unsigned int m_dwPkgFormat;
    unsigned short m_wPkgStructID;
    unsigned char* m_pBuffer;
    unsigned long m_dwUsedLen;  // offset of the text's NUL (the trailer included)
    unsigned long m_dwMaxLen;
    int m_bHasAttachArea;
    int m_bCreated;
    int m_bLinePrepared;
    unsigned short m_wFieldNum;
    tagFIELDREF m_FieldRefs[IX_MAX_FIELDS];  // by external index
    const char* m_pszKeys[IX_MAX_FIELDS];    // by external index, into m_szKeyPool
    char m_szKeyPool[IX_KEY_POOL_SIZE];
    unsigned int m_dwKeyPoolUsed;
    unsigned short m_wPhyIdxs[IX_MAX_FIELDS];  // physical index of each external index
    unsigned short m_wExtIdxs[IX_MAX_FIELDS];  // external index of each physical index
    CIXArray<tagFIELDINFO> m_aFieldInfos;      // by external index, when kept
    unsigned long m_dwLineOffset;              // start of the current line
    const char** m_ppMatrix;
    unsigned long m_dwMatrixRowNum;
    unsigned long m_dwMatrixColNum;
    unsigned int m_dwFatalError;
    unsigned int m_dwCommonError;

private:
    void InitEmpty();
    void CopyStateFrom(const CIXCommon& other);
    void EmptyFieldTable();
    void ReleaseMatrix();
    int Fail(unsigned int dwFatal);
    int Refuse(unsigned int dwCommon);

    // Creation: the received text, the version tag, the field table from the dictionary or
    // from the field tag, the remapping to the reader's dictionary, the first content line.
    int CreateStructAsRS(unsigned short wStructID, unsigned char* pBuf, unsigned long dwSize,
                         int bCopyEnv, CIXCommon* pSrc, unsigned long dwMode);
    bool CheckReceivedText(unsigned long dwUsed);
    int ParseVersionTag();
    int LoadFieldTableFromDict(unsigned short wStructID, int bUseMapper);
    int LoadFieldTableFromFieldTag();
    int ParseFieldTagItem(char* pszItem);
    int RemapToReaderDict(unsigned short wStructID);
    int PositionReadPackage();
    // The header lines without the refusal on a recorded fatal error (an error answer still
    // carries them).
    int InsertVerTag();
    int InsertFieldTag(unsigned long dwOffset);

    // Finishing: the header lines of a version 2 request, the error answer, the summary
    // line's offset and its values.
    int InsertHeaderLines(bool bRefuseOnFatal);
    int WriteErrorAnswer();
    unsigned long SummaryLineOffset() const;
    const char* ReadSummaryValue(unsigned short wPos, char* pBuf, unsigned short nSize,
                                 int bCodePage);
    // Cache items: a value into every bound store; the IDs a request is filled with.
    bool CanSaveCacheItems() const;
    int StoreCacheItem(unsigned short wFieldID, const unsigned char* pData, unsigned short wLen);
    int CollectCacheFieldIDs(unsigned short* pwIDs, unsigned short& wCount);
    int FindCachedValue(unsigned short wFieldID, unsigned char* pArea, unsigned short nSize,
                        unsigned short& wLen, bool& bFound);

    // Field table and key pool.
    unsigned short AppendDynamicField(unsigned short wFieldID, const char* pszKeyInPool);
    bool KeyFitsInPool(const char* pszKey) const;
    const char* AppendKeyToPool(const char* pszKey);

    // Room in the buffer: true when dwBase + dwGrowth stays below m_dwMaxLen - 1.
    bool FitsLength(unsigned long dwBase, unsigned long dwGrowth) const;
    bool FitsAfterGrowth(unsigned long dwGrowth) const;
    // pStop: the line's first CR or NUL (or the text's end) behind its last value.
    bool CurrentLineHasOneValuePerField(const char*& pStop) const;

    // Item writing and reading.
    int CheckTextValue(const char* pszValue, unsigned short& wLen);
    int CheckNestedPackage(const CIXCommon* pInner, unsigned short& wTextLen);
    bool IsToWriteAnswer() const;
    bool CanAddFieldWhileWriting() const;
    int PrepareLineBeforeNewField();
    int SetPreparedSlot(unsigned short nIndex, bool bAdded, unsigned char* const pData,
                        unsigned short wLen, int bEncrypt, int bBase64, int bCodePage);
    int HasOutputArea(const void* pOut, unsigned short nSize);
    int GetItemRawBinaryValueIfFound(unsigned short nIndex, unsigned short nSize,
                                     unsigned char* pOut, unsigned short* pwLen, int bDecrypt,
                                     int bBase64, unsigned long dwLineOffset, int bCodePage);
    const char* GetItemRawTextValueIfFound(unsigned short nIndex, char* pBuf, unsigned short nSize,
                                           int bSecret, unsigned long dwLineOffset, int bCodePage);

    // The package buffer was allocated by a nested read and is freed by FreeIXCommonValue.
    int m_bOwnsNestedBuffer;
    // Where the last read on the current line ended; forgotten on every change.
    mutable tagREADHINT m_readHint;
};

#endif  // ROVODIVUR_IXCOMMON_H
