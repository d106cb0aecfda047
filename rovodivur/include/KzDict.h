// The legacy data dictionary: the registry CKzDict of field records and structures, and the
// extended dictionary CKzDict2 that clients create (version and build number, data and user
// code pages, binary images, XML import and a field mapper that presents structures in
// another order, with other captions or without the fields a display does not want).
//
// A dictionary owns copies of everything registered in it; returned record pointers stay
// valid until the next registration, override, compression, import or reset. A dictionary is
// filled on one thread and may then be read by several threads at once.
#ifndef ROVODIVUR_KZDICT_H
#define ROVODIVUR_KZDICT_H

#include "ROVodiVurExport.h"
#include "ROVodiVurRecords.h"

namespace rovodivur {
class ByteWriter;
class CFielderMapper;
class CXMLDocument;
struct KzDictIndex;
}  // namespace rovodivur

class CKzDict2;

// The registry: field records and structures in registration order. Only derived classes
// construct it; every dictionary the library makes is a CKzDict2, whose field mapper answers
// the lookups GetFieldNum, GetFieldID, GetFieldInfo and GetStructInfo first.
class ROVODIVUR_API CKzDict {
public:
    // Registration; 1 on success, 0 on failure (a failed call changes nothing, except that a
    // replacing registration has already discarded the old table when its allocation fails).
    int RegisterFieldInfo(const tagFIELDINFO* pInfos, unsigned short nCount);
    int RegisterFieldInfoNonStd(const tagFIELDINFO* pInfos, unsigned short nCount);
    int RegisterCacheFields(const tagFIELDINFO* pInfos, unsigned short nCount);
    int OverrideFieldInfo(const tagFIELDINFO* pInfos, unsigned short nCount);
    int RegisterStruct(const unsigned short* pwStructIDs, unsigned short nCount);
    int RegisterStructNonStd(const unsigned short* pwStructIDs, unsigned short nCount);
    int RegisterStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                            unsigned short nCount);
    int RegisterStructFieldNonStd(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                  unsigned short nCount);
    // Request (even ID >= 4): with bAppend 0 the fields of the reserved ranges 5250-5299,
    // 5450-5499 and 5950-5999 are dropped from the current list before the new IDs are added.
    int OverrideRequestStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                   unsigned short nCount, int bAppend);
    // Answer (odd ID >= 3): the list is replaced.
    int OverrideAnswerStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                  unsigned short nCount);
    // Keeps only complete request/answer pairs whose answer has fields, and the fields they
    // use. 0 when its working memory cannot be had (the dictionary is then unchanged).
    int CompressDict();

    // Lookups; absence is 0 or null.
    unsigned short GetStructNum() const;
    unsigned short GetStructID(unsigned short nIndex) const;
    unsigned short GetFieldNum(unsigned short wStructID) const;
    unsigned short GetFieldID(unsigned short wStructID, unsigned short nIndex) const;
    tagFIELDINFO* GetFieldInfo(unsigned short wFieldID) const;
    tagKZSTRUCT_INFO* GetStructInfo(unsigned short wStructID) const;

    // The dictionary part of the binary image. The image is read by position from the
    // caller's dwSize bytes; a short or hostile image fails with 0 and dwUsed 0.
    int ExportCommonSafe(void* pBuf, unsigned long dwSize, unsigned long& dwUsed) const;
    int ImportCommonSafe(void* const pBuf, unsigned long dwSize, unsigned long& dwUsed);
    // The bytes ExportCommonSafe needs for the dictionary as it is now: a buffer of this size
    // takes the part, a smaller one is refused.
    unsigned long GetExportCommonSafeSize() const;

    // The extended dictionary this registry is the base of; null only for a registry that a
    // caller derived from CKzDict directly, which then answers from its own tables.
    CKzDict2* GetExtended() const { return m_pExtended; }

protected:
    explicit CKzDict(unsigned long dwReserved);
    // Deep copies: the copy owns its own tables. A copy constructed without the memory for
    // them is empty; an assignment without it leaves the target as it was. Neither can
    // report the failure (a copy has no result): a caller that must know compares what it
    // needs of the copy with the source.
    CKzDict(const CKzDict& other);
    CKzDict& operator=(const CKzDict& other);
    virtual ~CKzDict();

    void Cleanup();
    long FindFieldInfo(unsigned short wFieldID) const;
    long FindStructInfo(unsigned short wStructID) const;
    int SetFieldInfo(const tagFIELDINFO* pInfos, unsigned short nCount, int bReplaceAll);
    int SetStruct(const unsigned short* pwStructIDs, unsigned short nCount, int bReplaceAll);
    int SetStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                       unsigned short nCount, int bReplace);

    // The dictionary's own records, whatever a mapper shows (published by CKzDict2).
    unsigned short GetFieldNumNoMapping(unsigned short wStructID) const;
    unsigned short GetFieldIDNoMapping(unsigned short wStructID, unsigned short wIndex) const;
    tagFIELDINFO* GetFieldInfoNoMapping(unsigned short wFieldID) const;
    tagKZSTRUCT_INFO* GetStructInfoNoMapping(unsigned short wStructID) const;

    // Replaces both tables by deep copies of other's; false (nothing changed) when the
    // memory cannot be had.
    bool CopyTablesFrom(const CKzDict& other);

    tagFIELDINFO* m_pFieldInfos;
    unsigned short m_wFieldInfoNum;
    tagKZSTRUCT_INFO* m_pStructInfos;
    unsigned short m_wStructInfoNum;

