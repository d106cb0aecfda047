// CIXDict: the data dictionary of the IX generation, with its mapper.
//
// Built-in fields are keyed by (structure ID, field ID): structure 0 for a global field, else
// the structure a local field belongs to. Built-in structures are ordered lists of field
// references (a request has an even ID, its answer the next odd ID). The mapper overlays
// fields under other IDs, names or hidden flags, structures in other orders (each position
// remembering its place in the built-in layout), and remap rules for received layouts.
//
// The dictionary owns everything registered in it. Pointers returned by lookups stay valid
// until the next call that registers, imports, resets, defragments or loads a mapper. Lookups
// only read, so a complete dictionary may be shared by threads; every other call needs
// exclusive use.
#ifndef ROVODIVUR_IXDICT_H
#define ROVODIVUR_IXDICT_H

#include "IXArray.h"
#include "ROVodiVurExport.h"
#include "ROVodiVurRecords.h"

#pragma pack(push, 1)

// Relocation of one mapped structure: entry k is the 0-based position, in the built-in
// structure, of the field at mapped position k. The array is owned by the dictionary and is as
// long as the mapped structure's reference list.
struct tagIXSTRUCTRELOC {
    unsigned short* m_pFieldIdx;
};

// One remap rule, 19 bytes; the same bytes travel in the dictionary image.
struct tagIXREMAPSTRUCT {
    unsigned short m_wStructID;   // the structure the rule applies to
    unsigned int m_dwOrderStart;  // first field ID of the rule in the order pool
    unsigned int m_dwOrderNum;    // number of field IDs of the rule
    unsigned int m_dwExtStart;    // first replacement descriptor in the extensible pool
    unsigned int m_dwExtNum;      // number of replacement descriptors
    unsigned char m_cHideOther;   // non-zero: fields the order does not list are left out
};

#pragma pack(pop)

extern template class ROVODIVUR_API CIXArray<tagIXSTRUCTRELOC>;
extern template class ROVODIVUR_API CIXArray<tagIXREMAPSTRUCT>;

namespace rovodivur {
class ByteWriter;
class CXMLDocument;
struct IXDictIndex;
}

class ROVODIVUR_API CIXDict {
public:
    CIXDict();
    CIXDict(unsigned short wVersion, unsigned short wBuildNo);
    // Version and build number from the 32-bit local calendar time of a date text such as
    // "Mar 15 2013" and a time text "hh:mm:ss", or of one text "yyyy-mm-dd hh:mm:ss".
    CIXDict(const char* pszDate, const char* pszTime);
    explicit CIXDict(const char* pszDateTime);
    // Deep copies: every table, reference list and relocation is owned by the copy. When the
    // copy cannot be allocated, a copy-constructed dictionary is left empty (settings copied)
    // and an assigned one keeps its previous content.
    CIXDict(const CIXDict& other);
    CIXDict& operator=(const CIXDict& other);
    virtual ~CIXDict();

    unsigned short GetIXCoreVer() const { return m_wIXCoreVer; }
    unsigned short GetDictFormat() const { return m_wDictFormat; }
    void UpdateDictFormat(unsigned short wFormat) { m_wDictFormat = wFormat; }
    // The dictionary version: the low 4 bits of the format word.
    unsigned short GetIXDictVer() const {
        return static_cast<unsigned short>(m_wDictFormat & 0x0F);
    }
    unsigned short GetVersion() const { return m_wVersion; }
    unsigned short GetBuildNo() const { return m_wBuildNo; }
    unsigned long GetExtendAttrib() const { return m_dwExtendAttrib; }
    // (attributes AND NOT dwRemove) OR dwAdd, kept to 32 bits; returns the new value.
    unsigned long ModifyExtendAttrib(unsigned long dwRemove, unsigned long dwAdd);
    void SetCodePage(unsigned int uData, unsigned int uUser);
    unsigned int GetDataCodePage() const { return m_uDataCodePage; }
    unsigned int GetUserCodePage() const { return m_uUserCodePage; }

    // Registration. Fields must be registered before the structures that reference them.
    int RegisterFieldInfos(const tagFIELDINFO* pFields, long nCount, int bReplace);
    int RegisterStructAndFields(unsigned short wStructID, tagFIELDREF* pRefs, long nCount,
                                int bReplace);
    // Empties the built-in content (and, when bResetMapper is set, the mapped fields,
    // structures and relocations); settings and remap rules stay.
    void ResetDictContent(int bResetMapper);
    // Keeps only complete request/answer pairs and the fields they reference.
    void Defragment();

    // Built-in lookups: linear scans in registration order, first match wins.
    long FindBuildinFieldIndex(unsigned short wStructID, unsigned short wFieldID) const;
    tagFIELDINFO* FindBuildinFieldInfo(unsigned short wStructID, unsigned short wFieldID) const;
    tagFIELDINFO* FindBuildinFieldInfo(unsigned short wFieldID) const;
    tagFIELDINFO* FindBuildinFieldInfoByIndex(long nIndex) const;
    long FindAnalogousBuildinFieldIndex(tagFIELDINFO* pInfo) const;
    long FindBuildinStructIndex(unsigned short wStructID) const;
    tagIXSTRUCTINFO* FindBuildinStructInfo(unsigned short wStructID) const;
    long GetBuildinStructNum() const;
    unsigned short GetBuildinStructID(long nIndex) const;

