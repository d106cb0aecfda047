/*
 * Packs field records and remap rules into fixed little-endian byte layouts and unpacks them
 * again. Writers fill a local buffer and hand it over in one WriteBytes call; readers take one
 * view of the whole record and decode from it. Each write offset has its twin in the matching
 * reader, so a layout change must touch both. Descriptions reach the data code page through
 * WriteConvertedFieldRecord on export, while importers call ReadFieldRecord first and
 * ConvertDescription after it.
 */
#include "ix/IXImageRecords.h"

#include <cstring>

#include "codecs/CodePage.h"
#include "util/ByteOrder.h"

namespace rovodivur {

// The members add up to 2 + 1 + 1 + 2 + 21 + 1 + 1 + 2 + 4 bytes; padding or a resized member
// would break the fixed offsets below.
static_assert(sizeof(tagFIELDINFO) == kFieldRecordSize, "field record is 35 bytes");
static_assert(sizeof(tagIXREMAPSTRUCT) == kRemapRecordSize, "remap rule is 19 bytes");

// Offsets of the members in the byte form; they equal the packed record's.
bool WriteFieldRecord(ByteWriter& w, const tagFIELDINFO& info) {
    unsigned char b[kFieldRecordSize];
    EncodeFixed16(b, info.m_wFieldID);
    b[2] = info.m_cType;
    b[3] = info.m_cAlign;
    EncodeFixed16(b + 4, info.m_wWidth);
    std::memcpy(b + 6, info.m_szDesc, sizeof(info.m_szDesc));
    b[27] = info.m_cHidden;
    b[28] = info.m_cCache;
    EncodeFixed16(b + 29, info.m_wStructID);
    std::memcpy(b + 31, info.m_cReserved, sizeof(info.m_cReserved));
    return w.WriteBytes(b, sizeof(b));
}

// The length check precedes the first store, so a short input leaves info as it was.
bool ReadFieldRecord(ByteReader& r, tagFIELDINFO& info) {
    const unsigned char* b;
    if (!r.ReadView(b, kFieldRecordSize)) return false;
    info.m_wFieldID = DecodeFixed16(b);
    info.m_cType = b[2];
    info.m_cAlign = b[3];
    info.m_wWidth = DecodeFixed16(b + 4);
    std::memcpy(info.m_szDesc, b + 6, sizeof(info.m_szDesc));
    info.m_cHidden = b[27];
    info.m_cCache = b[28];
    info.m_wStructID = DecodeFixed16(b + 29);
    std::memcpy(info.m_cReserved, b + 31, sizeof(info.m_cReserved));
    return true;
}

bool WriteRemapRecord(ByteWriter& w, const tagIXREMAPSTRUCT& rule) {
    unsigned char b[kRemapRecordSize];
    EncodeFixed16(b, rule.m_wStructID);
    EncodeFixed32(b + 2, rule.m_dwOrderStart);
    EncodeFixed32(b + 6, rule.m_dwOrderNum);
    EncodeFixed32(b + 10, rule.m_dwExtStart);
    EncodeFixed32(b + 14, rule.m_dwExtNum);
    b[18] = rule.m_cHideOther;
    return w.WriteBytes(b, sizeof(b));
}

bool ReadRemapRecord(ByteReader& r, tagIXREMAPSTRUCT& rule) {
    const unsigned char* b;
    if (!r.ReadView(b, kRemapRecordSize)) return false;
    rule.m_wStructID = DecodeFixed16(b);
    rule.m_dwOrderStart = DecodeFixed32(b + 2);
    rule.m_dwOrderNum = DecodeFixed32(b + 6);
    rule.m_dwExtStart = DecodeFixed32(b + 10);
    rule.m_dwExtNum = DecodeFixed32(b + 14);
    rule.m_cHideOther = b[18];
    return true;
}

void ConvertDescription(tagFIELDINFO& info, unsigned int uData, unsigned int uUser, bool bToUser) {
    if (uData == uUser) return;
    ConvertFieldCodePage(info.m_szDesc, static_cast<int>(sizeof(info.m_szDesc)), uData, uUser,
                         bToUser ? 1 : 0);
}

bool WriteConvertedFieldRecord(ByteWriter& w, const tagFIELDINFO& info, unsigned int uData,
                               unsigned int uUser) {
    // ConvertDescription works in place, so it gets a copy; the dictionary's own record keeps its
    // user code page text.
    tagFIELDINFO converted = info;
    ConvertDescription(converted, uData, uUser, false);
    return WriteFieldRecord(w, converted);
}

}  // namespace rovodivur
