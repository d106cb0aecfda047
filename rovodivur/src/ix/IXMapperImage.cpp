// The mapper section of the IX dictionary image: mapped fields, mapped structures with their
// relocations, and from image version 3 on the three remap tables. Like the rest of the image
// it is untrusted when read: counts are checked against the bytes that remain first.
#include "IXDict.h"

#include "ix/IXDictTables.h"
#include "ix/IXImageRecords.h"
#include "util/Alloc.h"

namespace {

using rovodivur::ByteReader;
using rovodivur::ByteWriter;

// Only the low 4 bits count: 0x0013 is version 3 and has the tables, 0x0010 is version 0 and has
// none.
inline bool HasRemapTables(unsigned short wFormat) {
    return (wFormat & 0x0F) >= 3;
}

// Replaces a plain table with count records read by readOne; false when the count does not
// fit in what remains or the table cannot be allocated.
template <class T, class ReadOne>
bool ReadCountedTable(ByteReader& r, std::size_t nRecordSize, CIXArray<T>& aTable,
                      ReadOne readOne) {
    // The size check covers all records at once, three 19-byte rules needing 57 bytes, which is
    // why readOne returns no status.
    uint32_t dwCount;
    if (!r.ReadU32(dwCount) || !r.HasRecords(dwCount, nRecordSize)) return false;
    // Cleared only after the check, so a count that does not fit leaves the old contents, while a
    // failed Expand leaves the table empty.
    aTable.Zero();
    if (dwCount == 0) return true;
    if (!aTable.Expand(static_cast<long>(dwCount))) return false;
    for (uint32_t i = 0; i < dwCount; ++i) readOne(aTable[i]);
    // Set last, so the table never counts records that are not filled yet.
    aTable.SetCount(static_cast<long>(dwCount));
    return true;
}

}  // namespace

int CIXDict::ExportMapperAndGetUsed(void* pBuf, unsigned long dwBufSize, unsigned short wFormat,
                                    unsigned long& dwUsed) const {
    dwUsed = 0;
    if (!pBuf || dwBufSize < 2) return 0;
    ByteWriter w(pBuf, dwBufSize);
    if (!WriteMapperSection(w, wFormat)) return 0;
    dwUsed = w.Position();
    return 1;
}

bool CIXDict::WriteMapperSection(ByteWriter& w, unsigned short wFormat) const {
    const long lFields = m_aMappedFields.GetCount();
    if (lFields > 65535 || !w.WriteU16(static_cast<uint16_t>(lFields))) return false;
    for (long i = 0; i < lFields; ++i)
        if (!rovodivur::WriteConvertedFieldRecord(w, m_aMappedFields[i], m_uDataCodePage,
                                                  m_uUserCodePage))
            return false;

    const long lStructs = m_aMappedStructs.GetCount();
    if (lStructs > 65535 || !w.WriteU16(static_cast<uint16_t>(lStructs))) return false;
    for (long i = 0; i < lStructs; ++i) {
        const tagIXSTRUCTINFO& s = m_aMappedStructs[i];
        if (!w.WriteU16(s.m_wFieldNum) || !w.WriteU16(s.m_wStructID)) return false;
        // The image keeps only the field ID of a mapped reference.
        for (unsigned short k = 0; k < s.m_wFieldNum; ++k)
            if (!w.WriteU16(s.m_pFieldRefs[k].m_wFieldID)) return false;
        const unsigned short* pwIdx = m_aStructRelocs[i].m_pFieldIdx;
        for (unsigned short k = 0; k < s.m_wFieldNum; ++k)
            if (!w.WriteU16(pwIdx[k])) return false;
    }

    if (HasRemapTables(wFormat)) {
        const long lRules = m_aRemapStructs.GetCount();
        if (!w.WriteU32(static_cast<uint32_t>(lRules))) return false;
        for (long i = 0; i < lRules; ++i)
            if (!rovodivur::WriteRemapRecord(w, m_aRemapStructs[i])) return false;
        const long lOrder = m_awOrderFieldIDs.GetCount();
        if (!w.WriteU32(static_cast<uint32_t>(lOrder))) return false;
        for (long i = 0; i < lOrder; ++i)
            if (!w.WriteU16(m_awOrderFieldIDs[i])) return false;
        const long lExt = m_aExtensibleFields.GetCount();
        if (!w.WriteU32(static_cast<uint32_t>(lExt))) return false;
        for (long i = 0; i < lExt; ++i)
            if (!rovodivur::WriteConvertedFieldRecord(w, m_aExtensibleFields[i], m_uDataCodePage,
                                                      m_uUserCodePage))
                return false;
    }
    return true;
}

