// The binary image of a legacy dictionary: the dictionary part (CKzDict), the extension part
// (version, build number, reserved word) and the mapper part (CFielderMapper).
#include "legacy/KzDictImage.h"

#include <cstring>

#include "codecs/CodePage.h"
#include "legacy/FielderMapper.h"
#include "legacy/KzDictTables.h"
#include "util/Alloc.h"

namespace rovodivur {

namespace {

// Bytes of a structure entry before its IDs: field count and structure ID. A count of
// entries is checked against it before the table for them is allocated.
constexpr std::size_t kStructHeadSize = 4;

bool WriteFieldRecord(ByteWriter& w, const tagFIELDINFO& info, const ImageCodePages& cp) {
    // The record in memory is not changed; only the copy in the image is converted.
    char desc[sizeof(info.m_szDesc)];
    std::memcpy(desc, info.m_szDesc, sizeof(desc));
    desc[sizeof(desc) - 1] = '\0';
    ConvertFieldCodePage(desc, sizeof(desc), cp.uData, cp.uUser, 0);
    return w.WriteU16(info.m_wFieldID) && w.WriteU8(info.m_cType) && w.WriteU8(info.m_cAlign) &&
           w.WriteU16(info.m_wWidth) && w.WriteBytes(desc, sizeof(desc)) &&
           w.WriteU8(info.m_cHidden) && w.WriteU8(info.m_cCache) && w.WriteU16(info.m_wStructID) &&
           w.WriteBytes(info.m_cReserved, sizeof(info.m_cReserved));
}

bool ReadFieldRecord(ByteReader& r, tagFIELDINFO& info, const ImageCodePages& cp) {
    // The record is packed, so its members are filled by value, never through a reference.
    uint16_t wFieldID, wWidth, wStructID;
    uint8_t cType, cAlign, cHidden, cCache;
    if (!(r.ReadU16(wFieldID) && r.ReadU8(cType) && r.ReadU8(cAlign) && r.ReadU16(wWidth) &&
          r.ReadBytes(info.m_szDesc, sizeof(info.m_szDesc)) && r.ReadU8(cHidden) &&
          r.ReadU8(cCache) && r.ReadU16(wStructID) &&
          r.ReadBytes(info.m_cReserved, sizeof(info.m_cReserved))))
        return false;
    info.m_wFieldID = wFieldID;
    info.m_cType = cType;
    info.m_cAlign = cAlign;
    info.m_wWidth = wWidth;
    info.m_cHidden = cHidden;
    info.m_cCache = cCache;
    info.m_wStructID = wStructID;
    // An image caption need not be terminated; the conversion below reads it as a text.
    TerminateDesc(info);
    ConvertFieldCodePage(info.m_szDesc, sizeof(info.m_szDesc), cp.uData, cp.uUser, 1);
    return true;
}

}  // namespace

ImageCodePages CodePagesOf(const CKzDict2* pDict) {
    // A registry without an extension has the code pages of a new dictionary.
    if (!pDict) return {kGbkCodePage, kGbkCodePage};
    return {pDict->GetDataCodePage(), pDict->GetUserCodePage()};
}

bool WriteFieldBlock(ByteWriter& w, const tagFIELDINFO* pInfos, unsigned short wNum,
                     const ImageCodePages& cp) {
    if (!w.WriteU16(wNum)) return false;
    for (unsigned short i = 0; i < wNum; ++i)
        if (!WriteFieldRecord(w, pInfos[i], cp)) return false;
    return true;
}

bool ReadFieldBlock(ByteReader& r, tagFIELDINFO*& pInfos, unsigned short& wNum,
                    const ImageCodePages& cp) {
    ByteReader start = r;
    uint16_t n;
    if (!r.ReadU16(n) || !r.HasRecords(n, kFieldRecordSize)) {
        r = start;
        return false;
    }
    tagFIELDINFO* p = nullptr;
    if (n) {
        p = RvAllocArray<tagFIELDINFO>(n);
        if (!p) {
            r = start;
            return false;
        }
        // Cannot run short: the room for all n records was checked above.
        for (uint16_t i = 0; i < n; ++i) ReadFieldRecord(r, p[i], cp);
    }
    pInfos = p;
    wNum = n;
    return true;
}

bool WriteStructEntry(ByteWriter& w, const tagKZSTRUCT_INFO& info,
                      const unsigned short* pwIndexMap) {
    if (!w.WriteU16(info.m_wFieldNum) || !w.WriteU16(info.m_wStructID)) return false;
    for (unsigned short k = 0; k < info.m_wFieldNum; ++k)
        if (!w.WriteU16(info.m_pwFieldIDs[k])) return false;
    if (pwIndexMap)
        for (unsigned short k = 0; k < info.m_wFieldNum; ++k)
            if (!w.WriteU16(pwIndexMap[k])) return false;
    return true;
}

bool ReadStructHead(ByteReader& r, unsigned short& wNum, unsigned short& wStructID) {
    return r.ReadU16(wNum) && r.ReadU16(wStructID);
}

bool ReadIDList(ByteReader& r, unsigned short wNum, unsigned short*& pIDs) {
    if (!r.HasRecords(wNum, sizeof(uint16_t))) return false;
    unsigned short* p = nullptr;
    if (wNum) {
        p = RvAllocArray<unsigned short>(wNum);
        if (!p) return false;
        for (unsigned short k = 0; k < wNum; ++k) r.ReadU16(p[k]);
    }
    pIDs = p;
    return true;
}

bool CFielderMapper::WriteMapperPart(ByteWriter& w) const {
    if (!WriteFieldBlock(w, m_pFieldInfo, m_wFieldNum, CodePagesOf(m_pOwner))) return false;
    if (!w.WriteU16(m_wStructNum)) return false;
    for (unsigned short i = 0; i < m_wStructNum; ++i)
        if (!WriteStructEntry(w, m_pStructInfo[i], m_ppIndexMap[i])) return false;
    return true;
}

int CFielderMapper::ExportMapperAndGetUsed(void* pBuf, unsigned long dwSize,
                                           unsigned long& dwUsed) const {
    dwUsed = 0;
    if (!pBuf) return 0;
    ByteWriter w(pBuf, dwSize);
    if (!WriteMapperPart(w)) return 0;
    dwUsed = w.Position();
    return 1;
}

int CFielderMapper::ImportMapperAndGetUsed(void* const pBuf, unsigned long dwSize,
                                           unsigned long& dwUsed) {
    dwUsed = 0;
    if (!pBuf || dwSize == 0) return 0;
    ResetMapperContent();
    ByteReader r(pBuf, dwSize);
    if (!ReadFieldBlock(r, m_pFieldInfo, m_wFieldNum, CodePagesOf(m_pOwner))) return 0;
    uint16_t nStructs;
    if (!r.ReadU16(nStructs) || !r.HasRecords(nStructs, kStructHeadSize)) return 0;
    if (nStructs) {
        m_pStructInfo = RvAllocArray<tagKZSTRUCT_INFO>(nStructs);
        m_ppIndexMap = RvAllocArray<unsigned short*>(nStructs);
        if (!m_pStructInfo || !m_ppIndexMap) return 0;
    }
    // The count grows entry by entry, so a failure leaves only complete structures behind.
    for (uint16_t i = 0; i < nStructs; ++i) {
        unsigned short wNum, wStructID;
        unsigned short* pIDs;
        unsigned short* pMap;
        if (!ReadStructHead(r, wNum, wStructID) || !ReadIDList(r, wNum, pIDs)) return 0;
        if (!ReadIDList(r, wNum, pMap)) {
            RvFree(pIDs);
            return 0;
        }
        m_pStructInfo[i].m_wStructID = wStructID;
        m_pStructInfo[i].m_wFieldNum = wNum;
        m_pStructInfo[i].m_pwFieldIDs = pIDs;
        m_ppIndexMap[i] = pMap;
        m_wStructNum = static_cast<unsigned short>(i + 1);
    }
    m_bEnabled = 1;
    Reindex();
    dwUsed = r.Position();
    return 1;
}

}  // namespace rovodivur