    // Lookups that consult the active mapper first when bUseMapper is set.
    tagFIELDINFO* GetFieldInfoWithMap(unsigned short wStructID, unsigned short wFieldID,
                                      int bUseMapper) const;
    int GetStructInfoWithMap(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                             unsigned short* pwFieldIdxs, unsigned short& wFieldNum,
                             int bUseMapper) const;
    // Applies the remap rule of a structure to a layout held by the caller: wFieldNum (at
    // most 128) references and relocation indexes in arrays of max(nMaxRefs, wFieldNum)
    // entries and, optionally, wFieldNum descriptors indexed by relocation index. A rule that
    // would make the layout overrun any of them is refused (0, layout unchanged).
    int RemapStructInfo(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                        unsigned short* pwFieldIdxs, tagFIELDINFO* pFieldInfos,
                        unsigned short& wFieldNum) const;

    // Binary image. The fourth arguments are reserved and ignored.
    int ExportToBuf(void* const pBuf, unsigned long dwBufSize, unsigned short wFormat,
                    unsigned long dwReserved, unsigned long& dwUsed) const;
    // The bytes ExportToBuf needs for this format word and the dictionary as it is now; 0 when
    // no buffer takes it (a table of 65535 or more entries). ExportToBuf keeps its result (0,
    // dwUsed 0) for a smaller buffer; this is how a caller learns the size to allocate.
    unsigned long GetExportSize(unsigned short wFormat) const;
    int ImportFromBuf(void* const pBuf, unsigned long dwBufSize, int bNoFormatWord,
                      unsigned long dwReserved, unsigned long& dwUsed);
    int ImportFromBuf(void* const pBuf, unsigned long dwBufSize, int bNoFormatWord,
                      unsigned long dwReserved);

    // XML dictionary file; replaces the built-in content and the mapped fields and structures.
    int ImportFromXML(const char* pszPath);
    // The same from the dwLen bytes of an XML dictionary in memory (an embedded NUL ends it).
    int ImportFromXMLBuffer(const char* pText, unsigned long dwLen);
    // Mapper file; a null path only empties the mapped fields and structures.
    int LoadMapper(const char* pszPath, int bActivate);

protected:
    int LoadMapperFromFile(const char* pszPath, int bActivate);
    // Frees the mapped fields, structures and relocations; remap rules and the active flag
    // stay.
    void ResetMapperContent();
    tagFIELDINFO* GetMappedFieldInfo(unsigned short wStructID, unsigned short wFieldID) const;
    int MapMappedStructInfo(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                            unsigned short* pwFieldIdxs, unsigned short& wFieldNum) const;
    int RemapMappedStructInfo(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                              unsigned short* pwFieldIdxs, tagFIELDINFO* pFieldInfos,
                              unsigned short& wFieldNum) const;
    void AppendMappedFieldInfo(tagFIELDINFO* pInfo);
    void AppendMappedStructInfo(unsigned short wStructID, unsigned short* pwFieldIDs,
                                unsigned short* pwFieldIdxs, unsigned short wFieldNum);
    // The mapper section of the image, written and read with the image's format word.
    int ExportMapperAndGetUsed(void* pBuf, unsigned long dwBufSize, unsigned short wFormat,
                               unsigned long& dwUsed) const;
    int ImportMapperAndGetUsed(const void* pBuf, unsigned long dwBufSize, unsigned short wFormat,
                               unsigned long& dwUsed);

    CIXArray<tagFIELDINFO> m_aBuildinFields;
    CIXArray<tagIXSTRUCTINFO> m_aBuildinStructs;
    unsigned short m_wIXCoreVer;
    unsigned short m_wDictFormat;
    unsigned short m_wVersion;
    unsigned short m_wBuildNo;
    unsigned int m_dwExtendAttrib;
    unsigned char m_byReserved[32];
    unsigned int m_uDataCodePage;
    unsigned int m_uUserCodePage;
    int m_bMapperActive;
    CIXArray<tagFIELDINFO> m_aMappedFields;
    CIXArray<tagIXSTRUCTINFO> m_aMappedStructs;
    CIXArray<tagIXSTRUCTRELOC> m_aStructRelocs;
    CIXArray<tagIXREMAPSTRUCT> m_aRemapStructs;
    CIXArray<unsigned short> m_awOrderFieldIDs;
    CIXArray<tagFIELDINFO> m_aExtensibleFields;

private:
    void InitSettings(unsigned short wVersion, unsigned short wBuildNo);
    // The import of both XML forms once the document is parsed.
    int ImportXMLDocument(rovodivur::CXMLDocument& doc);
    void CopySettingsFrom(const CIXDict& other);
    // Copies every table of other into this dictionary, whose tables are empty; false (tables
    // empty again) when an allocation failed.
    bool CopyContentFrom(const CIXDict& other);
    void FreeAllTables();
    // Appends a remap rule with its order run and descriptor run (the rule's starts are the
    // pools' current counts); false, with all three tables as before, on allocation failure.
    bool AppendRemapRule(const tagIXREMAPSTRUCT& rule, const unsigned short* pwOrder,
                         const tagFIELDINFO* pFields);
    // The image and its mapper section through the writer (which may only count); false
    // when it is full or a table cannot be written.
    bool WriteImage(rovodivur::ByteWriter& w, unsigned short wFormat) const;
    bool WriteMapperSection(rovodivur::ByteWriter& w, unsigned short wFormat) const;

    // First-match indexes of the built-in and mapped tables (IXDictIndex.cpp): rebuilt by
    // every change of keys or positions, extended by appends, null until a table is large
    // enough to be worth one. Lookups search linearly where an index does not cover.
    long FindMappedFieldIndex(unsigned short wStructID, unsigned short wFieldID) const;
    long FindMappedStructIndex(unsigned short wStructID) const;
    bool EnsureIndex(long lRecords);
    void ReindexBuildinFields(bool bAppended);
    void ReindexBuildinStructs(bool bAppended);
    void ReindexMapped(bool bAppended);
    void ReindexAll();
    void FreeIndex();
    rovodivur::IXDictIndex* m_pIndex = nullptr;
};

#endif  // ROVODIVUR_IXDICT_H
