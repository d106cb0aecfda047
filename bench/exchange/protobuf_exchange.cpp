// The baseline: the same answer as protocol buffers, serialised into one buffer and parsed
// back, every field copied into the caller's buffers. Both messages are reused between
// iterations, the way a client that cares for speed keeps them. Protocol buffers carry the
// texts as they are; the peers of the other variants add what a protocol-buffers user must
// add to carry the same values: the secret field in the same Blowfish frame (OpenSSL's
// BF_encrypt per block), and the name converted between GBK and Big5 by iconv.
#define OPENSSL_SUPPRESS_DEPRECATED  // the low-level BF_* calls are what the peer uses

#include <iconv.h>
#include <openssl/blowfish.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <google/protobuf/arena.h>

#include "BenchFieldKey.h"
#include "answer_records.pb.h"
#include "exchange_records.h"

namespace {

using namespace exchange;

using rovodivur::bench::Answer;
using rovodivur::bench::AnswerRecord;

void CopyOut(const char* value, std::size_t length, char* out, std::size_t size) {
    const std::size_t n = length < size ? length : size - 1;
    std::memcpy(out, value, n);
    out[n] = '\0';
}

void CopyOut(const std::string& value, char* out, std::size_t size) {
    CopyOut(value.data(), value.size(), out, size);
}

// Plain fields: carried as they are.
struct PlainFields {
    const std::string& Put(int, const std::string& value) { return value; }
    void Get(int, const std::string& value, char* out, std::size_t size) {
        CopyOut(value, out, size);
    }
};

template <class Fields>
void Write(Answer& answer, Fields& fields) {
    answer.Clear();
    for (const Record& r : Records()) {
        AnswerRecord* rec = answer.add_records();
        rec->set_code(fields.Put(0, r.fields[0]));
        rec->set_name(fields.Put(1, r.fields[1]));
        rec->set_price(fields.Put(2, r.fields[2]));
        rec->set_amount(fields.Put(3, r.fields[3]));
        rec->set_quantity(fields.Put(4, r.fields[4]));
        rec->set_side(fields.Put(5, r.fields[5]));
        rec->set_date(fields.Put(6, r.fields[6]));
        rec->set_time(fields.Put(7, r.fields[7]));
        rec->set_order_no(fields.Put(8, r.fields[8]));
        rec->set_remark(fields.Put(9, r.fields[9]));
    }
}

template <class Fields, class PerRecord>
bool Read(const Answer& answer, Fields& fields, PerRecord perRecord) {
    if (answer.records_size() != kRecords) return false;
    ReadArea area;
    int r = 0;
    for (const AnswerRecord& rec : answer.records()) {
        fields.Get(0, rec.code(), area.fields[0], sizeof area.fields[0]);
        fields.Get(1, rec.name(), area.fields[1], sizeof area.fields[1]);
        fields.Get(2, rec.price(), area.fields[2], sizeof area.fields[2]);
        fields.Get(3, rec.amount(), area.fields[3], sizeof area.fields[3]);
        fields.Get(4, rec.quantity(), area.fields[4], sizeof area.fields[4]);
        fields.Get(5, rec.side(), area.fields[5], sizeof area.fields[5]);
        fields.Get(6, rec.date(), area.fields[6], sizeof area.fields[6]);
        fields.Get(7, rec.time(), area.fields[7], sizeof area.fields[7]);
        fields.Get(8, rec.order_no(), area.fields[8], sizeof area.fields[8]);
        fields.Get(9, rec.remark(), area.fields[9], sizeof area.fields[9]);
        if (!perRecord(r++, area)) return false;
    }
    return true;
}

// The secret field in the library's frame: a 16-bit little-endian length, the value and zero
// bytes up to whole 8-byte blocks, each block encrypted by BF_encrypt with its halves read
// little-endian, under the benchmarks' field key.
class BlowfishFields {
public:
    BlowfishFields() { BF_set_key(&m_key, sizeof kBenchFieldKey, kBenchFieldKey); }
    const std::string& Put(int f, const std::string& value) {
        if (f != kSecretField) return value;
        const std::size_t frame = (2 + value.size() + 7) / 8 * 8;
        m_frame.assign(frame, '\0');
        unsigned char* p = reinterpret_cast<unsigned char*>(&m_frame[0]);
        p[0] = static_cast<unsigned char>(value.size());
        p[1] = static_cast<unsigned char>(value.size() >> 8);
        std::memcpy(p + 2, value.data(), value.size());
        for (std::size_t b = 0; b < frame; b += 8) Block(p + b, BF_ENCRYPT);
        return m_frame;
    }
    void Get(int f, const std::string& value, char* out, std::size_t size) {
        if (f != kSecretField) return CopyOut(value, out, size);
        m_frame = value;
        unsigned char* p = reinterpret_cast<unsigned char*>(&m_frame[0]);
        for (std::size_t b = 0; b + 8 <= m_frame.size(); b += 8) Block(p + b, BF_DECRYPT);
        const std::size_t n = m_frame.size() < 2 ? 0 : (p[0] | p[1] << 8u);
        if (n + 2 > m_frame.size()) return CopyOut("", 0, out, size);
        CopyOut(m_frame.data() + 2, n, out, size);
    }

private:
    void Block(unsigned char* p, int mode) {
        BF_LONG halves[2];
        for (int h = 0; h < 2; ++h) {
            halves[h] = 0;
            for (int k = 3; k >= 0; --k) halves[h] = halves[h] << 8 | p[4 * h + k];
        }
        if (mode == BF_ENCRYPT) {
            BF_encrypt(halves, &m_key);
        } else {
            BF_decrypt(halves, &m_key);
        }
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < 4; ++k)
                p[4 * h + k] = static_cast<unsigned char>(halves[h] >> 8 * k);
    }
    BF_KEY m_key;
    std::string m_frame;
};

