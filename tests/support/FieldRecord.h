// The field records (tagFIELDINFO) that tests, fuzz targets and benchmarks register in
// dictionaries of both generations, built in one place: a record starts as zero bytes with
// its field ID, and a case sets only what it needs, by name:
//
//   const tagFIELDINFO fields[] = {FieldRecord(100).Desc("code").Width(8),
//                                  FieldRecord(101).Desc("price").Type(3).Cache(1)};
//
// It stands on the public records alone, so that every program of the tree can use it.
#ifndef ROVODIVUR_TESTS_SUPPORT_FIELDRECORD_H
#define ROVODIVUR_TESTS_SUPPORT_FIELDRECORD_H

#include <cstring>
#include <string>

#include "ROVodiVurRecords.h"

class FieldRecord {
public:
    explicit FieldRecord(unsigned short wFieldID) {
        std::memset(&m_record, 0, sizeof m_record);
        m_record.m_wFieldID = wFieldID;
    }
    // A field whose caption names its ID: "field 1003".
    static FieldRecord Numbered(unsigned short wFieldID) {
        return FieldRecord(wFieldID).Desc("field " + std::to_string(wFieldID));
    }

    // The caption, cut to the record's 20 bytes and NUL-terminated.
    FieldRecord& Desc(const char* pszDesc) {
        std::memset(m_record.m_szDesc, 0, sizeof m_record.m_szDesc);
        std::memcpy(m_record.m_szDesc, pszDesc, Length(pszDesc));
        return *this;
    }
    FieldRecord& Desc(const std::string& desc) { return Desc(desc.c_str()); }
    FieldRecord& Type(unsigned char cType) {
        m_record.m_cType = cType;
        return *this;
    }
    FieldRecord& Align(unsigned char cAlign) {
        m_record.m_cAlign = cAlign;
        return *this;
    }
    FieldRecord& Width(unsigned short wWidth) {
        m_record.m_wWidth = wWidth;
        return *this;
    }
    FieldRecord& Hidden(unsigned char cHidden) {
        m_record.m_cHidden = cHidden;
        return *this;
    }
    FieldRecord& Cache(unsigned char cCache) {
        m_record.m_cCache = cCache;
        return *this;
    }
    // The owning structure of a structure-local IX field.
    FieldRecord& Struct(unsigned short wStructID) {
        m_record.m_wStructID = wStructID;
        return *this;
    }

    operator const tagFIELDINFO&() const { return m_record; }
    const tagFIELDINFO& Record() const { return m_record; }

private:
    static std::size_t Length(const char* psz) {
        std::size_t n = 0;
        while (n < sizeof m_record.m_szDesc - 1 && psz[n]) ++n;
        return n;
    }

    tagFIELDINFO m_record;
};

#endif  // ROVODIVUR_TESTS_SUPPORT_FIELDRECORD_H
