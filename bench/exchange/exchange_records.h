// The records of the exchange benchmark: one answer of 10,000 records of ten text fields, as a
// trading client receives for an order or position query, and the caller buffers every codec
// reads them back into. Every codec works on these same records.
#ifndef ROVODIVUR_BENCH_EXCHANGE_RECORDS_H
#define ROVODIVUR_BENCH_EXCHANGE_RECORDS_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "MessageBuilder.h"

namespace exchange {

constexpr int kRecords = 10000;
constexpr int kFields = 10;
// The order number travels encrypted in the secret variant.
constexpr int kSecretField = 8;
// Field IDs 1 to 10 in both dictionaries; the answer structure and its request.
constexpr unsigned short kAnswerID = 1001;
constexpr unsigned short kRequestID = 1000;

// plain: every field as it is; secret: the order number encrypted (Blowfish frame, Base64);
// codepage: GBK on the caller's side, Big5 in the message (user 936, data 950).
enum class Variant { kPlain, kSecret, kCodePage };

// Security code, GBK name of 4-8 characters, price, amount, quantity, side, date, time,
// order number, 32-byte remark.
struct Record {
    std::string fields[kFields];
};

const std::vector<Record>& Records();

// The records as the lines of the answer, for AddMessageLines: the order number secret in
// the secret variant.
class RecordRows {
public:
    explicit RecordRows(Variant v) : m_records(Records()), m_bSecret(v == Variant::kSecret) {}
    std::size_t LineCount() const { return m_records.size(); }
    std::size_t ValueCount(std::size_t) const { return kFields; }
    MessageText Value(std::size_t nLine, std::size_t i) const {
        return {m_records[nLine].fields[i].c_str(), m_bSecret && i == kSecretField};
    }
    unsigned short FieldID(std::size_t) const { return 0; }

private:
    const std::vector<Record>& m_records;
    bool m_bSecret;
};

// One record's fields as the caller receives them.
struct ReadArea {
    char fields[kFields][80];
};

// Whether record r was read back exactly.
bool SameAsRecord(int r, const ReadArea& area);

// What the timed read does with each record read back: it keeps it from being optimised
// away. The check after the timed loop compares every record instead.
inline bool KeepRecord(int, const ReadArea& area) {
    benchmark::DoNotOptimize(area);
    return true;
}

// Records per second of the whole write + read of the answer.
void ReportRecords(benchmark::State& state);

}  // namespace exchange

#endif  // ROVODIVUR_BENCH_EXCHANGE_RECORDS_H
