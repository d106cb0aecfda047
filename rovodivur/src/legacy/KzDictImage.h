// Pieces of the legacy dictionary image shared by its dictionary part and its mapper part:
// 35-byte field records with their captions converted between the user and the data code
// page, and structure entries (field count, structure ID, field IDs, optional index map).
// Everything is read by position through the bounds-checked reader, so a short or hostile
// image fails instead of reading past its size.
#ifndef ROVODIVUR_LEGACY_KZDICTIMAGE_H
#define ROVODIVUR_LEGACY_KZDICTIMAGE_H

#include "KzDict.h"
#include "util/ByteReader.h"

namespace rovodivur {

// Bytes of one field record in an image.
constexpr std::size_t kFieldRecordSize = 35;

struct ImageCodePages {
    unsigned int uData;
    unsigned int uUser;
};

// The code pages of a dictionary (936 and 936 without one).
ImageCodePages CodePagesOf(const CKzDict2* pDict);

// Field count, then the records; captions go out in the data code page.
bool WriteFieldBlock(ByteWriter& w, const tagFIELDINFO* pInfos, unsigned short wNum,
                     const ImageCodePages& cp);
// Reads a field block into a new heap array (null for none); captions come back in the user
// code page. On failure nothing is allocated and the outputs are untouched.
bool ReadFieldBlock(ByteReader& r, tagFIELDINFO*& pInfos, unsigned short& wNum,
                    const ImageCodePages& cp);

// Field count, structure ID, field IDs, and the index map when one is given.
bool WriteStructEntry(ByteWriter& w, const tagKZSTRUCT_INFO& info,
                      const unsigned short* pwIndexMap);
// Reads the count and ID of a structure entry.
bool ReadStructHead(ByteReader& r, unsigned short& wNum, unsigned short& wStructID);
// Reads wNum IDs into a new heap array (null for none); nothing allocated on failure.
bool ReadIDList(ByteReader& r, unsigned short wNum, unsigned short*& pIDs);

}  // namespace rovodivur

#endif  // ROVODIVUR_LEGACY_KZDICTIMAGE_H
