// The binary image of a CIXDict. Its layout depends on the image version (the low 4 bits of
// the format word): versions 0 to 2 know no structure-local fields, versions 1 to 3 no
// structures, versions below 3 no remap tables and (when reading) no reserved block.
//
// Images are untrusted: every count is checked against the bytes that remain before anything
// is allocated or copied, so a hostile image fails and never reads past its size.
#include "IXDict.h"

#include <cstring>

#include "ix/IXDictTables.h"
#include "ix/IXImageRecords.h"
#include "util/Alloc.h"

namespace {

using rovodivur::ByteReader;
using rovodivur::ByteWriter;

// Counts in the image are 16-bit; 65535 itself is refused.
constexpr long kMaxImageCount = 65535;

inline unsigned ImageVersion(unsigned short wFormat) {
    return wFormat & 0x0F;
}
inline bool HasStructures(unsigned v) {
    return v == 0 || v >= 4;
}

// Reads the structure section into the empty table. The count is set only when every
// structure was read; on failure the lists read so far are freed again.
bool ReadStructures(ByteReader& r, bool bFieldIDsOnly, CIXArray<tagIXSTRUCTINFO>& aStructs) {
    const std::size_t nRefSize = bFieldIDsOnly ? 2 : 6;
    uint16_t wStructs;
    // Every entry has at least its 4-byte head.
    if (!r.ReadU16(wStructs) || !r.HasRecords(wStructs, 4) || !aStructs.Expand(wStructs))
        return false;
    long lRead = 0;
    bool bOk = true;
    for (; lRead < wStructs; ++lRead) {
        uint16_t wNum = 0, wID;
        r.ReadU16(wNum);
        if (!r.ReadU16(wID) || !r.HasRecords(wNum, nRefSize)) {
            bOk = false;
            break;
        }
        tagFIELDREF* pRefs = wNum ? rovodivur::RvAllocArray<tagFIELDREF>(wNum) : nullptr;
        if (wNum && !pRefs) {
            bOk = false;
            break;
        }
        for (uint16_t k = 0; k < wNum; ++k) {
            uint16_t wStructID = 0, wFieldID = 0, wAliasID = 0;
            if (!bFieldIDsOnly) r.ReadU16(wStructID);
            r.ReadU16(wFieldID);
            if (!bFieldIDsOnly) r.ReadU16(wAliasID);
            pRefs[k] = {wStructID, wFieldID, wAliasID};
        }
        aStructs[lRead].m_wStructID = wID;
        aStructs[lRead].m_wFieldNum = wNum;
        aStructs[lRead].m_pFieldRefs = pRefs;
    }
    if (!bOk) {
        for (long i = 0; i < lRead; ++i) rovodivur::RvFree(aStructs[i].m_pFieldRefs);
        return false;
    }
    aStructs.SetCount(wStructs);
    return true;
}

}  // namespace

bool CIXDict::WriteImage(ByteWriter& w, unsigned short wFormat) const {
    const unsigned v = ImageVersion(wFormat);
    if (v != 0 && !w.WriteU16(wFormat)) return false;

    const long lFields = m_aBuildinFields.GetCount();
    if (lFields >= kMaxImageCount) return false;
    const std::size_t nCountPos = w.Position();
    if (!w.WriteU16(0)) return false;
    // Older readers know only global fields: version 3 drops the local ones, versions 0 to 2
    // write a local field as a global one while its ID is still free.
    rovodivur::FieldIDSet globalIDs, writtenIDs;
    if (v <= 2)
        for (long i = 0; i < lFields; ++i)
            if (m_aBuildinFields[i].m_wStructID == 0) globalIDs.Add(m_aBuildinFields[i].m_wFieldID);
    unsigned short wWritten = 0;
    for (long i = 0; i < lFields; ++i) {
        tagFIELDINFO info = m_aBuildinFields[i];
        if (v <= 3 && info.m_wStructID != 0) {
            if (v == 3 || globalIDs.Has(info.m_wFieldID) || writtenIDs.Has(info.m_wFieldID))
                continue;
            info.m_wStructID = 0;
        }
        if (!rovodivur::WriteConvertedFieldRecord(w, info, m_uDataCodePage, m_uUserCodePage))
            return false;
        writtenIDs.Add(info.m_wFieldID);
        ++wWritten;
    }
    w.RewriteU16(nCountPos, wWritten);

    if (HasStructures(v)) {
        const long lStructs = m_aBuildinStructs.GetCount();
        if (lStructs >= kMaxImageCount || !w.WriteU16(static_cast<uint16_t>(lStructs)))
            return false;
        for (long i = 0; i < lStructs; ++i) {
            const tagIXSTRUCTINFO& s = m_aBuildinStructs[i];
            if (!w.WriteU16(s.m_wFieldNum) || !w.WriteU16(s.m_wStructID)) return false;
            for (unsigned short r = 0; r < s.m_wFieldNum; ++r) {
                const tagFIELDREF& ref = s.m_pFieldRefs[r];
                bool bOk = v == 0 ? w.WriteU16(ref.m_wFieldID)
                                  : w.WriteU16(ref.m_wStructID) && w.WriteU16(ref.m_wFieldID) &&
                                        w.WriteU16(ref.m_wAliasID);
                if (!bOk) return false;
            }
        }
    }

    if (!w.WriteU16(m_wVersion) || !w.WriteU16(m_wBuildNo) || !w.WriteU32(m_dwExtendAttrib))
        return false;
    return WriteMapperSection(w, wFormat) && w.WriteBytes(m_byReserved, sizeof(m_byReserved));
}