using rovodivur::ByteReader;
using rovodivur::ByteWriter;

bool CKzDict::WriteCommonPart(ByteWriter& w) const {
    if (!rovodivur::WriteFieldBlock(w, m_pFieldInfos, m_wFieldInfoNum,
                                    rovodivur::CodePagesOf(m_pExtended)))
        return false;
    if (!w.WriteU16(m_wStructInfoNum)) return false;
    for (unsigned short i = 0; i < m_wStructInfoNum; ++i)
        if (!rovodivur::WriteStructEntry(w, m_pStructInfos[i], nullptr)) return false;
    return true;
}

int CKzDict::ExportCommonSafe(void* pBuf, unsigned long dwSize, unsigned long& dwUsed) const {
    dwUsed = 0;
    if (!pBuf || dwSize < 2) return 0;
    ByteWriter w(pBuf, dwSize);
    if (!WriteCommonPart(w)) return 0;
    dwUsed = w.Position();
    return 1;
}

unsigned long CKzDict::GetExportCommonSafeSize() const {
    ByteWriter counter = ByteWriter::Counter();
    return WriteCommonPart(counter) ? static_cast<unsigned long>(counter.Position()) : 0;
}

int CKzDict::ImportCommonSafe(void* const pBuf, unsigned long dwSize, unsigned long& dwUsed) {
    dwUsed = 0;
    if (!pBuf || dwSize == 0) return 0;
    Cleanup();
    ByteReader r(pBuf, dwSize);
    if (!rovodivur::ReadFieldBlock(r, m_pFieldInfos, m_wFieldInfoNum,
                                   rovodivur::CodePagesOf(m_pExtended)))
        return 0;
    uint16_t nStructs;
    if (!r.ReadU16(nStructs) || !r.HasRecords(nStructs, rovodivur::kStructHeadSize)) return 0;
    if (nStructs) {
        m_pStructInfos = rovodivur::RvAllocArray<tagKZSTRUCT_INFO>(nStructs);
        if (!m_pStructInfos) return 0;
    }
    // Structure IDs need not be unique and field IDs are not looked up: entries are taken
    // as they stand. The count grows entry by entry, so a failure leaves complete ones only.
    for (uint16_t i = 0; i < nStructs; ++i) {
        unsigned short wNum, wStructID;
        unsigned short* pIDs;
        if (!rovodivur::ReadStructHead(r, wNum, wStructID) || !rovodivur::ReadIDList(r, wNum, pIDs))
            return 0;
        m_pStructInfos[i].m_wStructID = wStructID;
        m_pStructInfos[i].m_wFieldNum = wNum;
        m_pStructInfos[i].m_pwFieldIDs = pIDs;
        m_wStructInfoNum = static_cast<unsigned short>(i + 1);
    }
    ReindexFields();
    ReindexStructs();
    dwUsed = r.Position();
    return 1;
}

