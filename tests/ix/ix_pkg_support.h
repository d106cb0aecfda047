// Helpers of the IX package tests: the dictionary of the worked examples, a package class
// that opens the protected operations, and a dictionary with remap rules. Field records come
// from FieldRecord.h; the recorder of message boxes is that of the IX dictionary tests.
#ifndef ROVODIVUR_TESTS_IX_IX_PKG_SUPPORT_H
#define ROVODIVUR_TESTS_IX_IX_PKG_SUPPORT_H

#include <cstring>
#include <string>
#include <vector>

#include "DictBuilder.h"
#include "MessageBuilder.h"
#include "ix_test_support.h"
#include "ROVodiVur.h"

namespace ixpkg {

constexpr unsigned long kCurrentLine = static_cast<unsigned long>(-1);

// A dictionary that also takes remap rules, as a loaded mapper would hold them.
class RemapDict : public CIXDict {
public:
    void AddRule(unsigned short wStructID, std::vector<unsigned short> order,
                 unsigned char cHideOther = 0) {
        tagIXREMAPSTRUCT rule = {wStructID,
                                 static_cast<unsigned int>(m_awOrderFieldIDs.GetCount()),
                                 static_cast<unsigned int>(order.size()),
                                 static_cast<unsigned int>(m_aExtensibleFields.GetCount()),
                                 0,
                                 cHideOther};
        m_aRemapStructs.Append(rule);
        for (unsigned short w : order) m_awOrderFieldIDs.Append(w);
        m_bMapperActive = 1;
    }
};

// The dictionary of the worked examples: global fields 101 ("Code", type 1, align 0, width 6)
// and 102 ("Name", type 0, align 0, width 8); structures 4200 and 4201 with both, and 4202
// and 4203 with 101, 102 and 103 (103 a cache field).
inline void FillExampleDict(CIXDict& dict) {
    const std::vector<tagFIELDREF> two = GlobalRefs({101, 102});
    const std::vector<tagFIELDREF> three = GlobalRefs({101, 102, 103});
    const DictTable table = {{FieldRecord(101).Desc("Code").Type(1).Width(6),
                              FieldRecord(102).Desc("Name").Width(8),
                              FieldRecord(103).Desc("Acct").Width(10).Cache(1)},
                             {{4200, two}, {4201, two}, {4202, three}, {4203, three}}};
    RegisterIXDict(dict, table);
}

// Opens the protected operations of the package to the tests.
class Package : public SpelledSummaryPackage {
public:
    using CIXCommon::AddEOLTag;
    using CIXCommon::AddFieldDynamic;
    using CIXCommon::AddFieldTag;
    using CIXCommon::AddVerTag;
    using CIXCommon::AttachAreaLen;
    using CIXCommon::AttachDataLen;
    using SpelledSummaryPackage::SpelledSummaryPackage;
    using CIXCommon::ConvertIXCommonCodePage;
    using CIXCommon::ExtIndex2PhyIndex;
    using CIXCommon::FindExtIndexByID;
    using CIXCommon::FindExtIndexByKey;
    using CIXCommon::FindFieldByPhyIndex;
    using CIXCommon::GetItemRawBinaryValueByPhyIndex;
    using CIXCommon::GetItemRawTextValueByPhyIndex;
    using CIXCommon::HardCalcLineCount;
    using CIXCommon::HardLineAddress;
    using CIXCommon::HardLineLength;
    using CIXCommon::HardLineNoOfContent;
    using CIXCommon::HardLineNoOfFieldTag;
    using CIXCommon::HardLineNoOfSummary;
    using CIXCommon::HardLineOffset;
    using CIXCommon::HardSeekTo;
    using CIXCommon::HardSeekToNext;
    using CIXCommon::InitLineStruct;
    using CIXCommon::InsertToBuffer;
    using CIXCommon::IsDictFullySupport;
    using CIXCommon::OffsetOfEndOfContent;
    using CIXCommon::ReplaceToBuffer;
    using CIXCommon::TruncateOnError;

    unsigned long LineOffset() const { return m_dwLineOffset; }
    unsigned short PhyIndexOf(unsigned short e) const { return m_wPhyIdxs[e]; }
    unsigned short ExtIndexOf(unsigned short p) const { return m_wExtIdxs[p]; }
    unsigned int KeyPoolUsed() const { return m_dwKeyPoolUsed; }
    long FieldInfoCount() const { return m_aFieldInfos.GetCount(); }
    int Created() const { return m_bCreated; }
    int HasAttachArea() const { return m_bHasAttachArea; }
    void SetFatal(unsigned int dw) { m_dwFatalError = dw; }

    // Finishes a tagged request the way the end-of-record writer does: the version tag, then
    // the field tag right after it.
    int FinishRequest() { return AddVerTag() && AddFieldTag(HardLineOffset(1)); }
    // Finishes a tagged answer with the given summary line (CR LF added) above the field tag.
    int FinishAnswer(const std::string& summary) {
        const std::string line = summary + "\r\n";
        return FinishWithSummary(line.c_str(), static_cast<unsigned long>(line.size()));
    }
    std::string Text() const {
        return GetBuffer()
                   ? std::string(reinterpret_cast<const char*>(GetBuffer()), GetUsedBufferLen() - 1)
                   : std::string();
    }
};

// A caller's package buffer holding a received text and its NUL.
struct Received {
    explicit Received(const std::string& text, std::size_t extra = 0)
        : bytes(text.begin(), text.end()) {
        bytes.push_back(0);
        bytes.resize(bytes.size() + extra, 0);
    }
    unsigned char* data() { return bytes.data(); }
    unsigned long used() const { return static_cast<unsigned long>(bytes.size()); }
    std::vector<unsigned char> bytes;
};

}  // namespace ixpkg

#endif  // ROVODIVUR_TESTS_IX_IX_PKG_SUPPORT_H
