// The answer written by the server with CZuVezaon (values, return line) and read back by the
// client line by line, every value into the caller's buffers.
#include <cstring>
#include <vector>

#include "BenchFieldKey.h"
#include "KzDict.h"
#include "ZuVezaon.h"
#include "exchange_dicts.h"
#include "exchange_records.h"

namespace {

using namespace exchange;

// Times the server's write and the client's read of one answer in three variants that differ only
// in the dictionary chosen and in whether the order number is secret. Dict picks the dictionary,
// Write returns the used length or 0, and Read takes that length and passes each record to a
// callback. The field key must be set before the first write, and Write and Read must be given the
// same variant.
void Fill(CKzDict2* dict, unsigned int uDataCodePage) {
    RegisterLegacyDict(*dict, LegacyTable());
    dict->SetCodePage(uDataCodePage, 936);
}

CKzDict2& Dict(Variant v) {
    static CKzDict2 gbk;
    static CKzDict2 big5;
    // The comma expression fills both dictionaries on the first call, whichever variant asks, and
    // ends in true to initialise the flag. The plain and secret variants share the 936 dictionary.
    static const bool filled = (Fill(&gbk, 936), Fill(&big5, 950), true);
    (void)filled;
    return v == Variant::kCodePage ? big5 : gbk;
}

unsigned long Write(CKzDict2& dict, Variant v, std::vector<char>& buf) {
    CZuVezaon msg(&dict);
    msg.CreateStruct(kAnswerID, buf.data(), buf.size());
    msg.InitBuffer();
    const int lines = AddMessageLines(msg, RecordRows(v));
    msg.SetReturn(0, "ok", kRecords);
    // The condition groups as (!lines || fatal error) ? 0 : length, so an answer without lines
    // counts as a failure too.
    return !lines || msg.GetLastFatalError() ? 0 : msg.GetUsedBufferLen();
}

template <class PerRecord>
bool Read(CKzDict2& dict, Variant v, std::vector<char>& buf, unsigned long used,
          PerRecord perRecord) {
    CZuVezaon msg(&dict);
    if (msg.CreateStructToRead(kAnswerID, buf.data(), used) != 0) return false;
    ReadArea area;
    for (int l = 0; l < kRecords; ++l) {
        for (int f = 0; f < kFields; ++f) {
            // The last argument must agree with what RecordRows marked on writing: it is true for
            // field 8 of the secret variant and false for everything else.
            const char* p =
                msg.GetItemValue(static_cast<unsigned short>(f), area.fields[f],
                                 sizeof area.fields[f], v == Variant::kSecret && f == kSecretField);
            if (!p) return false;
        }
        // Before MoveNext, because the next line's values overwrite the same area.
        if (!perRecord(l, area)) return false;
        msg.MoveNext();
    }
    return true;
}

void BM_ExchangeLegacy(benchmark::State& state, Variant v) {
    if (!UseBenchFieldKey()) {
        state.SkipWithError("the field key was refused");
        return;
    }
    // Fetched before the loop, so filling the dictionaries is not part of the measured time.
    CKzDict2& dict = Dict(v);
    std::vector<char> buf(static_cast<std::size_t>(kRecords) * 400 + 4096);
    bool complete = true;
    for (auto _ : state) {
        const unsigned long used = Write(dict, v, buf);
        complete = used && Read(dict, v, buf, used, KeepRecord) && complete;
    }
    // The untimed repeat whose records are compared; the loop's own reads only keep the values
    // from being optimised away.
    const unsigned long used = Write(dict, v, buf);
    if (!complete || !used || !Read(dict, v, buf, used, SameAsRecord))
        state.SkipWithError("the answer was not read back exactly");
    ReportRecords(state);
}

BENCHMARK_CAPTURE(BM_ExchangeLegacy, plain, Variant::kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeLegacy, secret, Variant::kSecret)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeLegacy, codepage, Variant::kCodePage)->Unit(benchmark::kMillisecond);

}  // namespace
