// The field mapper of a legacy dictionary: a display view that renames fields, changes their
// hidden flags and reorders or thins out structures, without touching the dictionary. The
// mapped lookups of CKzDict2 ask it first; while it is disabled or has no entry they fall
// back to the dictionary's own records. Its index maps turn a position in a mapped
// structure back into the position of the value in a message line.
//
// Owned by its CKzDict2 (created with it, destroyed with it); the owner must outlive it.
#ifndef ROVODIVUR_LEGACY_FIELDERMAPPER_H
#define ROVODIVUR_LEGACY_FIELDERMAPPER_H

#include "KzDict.h"
#include "dictfile/FirstMatchIndex.h"

namespace rovodivur {

class CFielderMapper {
public:
    explicit CFielderMapper(CKzDict2* pOwner);
    CFielderMapper(const CFielderMapper&) = delete;
    CFielderMapper& operator=(const CFielderMapper&) = delete;
    ~CFielderMapper();

    // Replaces the content and the enabled flag by deep copies of other's; false (nothing
    // changed) when memory is short. The owner stays.
    bool CopyContentFrom(const CFielderMapper& other);

    // Reads a mapper XML file against the owner's own records; null path: empties the
    // mapper and succeeds. 0 when the file cannot be loaded or memory is short (the mapper
    // is then empty and the enabled flag unchanged).
    int LoadMapper(const char* pszPath, int bEnable);
    // Frees every record, structure, field list and index map; the enabled flag stays.
    void ResetMapperContent();

    // Answers only while enabled and mapping the structure or field.
    int QueryFieldNum(unsigned short wStructID, unsigned short& wNum) const;
    int QueryFieldID(unsigned short wStructID, unsigned short wIndex,
                     unsigned short& wFieldID) const;
    tagFIELDINFO* QueryFieldInfo(unsigned short wFieldID) const;
    tagKZSTRUCT_INFO* QueryStructInfo(unsigned short wStructID) const;
    // An index at or beyond the mapped count answers 0 and leaves wIndex unchanged.
    int QueryFieldIndex(unsigned short wStructID, unsigned short& wIndex) const;
    // As QueryFieldInfo, enabled or not.
    tagFIELDINFO* FindMappedFieldInfo(unsigned short wFieldID) const;

    // Appends a copy; false (mapper unchanged) at 65535 entries or when memory is short.
    bool AppendMappedFieldInfo(const tagFIELDINFO* pRecord);
    // Appends a structure with its own copies of both arrays of wNum entries; false (mapper
    // unchanged) when an array is null, at 65535 structures or when memory is short.
    bool AppendMappedStructInfo(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                const unsigned short* pwIndexMap, unsigned short wNum);

    // The mapper part of the dictionary image; descriptions in the owner's data code page.
    int ExportMapperAndGetUsed(void* pBuf, unsigned long dwSize, unsigned long& dwUsed) const;
    // The same through the writer (which may only count); false when it is full.
    bool WriteMapperPart(ByteWriter& w) const;
    // Replaces the content; a successful import enables the mapper.
    int ImportMapperAndGetUsed(void* const pBuf, unsigned long dwSize, unsigned long& dwUsed);

private:
    // Rebuilds both indexes after the tables were written directly.
    void Reindex();
    long FindMappedStruct(unsigned short wStructID) const;
    long FindEnabledStruct(unsigned short wStructID) const;

    CKzDict2* m_pOwner;
    int m_bEnabled;
    tagFIELDINFO* m_pFieldInfo;
    unsigned short m_wFieldNum;
    tagKZSTRUCT_INFO* m_pStructInfo;
    unsigned short** m_ppIndexMap;
    unsigned short m_wStructNum;
    // First-match indexes of the two tables, kept by every change (dictfile/FirstMatchIndex.h).
    FirstMatchIndex m_fieldIndex;
    FirstMatchIndex m_structIndex;
};

}  // namespace rovodivur

#endif  // ROVODIVUR_LEGACY_FIELDERMAPPER_H
