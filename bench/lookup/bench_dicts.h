// Dictionaries of a given size for the lookup and import benchmarks: nFields fields with
// IDs 1..nFields (IDs 1, 11, 21, ... are cache fields) and nStructs structures 100, 101, ...
// in request/answer pairs of ten fields each (one of them a cache field), spread over the
// whole field range so that lookups reach every part of the tables.
#ifndef ROVODIVUR_BENCH_LOOKUP_DICTS_H
#define ROVODIVUR_BENCH_LOOKUP_DICTS_H

#include <string>
#include <vector>

#include "IXDict.h"
#include "KzDict.h"

namespace bench_dicts {

constexpr int kStructFields = 10;
constexpr unsigned short kFirstStruct = 100;

std::vector<tagFIELDINFO> Fields(int nFields);
// The field IDs of structure number s (0-based) of a dictionary of nFields fields.
std::vector<unsigned short> StructFields(int s, int nFields);

void FillLegacy(CKzDict2& dict, int nFields, int nStructs);
void FillIX(CIXDict& dict, int nFields, int nStructs);

// The same dictionary as an XML dictionary file (GBK captions, names F1, F2, ...).
std::string DictXml(int nFields, int nStructs);

}  // namespace bench_dicts

#endif  // ROVODIVUR_BENCH_LOOKUP_DICTS_H