bool CKzDict2::WriteImage(ByteWriter& w) const {
    if (!WriteCommonPart(w)) return false;
    // The reserved word travels as 32 bits, the width it has in the image.
    if (!w.WriteU16(m_wVersion) || !w.WriteU16(m_wBuildNo) ||
        !w.WriteU32(static_cast<uint32_t>(m_dwReserved)))
        return false;
    // A dictionary whose mapper could not be created writes the part of an empty mapper.
    rovodivur::CFielderMapper emptyMapper(nullptr);
    const rovodivur::CFielderMapper* pMapper = m_pMapper ? m_pMapper : &emptyMapper;
    return pMapper->WriteMapperPart(w);
}

int CKzDict2::ExportCommonAndGetUsed(void* const pBuf, unsigned long dwSize,
                                     unsigned long& dwUsed) const {
    dwUsed = 0;
    if (!pBuf || dwSize < 2) return 0;
    ByteWriter w(pBuf, dwSize);
    if (!WriteImage(w)) return 0;
    dwUsed = w.Position();
    return 1;
}

unsigned long CKzDict2::GetExportCommonSize() const {
    ByteWriter counter = ByteWriter::Counter();
    return WriteImage(counter) ? static_cast<unsigned long>(counter.Position()) : 0;
}

int CKzDict2::ImportCommonAndGetUsed(void* const pBuf, unsigned long dwSize,
                                     unsigned long& dwUsed) {
    m_wVersion = 0;
    m_wBuildNo = 0;
    m_dwReserved = 0;
    dwUsed = 0;
    if (!pBuf || dwSize == 0) return 0;
    unsigned long dwDictLen;
    if (!ImportCommonSafe(pBuf, dwSize, dwDictLen)) return 0;
    unsigned char* p = static_cast<unsigned char*>(pBuf);
    ByteReader r(p + dwDictLen, dwSize - dwDictLen);
    // Older images end after the dictionary part or inside the extension part.
    uint16_t wVersion, wBuildNo;
    uint32_t dwReserved;
    if (!r.ReadU16(wVersion)) {
        dwUsed = dwDictLen;
        return 1;
    }
    m_wVersion = wVersion;
    if (!r.ReadU16(wBuildNo)) {
        dwUsed = dwDictLen + r.Position();
        return 1;
    }
    m_wBuildNo = wBuildNo;
    if (!r.ReadU32(dwReserved)) {
        dwUsed = dwDictLen + r.Position();
        return 1;
    }
    m_dwReserved = dwReserved;
    rovodivur::CFielderMapper* pMapper = EnsureMapper();
    if (!pMapper) return 0;
    unsigned long dwHeadLen = dwDictLen + r.Position();
    unsigned long dwMapperLen;
    if (!pMapper->ImportMapperAndGetUsed(p + dwHeadLen, dwSize - dwHeadLen, dwMapperLen)) return 0;
    dwUsed = dwHeadLen + dwMapperLen;
    return 1;
}

int CKzDict2::ExportCommon(void* pBuf, unsigned long& dwLen) {
    unsigned long dwUsed;
    if (!ExportCommonAndGetUsed(pBuf, dwLen, dwUsed)) return 0;
    dwLen = dwUsed;
    return 1;
}

int CKzDict2::ImportCommon(void* const pBuf, unsigned long dwSize) {
    unsigned long dwUsed;
    return ImportCommonAndGetUsed(pBuf, dwSize, dwUsed);
}