private:
    friend class CKzDict2;
    // Its loader indexes the dictionary's own tables once instead of searching them per entry.
    friend class rovodivur::CFielderMapper;
    CKzDict2* m_pExtended;

    // First-match indexes of the two tables (KzDictIndex.cpp); rebuilt by every change of
    // IDs or positions, null until a table is large enough to be worth one.
    bool EnsureIndex(unsigned short nRecords);
    void ReindexFields();
    void ReindexStructs();
    void FreeIndex();
    // Whether every one of the nCount IDs names a registered field.
    bool AllFieldsRegistered(const unsigned short* pwFieldIDs, unsigned short nCount) const;
    // The dictionary part through the writer (which may only count); false when it is full.
    bool WriteCommonPart(rovodivur::ByteWriter& w) const;
    rovodivur::KzDictIndex* m_pIndex;
};

// The legacy dictionary clients create.
class ROVODIVUR_API CKzDict2 : public CKzDict {
public:
    CKzDict2(unsigned short wVersion = 0, unsigned short wBuildNo = 0);
    // A dictionary made in code at a moment given as "Mar 15 2013" and "10:23:45" (the forms
    // of the compiler's date and time macros) or as "2013-03-15 10:23:45": the local calendar
    // time split into version (high 16 bits) and build number (low 16 bits).
    CKzDict2(const char* pszDate, const char* pszTime);
    explicit CKzDict2(const char* pszDateTime);
    // Deep copies: the copy owns its own tables and its own mapper. A copy constructed
    // without the memory for them holds no fields, structures or mapping; an assignment
    // without it changes nothing, version, build number and code pages included. As for
    // CKzDict, neither reports the failure.
    CKzDict2(const CKzDict2& other);
    CKzDict2& operator=(const CKzDict2& other);
    virtual ~CKzDict2();

    unsigned short GetVersion() const { return m_wVersion; }
    unsigned short GetBuildNo() const { return m_wBuildNo; }
    void SetCodePage(unsigned int uData, unsigned int uUser);
    unsigned int GetDataCodePage() const { return m_uDataCodePage; }
    unsigned int GetUserCodePage() const { return m_uUserCodePage; }

    using CKzDict::GetFieldIDNoMapping;
    using CKzDict::GetFieldInfoNoMapping;
    using CKzDict::GetFieldNumNoMapping;
    using CKzDict::GetStructInfoNoMapping;

    // The view of the loaded field mapper where it has an entry, else the own records.
    unsigned short GetMappedFieldNum(unsigned short wStructID) const;
    unsigned short GetMappedFieldID(unsigned short wStructID, unsigned short wIndex) const;
    tagFIELDINFO* GetMappedFieldInfo(unsigned short wFieldID) const;
    tagKZSTRUCT_INFO* GetMappedStructInfo(unsigned short wStructID) const;
    // Turns a position in the mapped structure into the position of the value in the line;
    // always 1.
    int MappingFieldIndex(unsigned short wStructID, unsigned short& wIndex) const;

    // Loads a mapper XML file (null path: empties the mapper) and enables it when bEnable
    // is nonzero.
    int LoadFieldsMapper(const char* pszPath, int bEnable);
    // Empties the mapper and both tables; version, build number and code pages stay.
    void ResetContent();

    // The whole binary image: dictionary part, version, build number, reserved word, mapper.
    virtual int ExportCommon(void* pBuf, unsigned long& dwLen);
    int ExportCommonAndGetUsed(void* const pBuf, unsigned long dwSize, unsigned long& dwUsed) const;
    // The bytes ExportCommon and ExportCommonAndGetUsed need for the whole image as it is now.
    // The export keeps its result (0, dwLen or dwUsed as they were) for a smaller buffer;
    // this is how a caller learns the size to allocate.
    unsigned long GetExportCommonSize() const;
    virtual int ImportCommonAndGetUsed(void* const pBuf, unsigned long dwSize,
                                       unsigned long& dwUsed);
    virtual int ImportCommon(void* const pBuf, unsigned long dwSize);
    // Replaces the whole content by an XML dictionary file.
    virtual int ImportFromXML(const char* pszPath);
    // The same from the dwLen bytes of an XML dictionary in memory (an embedded NUL ends it).
    int ImportFromXMLBuffer(const char* pText, unsigned long dwLen);
    // Extension point of derived dictionaries; null for every name here.
    virtual const char* GetExtendAttrib(const char* pszName);

protected:
    unsigned short m_wVersion;
    unsigned short m_wBuildNo;
    unsigned long m_dwReserved;
    rovodivur::CFielderMapper* m_pMapper;
    unsigned int m_uDataCodePage;
    unsigned int m_uUserCodePage;

private:
    void InitExtension(unsigned short wVersion, unsigned short wBuildNo);
    // The import of both XML forms once the document is parsed.
    int ImportXMLDocument(rovodivur::CXMLDocument& doc);
    // The mapper, created now if the constructor could not; null when memory is short.
    rovodivur::CFielderMapper* EnsureMapper();
    // The whole image through the writer (which may only count); false when it is full.
    bool WriteImage(rovodivur::ByteWriter& w) const;
};

#endif  // ROVODIVUR_KZDICT_H
