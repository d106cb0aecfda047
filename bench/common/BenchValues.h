// Field values shared by the message benchmarks: 64 values of 8 to 16 bytes, none needing an
// escape, so that both message generations are measured on the same text.
#ifndef ROVODIVUR_BENCH_VALUES_H
#define ROVODIVUR_BENCH_VALUES_H

#include <cstddef>
#include <string>
#include <vector>

#include "MessageBuilder.h"

inline const std::vector<std::string>& BenchFieldValues() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 64; ++i)
            v.push_back(std::string(8 + i % 9, static_cast<char>('a' + i % 26)));
        return v;
    }();
    return values;
}

// The lines an answer of the benchmarks carries, for AddMessageLines: value f of line l is
// value (l + f) mod 64, plain. Generated rather than stored, so that the loop writes the 64
// texts above however many lines there are.
class BenchRows {
public:
    BenchRows(int nLines, int nFields)
        : m_values(BenchFieldValues()), m_nLines(nLines), m_nFields(nFields) {}
    std::size_t LineCount() const { return static_cast<std::size_t>(m_nLines); }
    std::size_t ValueCount(std::size_t) const { return static_cast<std::size_t>(m_nFields); }
    MessageText Value(std::size_t nLine, std::size_t i) const {
        return {m_values[(nLine + i) & 63].c_str(), 0};
    }
    unsigned short FieldID(std::size_t) const { return 0; }

private:
    const std::vector<std::string>& m_values;
    int m_nLines;
    int m_nFields;
};

#endif  // ROVODIVUR_BENCH_VALUES_H
