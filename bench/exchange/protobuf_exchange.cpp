// The baseline: the same answer as protocol buffers, serialised into one buffer and parsed
// back, every field copied into the caller's buffers. Both messages are reused between
// iterations, the way a client that cares for speed keeps them. Protocol buffers carry the
// texts as they are, so the plain answer is the baseline of every variant.
#include <cstring>
#include <string>
#include <vector>

#include "answer_records.pb.h"
#include "exchange_records.h"

namespace {

using namespace exchange;

using rovodivur::bench::Answer;
using rovodivur::bench::AnswerRecord;

std::size_t CopyOut(const std::string& value, char* out, std::size_t size) {
    const std::size_t n = value.size() < size ? value.size() : size - 1;
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return n;
}

void BM_ExchangeProtobuf(benchmark::State& state) {
    Answer written;
    Answer read;
    std::vector<char> buf(static_cast<std::size_t>(kRecords) * 400 + 4096);
    std::size_t bytes = 0;
    for (auto _ : state) {
        written.Clear();
        for (const Record& r : Records()) {
            AnswerRecord* rec = written.add_records();
            rec->set_code(r.fields[0]);
            rec->set_name(r.fields[1]);
            rec->set_price(r.fields[2]);
            rec->set_amount(r.fields[3]);
            rec->set_quantity(r.fields[4]);
            rec->set_side(r.fields[5]);
            rec->set_date(r.fields[6]);
            rec->set_time(r.fields[7]);
            rec->set_order_no(r.fields[8]);
            rec->set_remark(r.fields[9]);
        }
        const std::size_t size = written.ByteSizeLong();
        if (size > buf.size() || !written.SerializeToArray(buf.data(), static_cast<int>(size))) {
            state.SkipWithError("the answer was not serialised");
            break;
        }
        if (!read.ParseFromArray(buf.data(), static_cast<int>(size))) {
            state.SkipWithError("the answer was not parsed");
            break;
        }
        ReadArea area;
        bytes = 0;
        for (const AnswerRecord& rec : read.records()) {
            bytes += CopyOut(rec.code(), area.fields[0], sizeof area.fields[0]);
            bytes += CopyOut(rec.name(), area.fields[1], sizeof area.fields[1]);
            bytes += CopyOut(rec.price(), area.fields[2], sizeof area.fields[2]);
            bytes += CopyOut(rec.amount(), area.fields[3], sizeof area.fields[3]);
            bytes += CopyOut(rec.quantity(), area.fields[4], sizeof area.fields[4]);
            bytes += CopyOut(rec.side(), area.fields[5], sizeof area.fields[5]);
            bytes += CopyOut(rec.date(), area.fields[6], sizeof area.fields[6]);
            bytes += CopyOut(rec.time(), area.fields[7], sizeof area.fields[7]);
            bytes += CopyOut(rec.order_no(), area.fields[8], sizeof area.fields[8]);
            bytes += CopyOut(rec.remark(), area.fields[9], sizeof area.fields[9]);
            benchmark::DoNotOptimize(area);
        }
    }
    CheckReadBack(state, bytes);
    ReportRecords(state);
}

BENCHMARK(BM_ExchangeProtobuf)->Unit(benchmark::kMillisecond);

}  // namespace
