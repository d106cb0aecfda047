// The IX package reader over any received bytes: every read creator, with no dictionary, a
// plain one, one with data code page 950 and one with remap rules; every line walked, every
// value read by external index, field ID and key as text, 4X, flag, long, binary and secret,
// nested packages opened, the summary, attachment, cache fields and cookies read, the package
// merged into a collected answer and cut into its matrix view, a request filled from what was
// saved and from the payload taken as a raw cache buffer, and the decoder run on the raw
// bytes. A write mode writes requests and answers of both versions from fuzzed values and
// checks that the reader gets every value back unchanged.
//
// Input: one flag byte, then the payload. Bits 0-2: the creator (host read, node read, RS
// read, node read of structure 4203, naked, read as any format the payload's first bytes
// give). Bits 3-4: the dictionary (none, plain, code page 950, remap rules). Bit 5: a cache
// object is bound. Bit 6: write mode. Bit 7: a raw cache buffer is bound.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DictBuilder.h"
#include "FieldRecord.h"
#include "FuzzSupport.h"
#include "IXCommon.h"
#include "IXDict.h"
#include "KzCache.h"
#include "WriteRunLine.h"

using namespace rovodivur_fuzz;

namespace {

enum : unsigned short {
    kCode = 101,
    kName = 102,
    kSecret = 103,
    kCacheField = 104,
    kLocal = 7,
    kNestedStruct = 1240,
    kNestedFields = 1241,
    kNestedText = 1242
};

// The reader's dictionary: requests 4200/4202, answers 4201/4203; 4201 carries nested
// packages and 4200 a field local to it.
class FuzzDict : public CIXDict {
public:
    explicit FuzzDict(unsigned char which) {
        // 4202 and 4203 take the first four references of 4200 and 4201.
        const std::vector<tagFIELDREF> shared = GlobalRefs({kCode, kName, kSecret, kCacheField});
        std::vector<tagFIELDREF> request = shared;
        request.push_back({4200, kLocal, 900});
        std::vector<tagFIELDREF> answer = shared;
        for (const tagFIELDREF& ref : GlobalRefs({kNestedStruct, kNestedFields, kNestedText}))
            answer.push_back(ref);
        const DictTable table = {{FieldRecord::Numbered(kCode).Width(8),
                                  FieldRecord::Numbered(kName).Width(8),
                                  FieldRecord::Numbered(kSecret).Width(8),
                                  FieldRecord::Numbered(kCacheField).Width(8).Cache(1),
                                  FieldRecord::Numbered(kLocal).Width(8).Struct(4200),
                                  FieldRecord::Numbered(kNestedStruct).Width(8),
                                  FieldRecord::Numbered(kNestedFields).Width(8),
                                  FieldRecord::Numbered(kNestedText).Width(8)},
                                 {{4200, request}, {4201, answer}, {4202, shared}, {4203, shared}}};
        FUZZ_CHECK(RegisterIXDict(*this, table) == 1);
        if (which == 2) SetCodePage(950, 936);
        if (which == 3) {
            // What a loaded mapper holds: 4201 shown as name, code, then the rest with a new
            // descriptor for the name; 4203 reduced to the secret.
            AddRule(4201, {kName, kCode, kName}, 0);
            AddRule(4203, {kSecret}, 1);
            tagFIELDINFO renamed = FieldRecord::Numbered(kName).Width(8);
            std::snprintf(renamed.m_szDesc, sizeof renamed.m_szDesc, "renamed");
            m_aExtensibleFields.Append(renamed);
        }
    }

private:
    void AddRule(unsigned short wStructID, std::initializer_list<unsigned short> order,
                 unsigned char cHideOther) {
        const tagIXREMAPSTRUCT rule = {wStructID,
                                       static_cast<unsigned int>(m_awOrderFieldIDs.GetCount()),
                                       static_cast<unsigned int>(order.size()),
                                       static_cast<unsigned int>(m_aExtensibleFields.GetCount()),
                                       1,
                                       cHideOther};
        m_aRemapStructs.Append(rule);
        for (unsigned short w : order) m_awOrderFieldIDs.Append(w);
        m_bMapperActive = 1;
    }
};

// Opens the line navigation to the walk.
class Package : public CIXCommon {
public:
    using CIXCommon::AttachAreaLen;
    using CIXCommon::AttachDataLen;
    using CIXCommon::CIXCommon;
    using CIXCommon::HardCalcLineCount;
    using CIXCommon::HardLineAddress;
    using CIXCommon::HardLineLength;
    using CIXCommon::HardLineNoOfContent;
    using CIXCommon::HardLineOffset;
    using CIXCommon::HardSeekTo;
    using CIXCommon::HardSeekToNext;
};

void CheckText(const char* result, const char* buf, unsigned short nSize) {
    if (!result) return;
    FUZZ_CHECK(result == buf && nSize > 0);
    FUZZ_CHECK(std::memchr(buf, '\0', nSize) != nullptr);
}

void ReadValues(Package& pkg, unsigned short nIndex, unsigned short wFieldID, const char* key) {
    char small[7], large[9000];
    unsigned char bytes[9000];
    unsigned short wLen = 0;
    for (int bSecret = 0; bSecret < 2; ++bSecret) {
        CheckText(pkg.GetItemValue(nIndex, small, sizeof small, bSecret, ULONG_MAX), small,
                  sizeof small);
        CheckText(pkg.GetItemValue(nIndex, large, sizeof large, bSecret, ULONG_MAX), large,
                  sizeof large);
        CheckText(pkg.GetItemValueFromID(wFieldID, large, sizeof large, bSecret, ULONG_MAX), large,
                  sizeof large);
        CheckText(pkg.GetItemValueFromKey(key, large, sizeof large, bSecret, ULONG_MAX), large,
                  sizeof large);
    }
    for (int flags = 0; flags < 4; ++flags) {
        if (pkg.GetItemBinaryValue(nIndex, sizeof bytes, bytes, &wLen, flags & 1, flags & 2,
                                   ULONG_MAX))
            FUZZ_CHECK(wLen <= sizeof bytes);
        if (pkg.GetItemBinaryValue(nIndex, 3, bytes, &wLen, flags & 1, flags & 2, ULONG_MAX))
            FUZZ_CHECK(wLen <= 3);
        if (pkg.GetItemBinaryValueFromID(wFieldID, sizeof bytes, bytes, &wLen, flags & 1, flags & 2,
                                         ULONG_MAX))
            FUZZ_CHECK(wLen <= sizeof bytes);
        if (pkg.GetItemBinaryValueFromKey(key, sizeof bytes, bytes, &wLen, flags & 1, flags & 2,
                                          ULONG_MAX))
            FUZZ_CHECK(wLen <= sizeof bytes);
    }
    pkg.GetItemLongValue(nIndex, ULONG_MAX);
    pkg.GetItemLongValueFromID(wFieldID, ULONG_MAX);
    pkg.GetItemLongValueFromKey(key, ULONG_MAX);
    pkg.GetItemFlagValue(nIndex, ULONG_MAX);
    pkg.GetItemFlagValueFromID(wFieldID, ULONG_MAX);
    pkg.GetItemFlagValueFromKey(key, ULONG_MAX);
    for (int b4X = 0; b4X < 2; ++b4X) {
        CheckText(pkg.GetItemValue4X(nIndex, small, sizeof small, b4X), small, sizeof small);
        CheckText(pkg.GetItemValueFromID4X(wFieldID, large, sizeof large, b4X), large,
                  sizeof large);
        CheckText(pkg.GetItemValueFromKey4X(key, large, sizeof large, b4X), large, sizeof large);
    }
}

void WalkPackage(Package& pkg, int depth);

// Opens the nested package of the current line in each of its forms, walks it one level
// deeper and releases it.
void ReadNested(Package& pkg, int depth) {
    const unsigned short wStructID = pkg.GetStructID();
    for (unsigned short nIndex :
         {static_cast<unsigned short>(0xFFFF), static_cast<unsigned short>(1)}) {
        Package inner(pkg.GetDict(), nullptr, 0);
        if (pkg.GetItemIXCommonValue(nIndex, wStructID, 1, &inner)) {
            if (depth < 2) WalkPackage(inner, depth + 1);
            CIXCommon::FreeIXCommonValue(&inner);
        }
    }
    Package byKey(pkg.GetDict(), nullptr, 0);
    if (pkg.GetItemIXCommonValueFromKey("k", wStructID, 0, &byKey))
        CIXCommon::FreeIXCommonValue(&byKey);
}

void WalkPackage(Package& pkg, int depth) {
    const long nFields = pkg.GetFieldNum();
    FUZZ_CHECK(nFields >= 0 && nFields <= IX_MAX_FIELDS);
    for (long i = 0; i <= nFields; ++i) {
        const unsigned short nIndex = static_cast<unsigned short>(i);
        pkg.GetFieldIDAt(nIndex);
        pkg.GetAliasIDOrFieldID(nIndex);
        if (tagFIELDINFO* info = pkg.GetFieldInfoAt(nIndex))
            FUZZ_CHECK(pkg.GetFieldInfoByID(info->m_wFieldID) != nullptr);
        if (const char* key = pkg.GetFieldKeyAt(nIndex)) FUZZ_CHECK(std::strlen(key) < 256);
    }
    const unsigned long nLines = pkg.HardCalcLineCount();
    const unsigned long used = pkg.GetUsedBufferLen();
    for (unsigned long line = 0; line <= nLines + 1 && line < 0x10000; ++line) {
        const unsigned long offset = pkg.HardLineOffset(line);
        const char* address = pkg.HardLineAddress(line);
        if (offset == ULONG_MAX) {
            FUZZ_CHECK(address == nullptr);
            continue;
        }
        FUZZ_CHECK(offset < used &&
                   address == reinterpret_cast<const char*>(pkg.GetBuffer()) + offset);
        const unsigned long length = pkg.HardLineLength(line);
        if (length != ULONG_MAX) FUZZ_CHECK(offset + length < used);
    }
    if (!pkg.HardSeekTo(pkg.HardLineNoOfContent())) return;
    for (unsigned long step = 0; step <= nLines; ++step) {
        for (long i = 0; i <= nFields + 1; ++i) {
            const unsigned short nIndex = static_cast<unsigned short>(i);
            const char* key = pkg.GetFieldKeyAt(nIndex);
            const unsigned short id = pkg.GetFieldIDAt(nIndex);
            ReadValues(pkg, nIndex, id ? id : static_cast<unsigned short>(kLocal), key ? key : "k");
        }
        ReadNested(pkg, depth);
        Package copy(pkg);
        copy.GetItemValue(0, nullptr, 0, 0, ULONG_MAX);
        if (!pkg.HardSeekToNext()) break;
    }
}

bool Inside(const void* p, unsigned long len, const std::vector<unsigned char>& buf) {
    const unsigned char* q = static_cast<const unsigned char*>(p);
    return q >= buf.data() && len <= static_cast<unsigned long>(buf.data() + buf.size() - q);
}

void ReadSummary(Package& pkg, const std::vector<unsigned char>& buf) {
    char text[64];
    pkg.GetReturnNo();
    pkg.GetTotalReturn();
    CheckText(pkg.GetErrmsg(text, sizeof text), text, sizeof text);
    CheckText(pkg.GetCookies(text, sizeof text), text, sizeof text);
    CheckText(pkg.GetNextPageId(text, sizeof text), text, sizeof text);
    if (unsigned char* content = pkg.GetContentPtr())
        FUZZ_CHECK(Inside(content, pkg.GetContentLen(), buf));
    if (unsigned char* attach = pkg.GetAttachPtr())
        FUZZ_CHECK(Inside(attach, pkg.GetAttachLen(), buf));
    else
        FUZZ_CHECK(pkg.GetAttachLen() == 0);
    FUZZ_CHECK(pkg.AttachAreaLen() <= pkg.GetUsedBufferLen());
    FUZZ_CHECK(pkg.AttachDataLen() <= pkg.GetUsedBufferLen());
    const unsigned long nContent = pkg.GetContentLineNum();
    unsigned long walked = 0;
    if (pkg.MoveToLine(1)) {
        while (pkg.More() && walked <= nContent) {
            pkg.SaveCacheFields();
            ++walked;
            if (!pkg.MoveNext()) break;
        }
    }
    pkg.SaveCookiesFields();
    pkg.MoveToLine(0);
    pkg.MoveToLine(nContent + 1);
}

// Merges the package into a collected version 1 answer, with the room it asks for and with
// too little.
void CheckMerge(const Package& pkg) {
    const char collected[] = "0|ok|1|||\r\nA|B|\r\n";
    const unsigned long need = pkg.CalcLengthToMerge(sizeof collected);
    if (need > (1u << 20)) return;
    for (unsigned long size : {need, static_cast<unsigned long>(sizeof collected)}) {
        std::vector<unsigned char> dst(size);
        std::memcpy(dst.data(), collected, sizeof collected);
        unsigned long used = sizeof collected;
        if (pkg.MergeTo(dst.data(), dst.size(), used)) {
            FUZZ_CHECK(used <= dst.size());
        } else {
            FUZZ_CHECK(used == sizeof collected);
            FUZZ_CHECK(std::memcmp(dst.data(), collected, sizeof collected) == 0);
        }
    }
}

// Cuts a copy of the package into its matrix view: every cell lies in the text.
void CheckMatrix(Package& pkg, std::vector<unsigned char>& buf) {
    if (!pkg.ConvertMatrix()) return;
    const unsigned long rows = pkg.GetMatrixRowNum(), cols = pkg.GetMatrixColNum();
    FUZZ_CHECK(pkg[static_cast<long>(rows)] == nullptr && pkg[-1] == nullptr);
    for (unsigned long r = 0; r < rows; ++r) {
        const char** row = pkg[static_cast<long>(r)];
        FUZZ_CHECK(row != nullptr);
        for (unsigned long c = 0; c < cols; ++c) {
            if (!row[c]) continue;
            const std::size_t len = std::strlen(row[c]);
            FUZZ_CHECK(Inside(row[c], len + 1, buf));
            unsigned char out[64];
            unsigned short wLen = 0;
            pkg.IXDecode(row[c], len, 0, 0, 1, out, sizeof out, wLen);
        }
    }
}

// The decoder on the raw bytes, with every step, into small and large outputs.
void CheckDecoder(CIXCommon& pkg, const std::vector<unsigned char>& raw) {
    std::vector<unsigned char> out(raw.size() + 16);
    for (int flags = 0; flags < 8; ++flags) {
        unsigned short wLen = 0;
        if (pkg.IXDecode(reinterpret_cast<const char*>(raw.data()), raw.size(), flags & 1,
                         flags & 2, flags & 4, out.data(), static_cast<unsigned short>(out.size()),
                         wLen))
            FUZZ_CHECK(wLen <= out.size());
        if (pkg.IXDecode(reinterpret_cast<const char*>(raw.data()), raw.size(), flags & 1,
                         flags & 2, flags & 4, out.data(), 2, wLen))
            FUZZ_CHECK(wLen <= 2);
    }
}

// The encoder and decoder: any bytes come back through every combination of steps.
void CheckCodecRoundTrip(CIXCommon& pkg, const std::vector<unsigned char>& value, bool converts) {
    if (value.size() > 0x3FFF) return;
    std::vector<unsigned char> data(value);
    std::vector<char> text(4 * value.size() + 64);
    std::vector<unsigned char> back(value.size() + 16);
    for (int flags = 0; flags < 8; ++flags) {
        const int bCodePage = flags & 4;
        unsigned long dwLen = 0;
        if (!pkg.IXEncode(data.data(), static_cast<unsigned short>(data.size()), flags & 1,
                          flags & 2, bCodePage, text.data(), text.size(), dwLen))
            continue;
        FUZZ_CHECK(dwLen < text.size());
        FUZZ_CHECK(std::memchr(text.data(), '|', dwLen) == nullptr);
        unsigned short wLen = 0;
        const int ok = pkg.IXDecode(text.data(), dwLen, flags & 1, flags & 2, bCodePage,
                                    back.data(), static_cast<unsigned short>(back.size()), wLen);
        if (bCodePage && converts) continue;
        FUZZ_CHECK(ok == 1 && wLen == value.size() && SameBytes(back.data(), value.data(), wLen));
    }
}

// Creates a reader of the kind the flags ask for over buf.
int CreateReader(Package& pkg, CIXDict* dict, unsigned char flags,
                 std::vector<unsigned char>& buf) {
    const uint8_t* data = buf.data();
    const size_t size = buf.size();
    int created = 0;
    switch (flags & 7) {
        case 0:
            created = pkg.CreateStructToHostRead(4200, buf.data(), buf.size());
            break;
        case 1:
            created = pkg.CreateStructToNodeRead(4201, buf.data(), buf.size());
            break;
        case 2: {
            Package source(dict, nullptr, 0);
            std::vector<unsigned char> empty(1, 0);
            source.CreateStructNaked(empty.data(), empty.size());
            created = pkg.CreateStructToRSRead(4201, buf.data(), buf.size(), 1, &source);
            break;
        }
        case 3:
            created = pkg.CreateStructToNodeRead(4203, buf.data(), buf.size());
            break;
        case 4:
            created = pkg.CreateStructNaked(buf.data(), buf.size());
            break;
        default: {
            const unsigned long format = size >= 2 ? (data[0] | (data[1] << 8)) : 0x22;
            created = pkg.CreateStructAs(4201, buf.data(), size, size, flags & 1, format);
            break;
        }
    }
    return created;
}

// Fills a request of structure 4202 from a store: what a read saved, or a caller's raw
// cache buffer holding any bytes. A filled request stays inside its buffer and reads back.
void FillRequest(CIXDict* dict, CKzCache* cache, unsigned char* raw, unsigned long rawSize,
                 unsigned long rawUsed) {
    // Room for every stored value escaped: the raw buffer, the cookies and two cache fields.
    std::vector<unsigned char> buf(4096 + 2 * (rawUsed + 2050 + 2 * 8194));
    Package node(dict, cache, 0);
    if (raw) node.SetCache(raw, rawSize, rawUsed);
    if (node.CreateStructToNodeWrite(4202, buf.data(), buf.size()) != 1) return;
    FUZZ_CHECK(node.InitBuffer() == 1);
    const int filled = node.SetCacheAndCookiesItems();
    FUZZ_CHECK(node.GetUsedBufferLen() <= buf.size());
    if (!filled || node.GetFatalError()) return;
    // A tagged request that declared no field has no header to close it with.
    if (node.AddEOL() != 1 || ((node.GetPkgFormat() & 0x900) && node.SetEOR() != 1)) return;
    Package host(dict, nullptr, 0);
    FUZZ_CHECK(host.CreateStructToHostRead(4202, buf.data(), node.GetUsedBufferLen()) == 1);
}

void ReadMode(CIXDict* dict, unsigned char flags, const uint8_t* data, size_t size) {
    // An exact-size copy: the reader must stay inside the bytes it was given.
    std::vector<unsigned char> buf(data, data + size);
    CKzCache cache;
    std::vector<unsigned char> cacheBuf(64);
    Package pkg(dict, (flags & 0x20) ? &cache : nullptr, 0);
    if (flags & 0x80) pkg.SetCache(cacheBuf.data(), cacheBuf.size(), 0);
    if (CreateReader(pkg, dict, flags, buf)) {
        FUZZ_CHECK(pkg.GetUsedBufferLen() <= buf.size());
        WalkPackage(pkg, 0);
        ReadSummary(pkg, buf);
        FUZZ_CHECK(pkg.GetCacheUsed() <= cacheBuf.size());
        CheckMerge(pkg);
        std::vector<unsigned char> cut(data, data + size);
        Package matrix(dict, nullptr, 0);
        if (CreateReader(matrix, dict, flags, cut)) CheckMatrix(matrix, cut);
    }
    FillRequest(dict, (flags & 0x20) ? &cache : nullptr, (flags & 0x80) ? cacheBuf.data() : nullptr,
                cacheBuf.size(), pkg.GetCacheUsed());
    std::vector<unsigned char> hostile(data, data + size);
    FillRequest(dict, nullptr, hostile.data(), hostile.size(), (flags & 4) ? size / 2 : size);
    CheckDecoder(pkg, buf);
    CheckCodecRoundTrip(pkg, buf, dict && dict->GetDataCodePage() != dict->GetUserCodePage());
}

// The four values of a write run. A bare request is told from a tagged one by its first
// bytes, so a first value starting "IX," would be taken for a version tag (a limit of the
// format, not of the reader).
std::vector<std::string> RequestValues(const uint8_t* data, size_t size) {
    std::vector<std::string> values = SplitValues(data, size);
    if (values[0].compare(0, 3, "IX,") == 0) values[0].insert(0, "_");
    return values;
}

// Reads back what WriteMode wrote: text, binary, secret and 4X values by field ID.
void CheckValues(Package& reader, const std::vector<std::string>& values, bool converts) {
    std::vector<char> out(65536);
    if (!converts) {
        FUZZ_CHECK(reader.GetItemValueFromID(kCode, out.data(), 65535, 0, ULONG_MAX) != nullptr);
        FUZZ_CHECK(std::strcmp(out.data(), values[0].c_str()) == 0);
        FUZZ_CHECK(reader.GetItemValueFromID(kSecret, out.data(), 65535, 1, ULONG_MAX) != nullptr);
        FUZZ_CHECK(std::strcmp(out.data(), values[2].c_str()) == 0);
    }
    unsigned short wLen = 0;
    std::vector<unsigned char> back(65536);
    FUZZ_CHECK(reader.GetItemBinaryValueFromID(kName, 65535, back.data(), &wLen, 1, 1, ULONG_MAX) ==
               1);
    FUZZ_CHECK(wLen == values[1].size() && SameBytes(back.data(), values[1].data(), wLen));
    const std::string shown4X = std::string(values[3].c_str()).substr(0, 341);
    FUZZ_CHECK(reader.GetItemValueFromID4X(kCacheField, out.data(), 1024, 1) == out.data());
    FUZZ_CHECK(shown4X == out.data());
}

// A request of structure 4202 by field ID: version 1 from the node's creator, or version 2
// with the fields declared while writing; the host reads it back.
void WriteRequest(CIXDict& dict, const std::vector<std::string>& values, bool tagged,
                  std::vector<unsigned char>& buf) {
    Package node(&dict, nullptr, 0);
    if (tagged)
        FUZZ_CHECK(node.CreateStructAs(4202, buf.data(), 0, buf.size(), IX_MODE_WRITE, 0x912) == 1);
    else
        FUZZ_CHECK(node.CreateStructToNodeWrite(4202, buf.data(), buf.size()) == 1);
    FUZZ_CHECK(node.InitBuffer() == 1);
    MessageRows request = WriteRunLine(values);
    request.fieldIDs = {kCode, kName, kSecret, kCacheField};
    FUZZ_CHECK(AddMessageLines(node, request) == 1);
    if (tagged) FUZZ_CHECK(node.SetEOR() == 1);
    FUZZ_CHECK(node.GetFatalError() == 0);
    Package host(&dict, nullptr, 0);
    FUZZ_CHECK(host.CreateStructToHostRead(4202, buf.data(), node.GetUsedBufferLen()) == 1);
    CheckValues(host, values, dict.GetDataCodePage() != dict.GetUserCodePage());
}

// A version 2 answer of structure 4203 with a summary and an attachment; the node reads it.
void WriteAnswer(CIXDict& dict, const std::vector<std::string>& values,
                 std::vector<unsigned char>& buf) {
    Package host(&dict, nullptr, 0);
    FUZZ_CHECK(host.CreateStructToHostWrite(4203, buf.data(), buf.size(), 2, 0) == 1);
    FUZZ_CHECK(host.InitBuffer() == 1);
    FUZZ_CHECK(AddMessageLines(host, WriteRunLine(values)) == 1);
    std::vector<unsigned char> attach(values[3].begin(), values[3].end());
    FUZZ_CHECK(host.SetAttachAndReturn(0, "ok", 1, nullptr, 0, nullptr, attach.data(),
                                       static_cast<unsigned short>(attach.size())) == 1);
    FUZZ_CHECK(host.GetFatalError() == 0);
    Package node(&dict, nullptr, 0);
    FUZZ_CHECK(node.CreateStructToNodeRead(4203, buf.data(), host.GetUsedBufferLen()) == 1);
    FUZZ_CHECK(node.GetReturnNo() == 0 && node.GetTotalReturn() == 1);
    FUZZ_CHECK(node.GetAttachLen() == attach.size());
    if (!attach.empty()) FUZZ_CHECK(SameBytes(node.GetAttachPtr(), attach.data(), attach.size()));
    CheckValues(node, values, dict.GetDataCodePage() != dict.GetUserCodePage());
}

void WriteMode(CIXDict& dict, unsigned char flags, const uint8_t* data, size_t size) {
    const std::vector<std::string> values = RequestValues(data, size);
    std::vector<unsigned char> buf(6 * size + 4096);
    switch (flags & 3) {
        case 0:
            WriteRequest(dict, values, false, buf);
            break;
        case 1:
            WriteRequest(dict, values, true, buf);
            break;
        default:
            WriteAnswer(dict, values, buf);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned char flags = data[0];
    const bool write = (flags & 0x40) != 0;
    // Remap rules reorder and drop what a writer wrote, so writers use the other dictionaries.
    unsigned char which = (flags >> 3) & 3;
    if (write && which == 3) which = 1;
    FuzzDict dict(which);
    if (write)
        WriteMode(dict, flags, data + 1, size - 1);
    else
        ReadMode(which ? &dict : nullptr, flags, data + 1, size - 1);
    return 0;
}
