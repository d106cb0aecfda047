// The records of the IX dictionary image in their byte form: the 35-byte field record and
// the 19-byte remap rule, little-endian and unpadded, plus the code-page conversion that every
// field description undergoes on its way into and out of an image.
#ifndef ROVODIVUR_IX_IXIMAGERECORDS_H
#define ROVODIVUR_IX_IXIMAGERECORDS_H

#include <cstddef>

#include "IXDict.h"
#include "util/ByteReader.h"

namespace rovodivur {

constexpr std::size_t kFieldRecordSize = 35;
constexpr std::size_t kRemapRecordSize = 19;
constexpr std::size_t kReservedBlockSize = 32;

bool WriteFieldRecord(ByteWriter& w, const tagFIELDINFO& info);
bool ReadFieldRecord(ByteReader& r, tagFIELDINFO& info);
bool WriteRemapRecord(ByteWriter& w, const tagIXREMAPSTRUCT& rule);
bool ReadRemapRecord(ByteReader& r, tagIXREMAPSTRUCT& rule);

// Converts the description in place: user to data code page on export (bToUser false), data
// to user on import. Only the pair 936/950 converts.
void ConvertDescription(tagFIELDINFO& info, unsigned int uData, unsigned int uUser, bool bToUser);

// Writes the field record with its description converted to the data code page.
bool WriteConvertedFieldRecord(ByteWriter& w, const tagFIELDINFO& info, unsigned int uData,
                               unsigned int uUser);

}  // namespace rovodivur

#endif  // ROVODIVUR_IX_IXIMAGERECORDS_H
