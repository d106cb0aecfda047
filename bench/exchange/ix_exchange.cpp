// The answer written by the host with CIXCommon in package versions 1 and 2 (values, then
// the summary line the summary writers put in front; version 2 also its version and field
// tags) and read back by the node line by line, every value into the caller's buffers.
#include <cstring>
#include <vector>

#include "BenchFieldKey.h"
#include "IXCommon.h"
#include "IXDict.h"
#include "MessageBuilder.h"
#include "exchange_dicts.h"
#include "exchange_records.h"

namespace {

using namespace exchange;

// The third item is the record count and has to be kept equal to kRecords by hand.
constexpr char kSummary[] = "0|ok|10000|||\r\n";

void Fill(CIXDict* dict, unsigned int uDataCodePage) {
    RegisterIXDict(*dict, IXTable());
    dict->SetCodePage(uDataCodePage, 936);
}

CIXDict& Dict(Variant v) {
    static CIXDict gbk;
    static CIXDict big5;
    // The comma expression runs both fills once, on the first call with either variant, and the
    // static initialisation makes sure of that even with several threads. Later calls just pick a
    // dictionary.
    static const bool filled = (Fill(&gbk, 936), Fill(&big5, 950), true);
    (void)filled;
    return v == Variant::kCodePage ? big5 : gbk;
}

class NodeAnswer : public CIXCommon {
public:
    explicit NodeAnswer(CIXDict* pDict) : CIXCommon(pDict, static_cast<CKzCache*>(nullptr), 0) {}
    int MoveNext() { return HardSeekToNext(); }
};

unsigned long Write(CIXDict& dict, Variant v, unsigned long dwVersion,
                    std::vector<unsigned char>& buf) {
    // The host's side: the summary above the content (version 1) or between the field tag and
    // the content (version 2), as the summary writers place it.
    SpelledSummaryPackage pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
    pkg.CreateStructToHostWrite(kAnswerID, buf.data(), buf.size(), dwVersion | IX_PKG_ACK, 0);
    pkg.InitBuffer();
    const int lines = AddMessageLines(pkg, RecordRows(v));
    if (!lines || !pkg.FinishWithSummary(kSummary, sizeof kSummary - 1) || pkg.GetFatalError())
        return 0;
    return pkg.GetUsedBufferLen();
}

// perRecord receives the record number and the fields and returns false to stop. As a template
// parameter it lets the timed loop and the exact check share one reader.
template <class PerRecord>
bool Read(CIXDict& dict, Variant v, std::vector<unsigned char>& buf, unsigned long used,
          PerRecord perRecord) {
    NodeAnswer pkg(&dict);
    if (!pkg.CreateStructToNodeRead(kAnswerID, buf.data(), used)) return false;
    // One area serves all records and is overwritten by the next, so perRecord must be done with
    // it when it returns.
    ReadArea area;
    for (int l = 0; l < kRecords; ++l) {
        for (int f = 0; f < kFields; ++f) {
            const char* p = pkg.GetItemValue(
                static_cast<unsigned short>(f), area.fields[f], sizeof area.fields[f],
                v == Variant::kSecret && f == kSecretField, static_cast<unsigned long>(-1));
            if (!p) return false;
        }
        if (!perRecord(l, area)) return false;
        pkg.MoveNext();
    }
    return true;
}

void BM_ExchangeIX(benchmark::State& state, unsigned long dwVersion, Variant v) {
    if (!UseBenchFieldKey()) {
        state.SkipWithError("the field key was refused");
        return;
    }
    CIXDict& dict = Dict(v);
    // Allows 400 bytes a record plus 4096 for the rest, 4,004,096 bytes in all, allocated once
    // outside the timed loop.
    std::vector<unsigned char> buf(static_cast<std::size_t>(kRecords) * 400 + 4096);
    bool complete = true;
    for (auto _ : state) {
        const unsigned long used = Write(dict, v, dwVersion, buf);
        // complete stands last so that a failure sticks but later iterations still do the full
        // work; put first, it would skip the read and shorten their time.
        complete = used && Read(dict, v, buf, used, KeepRecord) && complete;
    }
    // One more exchange outside the timing compares the contents, so the cost of comparing does
    // not enter the figures.
    const unsigned long used = Write(dict, v, dwVersion, buf);
    if (!complete || !used || !Read(dict, v, buf, used, SameAsRecord))
        state.SkipWithError("the answer was not read back exactly");
    ReportRecords(state);
}

BENCHMARK_CAPTURE(BM_ExchangeIX, v1_plain, 1, Variant::kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeIX, v1_secret, 1, Variant::kSecret)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeIX, v1_codepage, 1, Variant::kCodePage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeIX, v2_plain, 2, Variant::kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeIX, v2_secret, 2, Variant::kSecret)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeIX, v2_codepage, 2, Variant::kCodePage)->Unit(benchmark::kMillisecond);

}  // namespace