// The name carried in Big5, converted from and back to the caller's GBK by glibc's iconv,
// each direction opened once. iconv maps no simplified character to a traditional one: one
// without a Big5 form becomes '?', as the library's conversion makes it.
class IconvFields {
public:
    IconvFields() : m_toBig5(iconv_open("BIG5", "GBK")), m_toGbk(iconv_open("GBK", "BIG5")) {}
    ~IconvFields() {
        if (Ready()) {
            iconv_close(m_toBig5);
            iconv_close(m_toGbk);
        }
    }
    IconvFields(const IconvFields&) = delete;
    IconvFields& operator=(const IconvFields&) = delete;
    bool Ready() const { return m_toBig5 != kFailed && m_toGbk != kFailed; }
    const std::string& Put(int f, const std::string& value) {
        if (f != 1) return value;
        Convert(m_toBig5, value, m_text);
        return m_text;
    }
    void Get(int f, const std::string& value, char* out, std::size_t size) {
        if (f != 1) return CopyOut(value, out, size);
        Convert(m_toGbk, value, m_text);
        CopyOut(m_text, out, size);
    }

private:
    static void Convert(iconv_t cd, const std::string& in, std::string& out) {
        out.resize(2 * in.size() + 4);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = &out[0];
        std::size_t dstLeft = out.size();
        while (srcLeft > 0 &&
               iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            // A character without a form in the target: '?' for its two bytes.
            if (dstLeft == 0 || srcLeft < 2) break;
            *dst++ = '?';
            --dstLeft;
            src += 2;
            srcLeft -= 2;
        }
        out.resize(out.size() - dstLeft);
    }
    const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);
    iconv_t m_toBig5;
    iconv_t m_toGbk;
    std::string m_text;
};

// Serialises written into buf and parses it back into read.
bool Exchange(Answer& written, Answer& read, std::vector<char>& buf) {
    const std::size_t size = written.ByteSizeLong();
    return size <= buf.size() && written.SerializeToArray(buf.data(), static_cast<int>(size)) &&
           read.ParseFromArray(buf.data(), static_cast<int>(size));
}

// Writes, exchanges and reads the answer through the two message objects, which the timed
// loop reuses, and checks the last one read once after it.
template <class Fields, class Check>
void RunExchange(benchmark::State& state, Answer& written, Answer& read, Fields& fields,
                 Check check) {
    std::vector<char> buf(static_cast<std::size_t>(kRecords) * 400 + 4096);
    bool complete = true;
    for (auto _ : state) {
        Write(written, fields);
        complete = Exchange(written, read, buf) && Read(read, fields, KeepRecord) && complete;
    }
    if (!complete || !Read(read, fields, check))
        state.SkipWithError("the answer was not read back exactly");
    ReportRecords(state);
}

void BM_ExchangeProtobuf(benchmark::State& state) {
    Answer written;
    Answer read;
    PlainFields plain;
    RunExchange(state, written, read, plain, SameAsRecord);
}

// The same with both messages on an arena that lives through the whole run.
void BM_ExchangeProtobufArena(benchmark::State& state) {
    google::protobuf::Arena arena;
    PlainFields plain;
    RunExchange(state, *google::protobuf::Arena::CreateMessage<Answer>(&arena),
                *google::protobuf::Arena::CreateMessage<Answer>(&arena), plain, SameAsRecord);
}

void BM_ExchangeProtobufBlowfish(benchmark::State& state) {
    Answer written;
    Answer read;
    BlowfishFields secret;
    RunExchange(state, written, read, secret, SameAsRecord);
}

// The names read back are what iconv makes of them both ways, which the check computes once.
void BM_ExchangeProtobufIconv(benchmark::State& state) {
    IconvFields pages;
    if (!pages.Ready()) {
        state.SkipWithError("iconv has no GBK or Big5");
        return;
    }
    std::vector<std::string> names(kRecords);
    for (int r = 0; r < kRecords; ++r) {
        char area[80];
        const std::string big5 = pages.Put(1, Records()[static_cast<std::size_t>(r)].fields[1]);
        pages.Get(1, big5, area, sizeof area);
        names[static_cast<std::size_t>(r)] = area;
    }
    Answer written;
    Answer read;
    RunExchange(state, written, read, pages, [&names](int r, const ReadArea& area) {
        // The other fields as the record has them.
        ReadArea expected = area;
        std::strcpy(expected.fields[1], Records()[static_cast<std::size_t>(r)].fields[1].c_str());
        return names[static_cast<std::size_t>(r)] == area.fields[1] && SameAsRecord(r, expected);
    });
}

BENCHMARK(BM_ExchangeProtobuf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeProtobufArena)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeProtobufBlowfish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeProtobufIconv)->Unit(benchmark::kMillisecond);

}  // namespace