// Replaces the mapped tables with the section at pBuf and reports its length, which the caller
// needs to find what follows. A null or too short buffer is refused before anything is reset.
int CIXDict::ImportMapperAndGetUsed(const void* pBuf, unsigned long dwBufSize,
                                    unsigned short wFormat, unsigned long& dwUsed) {
    using namespace rovodivur;
    dwUsed = 0;
    if (!pBuf || dwBufSize < 2) return 0;
    // Must come before the reads: the field loop fills from record 0, and structures are appended
    // to whatever is in the table.
    ResetMapperContent();
    ByteReader r(pBuf, dwBufSize);

    uint16_t wFields;
    if (!r.ReadU16(wFields) || !r.HasRecords(wFields, kFieldRecordSize)) return 0;
    if (wFields) {
        if (!m_aMappedFields.Expand(wFields)) return 0;
        for (uint16_t i = 0; i < wFields; ++i) {
            ReadFieldRecord(r, m_aMappedFields[i]);
            ConvertDescription(m_aMappedFields[i], m_uDataCodePage, m_uUserCodePage, true);
        }
        // The loop wrote into expanded storage beyond the count; this makes those records part of
        // the table.
        m_aMappedFields.SetCount(wFields);
    }

    uint16_t wStructs;
    // Every entry has at least its 4-byte head.
    if (!r.ReadU16(wStructs) || !r.HasRecords(wStructs, 4)) return 0;
    // Structures vary in length, so the check above covers just the heads and each reference list
    // is checked again once its count is known.
    for (uint16_t i = 0; i < wStructs; ++i) {
        uint16_t wNum = 0, wID;
        r.ReadU16(wNum);
        // Field IDs and relocation indexes: four bytes per reference.
        if (!r.ReadU16(wID) || !r.HasRecords(wNum, 4)) return 0;
        tagFIELDREF* pRefs = wNum ? RvAllocArray<tagFIELDREF>(wNum) : nullptr;
        unsigned short* pwIdx = wNum ? RvAllocArray<unsigned short>(wNum) : nullptr;
        const char* pszFailed = nullptr;
        // The lists are handed over before they are filled. From then on the tables own them, and
        // the loops below write through the same pointers.
        if ((wNum && (!pRefs || !pwIdx)) ||
            !AppendMappedStructRecords(m_aMappedStructs, m_aStructRelocs, wID, wNum, pRefs, pwIdx,
                                       &pszFailed)) {
            RvFree(pRefs);
            RvFree(pwIdx);
            return 0;
        }
        // The counts were checked above: these reads cannot fail.
        uint16_t w16 = 0;
        // Two separate passes, because the image holds all field IDs of a structure before its
        // first relocation index.
        for (uint16_t k = 0; k < wNum; ++k) {
            r.ReadU16(w16);
            pRefs[k] = {0, w16, 0};
        }
        for (uint16_t k = 0; k < wNum; ++k) {
            r.ReadU16(w16);
            pwIdx[k] = w16;
        }
    }
    // One rebuild after the whole batch, in place of one per appended structure.
    ReindexMapped(false);

    if (HasRemapTables(wFormat)) {
        // The && chain fixes the sequence rules, order IDs, extensible fields, and stops at the
        // first failure; a table skipped or swapped would shift all later reads.
        bool bRead =
            ReadCountedTable(r, kRemapRecordSize, m_aRemapStructs,
                             [&r](tagIXREMAPSTRUCT& rule) { ReadRemapRecord(r, rule); }) &&
            ReadCountedTable(r, 2, m_awOrderFieldIDs,
                             [&r](unsigned short& wID) {
                                 uint16_t w16 = 0;
                                 r.ReadU16(w16);
                                 wID = w16;
                             }) &&
            ReadCountedTable(r, kFieldRecordSize, m_aExtensibleFields, [&](tagFIELDINFO& info) {
                ReadFieldRecord(r, info);
                // Undoes the conversion made on export, so the table holds user code page text
                // like the mapped fields.
                ConvertDescription(info, m_uDataCodePage, m_uUserCodePage, true);
            });
        if (!bRead) return 0;
    }
    // Reached only when every section was read; the mapped lookups and the remap do nothing until
    // this is set.
    m_bMapperActive = 1;
    dwUsed = r.Position();
    return 1;
}
