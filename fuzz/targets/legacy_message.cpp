// The legacy message reader over any received bytes: bound with and without a dictionary,
// every line walked, every value read by index and by field ID as text, number, flag, 4X,
// binary and secret, the return line, attachment, cookies and cache fields extracted, nested
// messages opened and the message merged into a second answer. A second mode writes a
// message from fuzzed values and checks that every value reads back unchanged.
//
// Input: one flag byte, then the payload. Bits 0-1: the dictionary (plain, data code page
// 950, field mapper enabled, mapper disabled). Bits 2-3: the structure bound for reading.
// Bit 4: a cache object is bound. Bit 5: write mode (the payload holds the values).
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DictBuilder.h"
#include "FieldRecord.h"
#include "FuzzSupport.h"
#include "KzCache.h"
#include "KzDict.h"
#include "WriteRunLine.h"
#include "ZuVezaon.h"

using namespace rovodivur_fuzz;

namespace {

enum : unsigned short {
    kCode = 120,
    kAmount = 130,
    kSecret = 140,
    kCacheA = 150,
    kCacheB = 160,
    kFlag = 170,
    kNestedStruct = 1240,
    kNestedFields = 1241,
    kNestedText = 1242
};

// The structures a reader may be bound to; 201 carries nested messages, 99 is the cookie
// structure whose cookies are converted.
const unsigned short kReadStructs[4] = {201, 200, 99, 301};

// Builds the dictionary a run uses: the structures above, with data code page 950 (which=1),
// or with a field mapper, enabled (2) or not (3). Built per run rather than once: record
// pointers in the packed structure records are invisible to the leak checker's scan.
void BuildDictionary(CKzDict2& d, unsigned char which) {
    const DictTable table = {
        {FieldRecord::Numbered(kCode), FieldRecord::Numbered(kAmount),
         FieldRecord::Numbered(kSecret), FieldRecord::Numbered(kCacheA).Cache(1),
         FieldRecord::Numbered(kCacheB).Cache(1), FieldRecord::Numbered(kFlag),
         FieldRecord::Numbered(kNestedStruct), FieldRecord::Numbered(kNestedFields),
         FieldRecord::Numbered(kNestedText)},
        {{99, GlobalRefs({kCode, kCacheA})},
         {200, GlobalRefs({kCode, kAmount, kCacheA})},
         {201, GlobalRefs({kCode, kAmount, kSecret, kCacheA, kCacheB, kNestedStruct,
                           kNestedFields, kNestedText})},
         {300, GlobalRefs({kCode, kFlag})},
         {301, GlobalRefs({kCode, kAmount, kSecret, kFlag})}}};
    FUZZ_CHECK(RegisterLegacyDict(d, table) == 1);
    if (which == 1) d.SetCodePage(950, 936);
    if (which < 2) return;
    static const std::string path = [] {
        const char mapper[] =
            "<FielderMapper><NamesMapper><Mapper ID=\"130\" Name=\"qty\" Hidden=\"1\"/>"
            "</NamesMapper><OrdersMapper><Mapper ID=\"201\" Seq=\"160,130,120\"/>"
            "<Mapper ID=\"200\" Seq=\"150\" HideOther=\"1\"/></OrdersMapper></FielderMapper>";
        return WriteTempFile("mapper.xml", mapper, sizeof mapper - 1);
    }();
    FUZZ_CHECK(d.LoadFieldsMapper(path.c_str(), which == 2) == 1);
}

// A text result is null or a NUL-terminated text inside the caller's area.
void CheckText(const char* result, const char* buf, unsigned short nSize) {
    if (!result) return;
    FUZZ_CHECK(result == buf && nSize > 0);
    FUZZ_CHECK(std::memchr(buf, '\0', nSize) != nullptr);
}

void ReadValues(const CZuVezaon& msg, unsigned short nIndex, unsigned short wFieldID) {
    char small[7], large[9000];
    unsigned char bytes[9000];
    unsigned short nLen = 0;
    for (int bSecret = 0; bSecret < 2; ++bSecret) {
        CheckText(msg.GetItemValue(nIndex, small, sizeof small, bSecret), small, sizeof small);
        CheckText(msg.GetItemValue(nIndex, large, sizeof large, bSecret), large, sizeof large);
        CheckText(msg.GetItemValueFromID(wFieldID, large, sizeof large, bSecret), large,
                  sizeof large);
    }
    for (int flags = 0; flags < 4; ++flags) {
        if (msg.GetItemBinaryValue(nIndex, sizeof bytes, bytes, &nLen, flags & 1, flags & 2))
            FUZZ_CHECK(nLen <= sizeof bytes);
        if (msg.GetItemBinaryValue(nIndex, 3, bytes, &nLen, flags & 1, flags & 2))
            FUZZ_CHECK(nLen <= 3);
        if (msg.GetItemBinaryValueFromID(wFieldID, sizeof bytes, bytes, &nLen, flags & 1,
                                         flags & 2))
            FUZZ_CHECK(nLen <= sizeof bytes);
    }
    msg.GetItemLongValue(nIndex);
    msg.GetItemLongValueFromID(wFieldID);
    msg.GetItemFlagValue(nIndex);
    msg.GetItemFlagValueFromID(wFieldID);
    for (int b4X = 0; b4X < 2; ++b4X) {
        CheckText(msg.GetItemValue4X(nIndex, small, sizeof small, b4X), small, sizeof small);
        CheckText(msg.GetItemValueFromID4X(wFieldID, large, sizeof large, b4X), large,
                  sizeof large);
    }
}

void ReadReturnLine(const CZuVezaon& msg, const unsigned char* buf, unsigned long len) {
    char text[64];
    msg.GetReturnNo();
    msg.GetTotalReturn();
    CheckText(msg.GetErrmsg(text, sizeof text), text, sizeof text);
    CheckText(msg.GetCookies(text, sizeof text), text, sizeof text);
    CheckText(msg.GetNextPageId(text, sizeof text), text, sizeof text);
    const unsigned char* attach = msg.GetAttachPtr();
    const unsigned long attachSize = msg.GetAttachSize();
    if (attach) {
        FUZZ_CHECK(attach >= buf && attach <= buf + len);
        FUZZ_CHECK(attachSize <= static_cast<unsigned long>(buf + len - attach));
    } else {
        FUZZ_CHECK(attachSize == 0);
    }
}

void WalkMessage(CZuVezaon& msg, const unsigned char* buf, unsigned long len, int depth);

// Opens the nested message of the current line, walks it one level deeper and releases it.
void ReadNested(const CZuVezaon& msg, CKzDict2& dict, int depth) {
    CZuVezaon nested(&dict);
    if (!msg.GetItemZuVezaonValue(&nested)) {
        FUZZ_CHECK(nested.GetBufferAddress() == nullptr);
        return;
    }
    FUZZ_CHECK(nested.GetBufferAddress() != nullptr);
    if (depth < 2)
        WalkMessage(nested, reinterpret_cast<const unsigned char*>(nested.GetBufferAddress()),
                    nested.GetMaxBufferLen(), depth + 1);
    msg.FreeZuVezaonValue(&nested);
    FUZZ_CHECK(nested.GetBufferAddress() == nullptr);
}

void WalkMessage(CZuVezaon& msg, const unsigned char* buf, unsigned long len, int depth) {
    const long nLines = msg.GetLineCount();
    FUZZ_CHECK(nLines >= 0);
    for (long line = 0; line <= nLines + 1 && line < 0xFFFF; ++line) {
        const unsigned long offset = msg.GetLineOffset(static_cast<unsigned short>(line));
        char* address = msg.GetLineAddress(static_cast<unsigned short>(line));
        if (offset == ULONG_MAX) {
            FUZZ_CHECK(address == nullptr);
        } else {
            FUZZ_CHECK(offset <= len && address == msg.GetBufferAddress() + offset);
        }
    }
    msg.GetContentAddress();
    FUZZ_CHECK(msg.GetContentLen() <= msg.GetMaxBufferLen());
    ReadReturnLine(msg, buf, len);

    const long nFields = msg.GetFieldNum();
    FUZZ_CHECK(msg.MoveToLine(0) == 1);
    for (long step = 0; step <= nLines + 1; ++step) {
        for (long i = 0; i <= nFields + 1; ++i) {
            const unsigned short id = msg.GetFieldIDAt(static_cast<unsigned short>(i));
            msg.GetFieldInfoAt(static_cast<unsigned short>(i));
            ReadValues(msg, static_cast<unsigned short>(i), id ? id : static_cast<unsigned short>(kFlag));
        }
        if (CKzDict2* dict = msg.GetDict() ? msg.GetDict()->GetExtended() : nullptr)
            ReadNested(msg, *dict, depth);
        unsigned char items[64];
        unsigned long used = 0;
        msg.ExtractCacheFieldEx(items, sizeof items, used);
        FUZZ_CHECK(used <= sizeof items);
        msg.ExtractCacheField();
        if (!msg.MoveNext()) break;
    }
    unsigned char items[48];
    unsigned long used = 0;
    msg.ExtractCookiesFieldEx(items, sizeof items, used);
    FUZZ_CHECK(used <= sizeof items);
    msg.ExtractCookiesField();
    FUZZ_CHECK(msg.MoveToLine(static_cast<unsigned short>(nLines + 2)) == 0);
}

// Merges the message into a copy of a two-record answer, with exactly the room the message
// asks for and with too little.
void CheckMerge(const CZuVezaon& msg) {
    const char page[] = "0|ok|2|||\r\nA|1|\r\nB|2|\r\n";
    const unsigned long targetUsed = sizeof page;
    const unsigned long need = msg.CalcLengthToMerge(targetUsed);
    if (need > (1u << 20)) return;
    std::vector<unsigned char> target(need);
    std::memcpy(target.data(), page, sizeof page);
    unsigned long used = targetUsed;
    if (msg.MergeTo(target.data(), target.size(), used))
        FUZZ_CHECK(used <= target.size());
    else
        FUZZ_CHECK(used == targetUsed && std::memcmp(target.data(), page, sizeof page) == 0);
    std::vector<unsigned char> tiny(sizeof page);
    std::memcpy(tiny.data(), page, sizeof page);
    used = targetUsed;
    if (msg.MergeTo(tiny.data(), tiny.size(), used)) FUZZ_CHECK(used <= tiny.size());
}

void ReadMode(CKzDict2& dict, unsigned char flags, const uint8_t* data, size_t size) {
    // An exact-size copy: the reader must stay inside the bytes it was given.
    std::vector<unsigned char> buf(data, data + size);
    CKzCache cache;
    CZuVezaon msg(&dict, (flags & 0x10) ? &cache : nullptr);
    const unsigned short wStructID = kReadStructs[(flags >> 2) & 3];
    if (msg.CreateStructToRead(wStructID, buf.data(), buf.size()) == 0) {
        WalkMessage(msg, buf.data(), buf.size(), 0);
        CheckMerge(msg);
        // Copies read the same buffer.
        CZuVezaon copy(msg);
        FUZZ_CHECK(copy.GetLineCount() == msg.GetLineCount());
        copy.AutoFillCacheAndCookiesToReq();
        std::vector<unsigned char> items(buf.begin(),
                                         buf.begin() + (buf.size() < 40 ? buf.size() : 40));
        copy.AutoFillCacheAndCookiesToReqEx(items.data(), items.size());
    }
    CZuVezaon byPosition;
    if (byPosition.CreateNoDict(buf.data(), buf.size()) == 0)
        WalkMessage(byPosition, buf.data(), buf.size(), 0);
}

// Write mode: the payload's parts (split at each 0x1E) are written as the values of
// structure 301 with every pipeline the writer offers, then read back.
void WriteMode(CKzDict2& dict, const uint8_t* data, size_t size) {
    const std::vector<std::string> values = SplitValues(data, size);
    std::vector<unsigned char> buf(5 * size + 2048);
    CZuVezaon writer(&dict);
    FUZZ_CHECK(writer.CreateStruct(301, buf.data(), buf.size()) == 0);
    writer.InitBuffer();
    const std::string& text = values[0];  // a text stops at its first NUL
    const std::string& secret = values[2];
    FUZZ_CHECK(AddMessageLines(writer, WriteRunLine(values)) == 1);
    const unsigned short nBinary = static_cast<unsigned short>(values[1].size());
    std::vector<unsigned char> binary(values[1].begin(), values[1].end());
    FUZZ_CHECK(writer.SetReturn(0, text.c_str(), 1) == 1);
    FUZZ_CHECK(writer.GetLastFatalError() == 0);

    CZuVezaon reader(&dict);
    FUZZ_CHECK(reader.CreateStructToRead(301, buf.data(), writer.GetUsedBufferLen()) == 0);
    FUZZ_CHECK(reader.GetLineCount() == 1 && reader.GetReturnNo() == 0);
    std::vector<char> out(65536);
    const bool converts = dict.GetDataCodePage() != dict.GetUserCodePage();
    if (!converts) {
        FUZZ_CHECK(reader.GetItemValue(0, out.data(), 65535, 0) != nullptr);
        FUZZ_CHECK(std::strcmp(out.data(), text.c_str()) == 0);
        FUZZ_CHECK(reader.GetItemValue(2, out.data(), 65535, 1) != nullptr);
        FUZZ_CHECK(std::strcmp(out.data(), secret.c_str()) == 0);
        FUZZ_CHECK(reader.GetErrmsg(out.data(), 65535) != nullptr);
        FUZZ_CHECK(std::strcmp(out.data(), text.c_str()) == 0);
    }
    unsigned short nLen = 0;
    std::vector<unsigned char> back(65536);
    FUZZ_CHECK(reader.GetItemBinaryValue(1, 65535, back.data(), &nLen, 1, 1) == 1);
    FUZZ_CHECK(nLen == nBinary && SameBytes(back.data(), binary.data(), nLen));
    // 4X keeps the first 341 bytes of a text.
    const std::string shown4X = std::string(values[3].c_str()).substr(0, 341);
    FUZZ_CHECK(reader.GetItemValue4X(3, out.data(), 1024, 1) == out.data());
    FUZZ_CHECK(shown4X == out.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned char flags = data[0];
    CKzDict2 dict;
    BuildDictionary(dict, flags & 3);
    if (flags & 0x20)
        WriteMode(dict, data + 1, size - 1);
    else
        ReadMode(dict, flags, data + 1, size - 1);
    return 0;
}
