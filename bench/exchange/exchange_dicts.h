// The dictionaries of the exchange benchmark: field IDs 1 to 10, text of width 16, in the
// answer structure of both generations. The legacy request structure is registered without
// fields (the legacy answer is written alone); the IX request carries the answer's fields.
#ifndef ROVODIVUR_BENCH_EXCHANGE_DICTS_H
#define ROVODIVUR_BENCH_EXCHANGE_DICTS_H

#include <vector>

#include "DictBuilder.h"
#include "FieldRecord.h"
#include "exchange_records.h"

namespace exchange {

inline std::vector<tagFIELDINFO> DictFields() {
    std::vector<tagFIELDINFO> fields;
    for (int i = 0; i < kFields; ++i)
        fields.push_back(FieldRecord(static_cast<unsigned short>(i + 1)).Width(16));
    return fields;
}

inline DictTable LegacyTable() {
    const std::vector<tagFIELDINFO> fields = DictFields();
    return {fields, {{kRequestID, {}}, {kAnswerID, RefsToFields(fields)}}};
}

inline DictTable IXTable() {
    const std::vector<tagFIELDINFO> fields = DictFields();
    return {fields, {{kRequestID, RefsToFields(fields)}, {kAnswerID, RefsToFields(fields)}}};
}

}  // namespace exchange

#endif  // ROVODIVUR_BENCH_EXCHANGE_DICTS_H
