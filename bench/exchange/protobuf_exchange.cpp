// The baseline: the same answer as protocol buffers, serialised into one buffer and parsed
// back, every field copied into the caller's buffers. Both messages are reused between
// iterations, the way a client that cares for speed keeps them. Protocol buffers carry the
// texts as they are, so the plain answer is the baseline of every variant.
#include <cstring>
#include <string>
#include <vector>

#include <google/protobuf/arena.h>

#include "answer_records.pb.h"
#include "exchange_records.h"

namespace {

using namespace exchange;

using rovodivur::bench::Answer;
using rovodivur::bench::AnswerRecord;

void CopyOut(const std::string& value, char* out, std::size_t size) {
    const std::size_t n = value.size() < size ? value.size() : size - 1;
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
}

void Write(Answer& answer) {
    answer.Clear();
    for (const Record& r : Records()) {
        AnswerRecord* rec = answer.add_records();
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
}

template <class PerRecord>
bool Read(const Answer& answer, PerRecord perRecord) {
    if (answer.records_size() != kRecords) return false;
    ReadArea area;
    int r = 0;
    for (const AnswerRecord& rec : answer.records()) {
        CopyOut(rec.code(), area.fields[0], sizeof area.fields[0]);
        CopyOut(rec.name(), area.fields[1], sizeof area.fields[1]);
        CopyOut(rec.price(), area.fields[2], sizeof area.fields[2]);
        CopyOut(rec.amount(), area.fields[3], sizeof area.fields[3]);
        CopyOut(rec.quantity(), area.fields[4], sizeof area.fields[4]);
        CopyOut(rec.side(), area.fields[5], sizeof area.fields[5]);
        CopyOut(rec.date(), area.fields[6], sizeof area.fields[6]);
        CopyOut(rec.time(), area.fields[7], sizeof area.fields[7]);
        CopyOut(rec.order_no(), area.fields[8], sizeof area.fields[8]);
        CopyOut(rec.remark(), area.fields[9], sizeof area.fields[9]);
        if (!perRecord(r++, area)) return false;
    }
    return true;
}

// Serialises written into buf and parses it back into read.
bool Exchange(Answer& written, Answer& read, std::vector<char>& buf) {
    const std::size_t size = written.ByteSizeLong();
    return size <= buf.size() && written.SerializeToArray(buf.data(), static_cast<int>(size)) &&
           read.ParseFromArray(buf.data(), static_cast<int>(size));
}

// Writes, exchanges and reads the answer through the two message objects, which the timed
// loop reuses, and checks the last one read once after it.
void RunExchange(benchmark::State& state, Answer& written, Answer& read) {
    std::vector<char> buf(static_cast<std::size_t>(kRecords) * 400 + 4096);
    bool complete = true;
    for (auto _ : state) {
        Write(written);
        complete = Exchange(written, read, buf) && Read(read, KeepRecord) && complete;
    }
    if (!complete || !Read(read, SameAsRecord))
        state.SkipWithError("the answer was not read back exactly");
    ReportRecords(state);
}

void BM_ExchangeProtobuf(benchmark::State& state) {
    Answer written;
    Answer read;
    RunExchange(state, written, read);
}

// The same with both messages on an arena that lives through the whole run.
void BM_ExchangeProtobufArena(benchmark::State& state) {
    google::protobuf::Arena arena;
    RunExchange(state, *google::protobuf::Arena::CreateMessage<Answer>(&arena),
                *google::protobuf::Arena::CreateMessage<Answer>(&arena));
}

BENCHMARK(BM_ExchangeProtobuf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeProtobufArena)->Unit(benchmark::kMillisecond);

}  // namespace