int CIXDict::ExportToBuf(void* const pBuf, unsigned long dwBufSize, unsigned short wFormat,
                         unsigned long, unsigned long& dwUsed) const {
    dwUsed = 0;
    if (!pBuf || dwBufSize == 0) return 0;
    ByteWriter w(pBuf, dwBufSize);
    if (!WriteImage(w, wFormat)) return 0;
    dwUsed = w.Position();
    return 1;
}

unsigned long CIXDict::GetExportSize(unsigned short wFormat) const {
    ByteWriter counter = ByteWriter::Counter();
    return WriteImage(counter, wFormat) ? static_cast<unsigned long>(counter.Position()) : 0;
}

int CIXDict::ImportFromBuf(void* const pBuf, unsigned long dwBufSize, int bNoFormatWord,
                           unsigned long dwReserved) {
    unsigned long dwUsed = 0;
    return ImportFromBuf(pBuf, dwBufSize, bNoFormatWord, dwReserved, dwUsed);
}

int CIXDict::ImportFromBuf(void* const pBuf, unsigned long dwBufSize, int bNoFormatWord,
                           unsigned long, unsigned long& dwUsed) {
    m_wDictFormat = rovodivur::kInitialDictFormat;
    m_wVersion = 0;
    m_wBuildNo = 0;
    m_dwExtendAttrib = 0;
    ResetDictContent(1);
    std::memset(m_byReserved, 0, sizeof(m_byReserved));
    dwUsed = 0;
    if (!pBuf || dwBufSize == 0) return 0;

    ByteReader r(pBuf, dwBufSize);
    m_wDictFormat = 0;
    if (!bNoFormatWord) {
        uint16_t wFormat;
        // Too short even for the format word: an empty image.
        if (!r.ReadU16(wFormat)) return 1;
        m_wDictFormat = wFormat;
    }
    const unsigned v = ImageVersion(m_wDictFormat);

    uint16_t wFields;
    if (!r.ReadU16(wFields) || !r.HasRecords(wFields, rovodivur::kFieldRecordSize)) return 0;
    if (wFields > 0) {
        tagFIELDINFO* pFields = rovodivur::RvAllocArray<tagFIELDINFO>(wFields);
        if (!pFields) return 0;
        for (uint16_t i = 0; i < wFields; ++i) rovodivur::ReadFieldRecord(r, pFields[i]);
        // Without a format word a later record replaces an earlier one with the same key.
        int bRegistered = RegisterFieldInfos(pFields, wFields, bNoFormatWord);
        rovodivur::RvFree(pFields);
        if (!bRegistered) return 0;
    }
    if (m_uDataCodePage != m_uUserCodePage)
        for (long i = 0; i < m_aBuildinFields.GetCount(); ++i)
            rovodivur::ConvertDescription(m_aBuildinFields[i], m_uDataCodePage, m_uUserCodePage,
                                          true);

    if (HasStructures(v) && !ReadStructures(r, v == 0, m_aBuildinStructs)) return 0;

    // The trailer may be cut short (success with what was read); a complete one is followed
    // by the mapper section.
    auto consumed = [&]() {
        ReindexAll();
        dwUsed = r.Position();
        return 1;
    };
    uint16_t w16;
    uint32_t dw32;
    if (!r.ReadU16(w16)) return consumed();
    m_wVersion = w16;
    if (!r.ReadU16(w16)) return consumed();
    m_wBuildNo = w16;
    if (!r.ReadU32(dw32)) return consumed();
    m_dwExtendAttrib = dw32;

    unsigned long dwMapper = 0;
    if (!ImportMapperAndGetUsed(r.Current(), r.Remaining(), m_wDictFormat, dwMapper) ||
        !r.Skip(dwMapper))
        return 0;
    // Readers of versions below 3 did not know the reserved block.
    if (v >= 3 && r.Remaining() >= sizeof(m_byReserved))
        r.ReadBytes(m_byReserved, sizeof(m_byReserved));
    return consumed();
}
