// Shared records: the field descriptor and the structure records of both dictionary
// generations, and the plain records of the client product that the library only copies.
// All records are byte-packed; multi-byte members are little-endian on this platform.
#ifndef ROVODIVUR_RECORDS_H
#define ROVODIVUR_RECORDS_H

#include <string.h>

#include "ROVodiVurExport.h"

#pragma pack(push, 1)

// Field descriptor, 35 bytes. Arrays of it have a stride of exactly 35 bytes, in memory and
// inside binary dictionary images. Copying copies all 35 bytes.
struct tagFIELDINFO {
    unsigned short m_wFieldID;   // key of the field in its dictionary
    unsigned char m_cType;       // type code from the dictionary source; no behaviour attached
    unsigned char m_cAlign;      // alignment code for display; no behaviour attached
    unsigned short m_wWidth;     // display width
    char m_szDesc[21];           // caption in the data code page, NUL-terminated (<= 20 chars)
    unsigned char m_cHidden;     // non-zero: hidden from display
    unsigned char m_cCache;      // non-zero: cache field travelling from answers to requests
    unsigned short m_wStructID;  // owning structure of a structure-local IX field, else 0
    unsigned char m_cReserved[4];
};

// Legacy structure descriptor. The field list is owned by the dictionary; copying the record
// copies the pointer.
struct tagKZSTRUCT_INFO {
    unsigned short m_wStructID;
    unsigned short m_wFieldNum;
    unsigned short* m_pwFieldIDs;
    tagKZSTRUCT_INFO() : m_wStructID(0), m_wFieldNum(0), m_pwFieldIDs(0) {}
};

// One reference of an IX structure to a field, 6 bytes.
struct tagFIELDREF {
    unsigned short m_wStructID;  // 0: the global field; else the owner of a local field
    unsigned short m_wFieldID;
    unsigned short m_wAliasID;  // ID shown instead of the field ID, 0 for none
};

// One IX structure; the reference block is owned by the dictionary.
struct tagIXSTRUCTINFO {
    unsigned short m_wStructID;
    unsigned short m_wFieldNum;
    tagFIELDREF* m_pFieldRefs;
};

// Where the last value a message object read on its current line ended: a hint that the
// object's own reads keep and check before use, so that reading a line's values in order
// costs one pass over it. Nothing outside the message classes reads or sets it. Packed like
// the message classes that hold it.
struct tagREADHINT {
    const char* m_pText;     // the text it was taken in; null: nothing remembered
    unsigned long m_dwLine;  // offset of the line
    unsigned long m_dwUsed;  // the text's used length then
    unsigned long m_dwNext;  // offset where value m_dwNextIndex starts
    unsigned long m_dwNextIndex;
    tagREADHINT() : m_pText(0), m_dwLine(0), m_dwUsed(0), m_dwNext(0), m_dwNextIndex(0) {}
};

#pragma pack(pop)

// Plain records of the client product: opaque byte blocks of fixed size that the library
// passes around and copies whole; no operation reads their members.
#define ROVODIVUR_PLAIN_RECORD(NAME, SIZE) \
    struct ROVODIVUR_API NAME {            \
        unsigned char m_abData[SIZE];      \
    }
#define ROVODIVUR_ZEROED_PLAIN_RECORD(NAME, SIZE)         \
    struct ROVODIVUR_API NAME {                           \
        unsigned char m_abData[SIZE];                     \
        NAME() { memset(m_abData, 0, sizeof(m_abData)); } \
    }

ROVODIVUR_PLAIN_RECORD(tagHQINFO, 118);
ROVODIVUR_ZEROED_PLAIN_RECORD(tagHQSCINFO, 168);
ROVODIVUR_ZEROED_PLAIN_RECORD(tagHQSCINFO2, 195);
ROVODIVUR_PLAIN_RECORD(tagHKHQINFO, 131);
ROVODIVUR_PLAIN_RECORD(tagL2HQINFO, 225);
ROVODIVUR_ZEROED_PLAIN_RECORD(tagTCTASKSETINFO, 20);
ROVODIVUR_PLAIN_RECORD(tagTCRAWCALL, 17);
ROVODIVUR_PLAIN_RECORD(tagLOCALUINFO, 53);
ROVODIVUR_PLAIN_RECORD(tagGLOBALUINFO, 16);
ROVODIVUR_PLAIN_RECORD(tagTCNOTIFYINFO, 271);
ROVODIVUR_PLAIN_RECORD(tagTCRAWNOTIFYINFO, 275);
ROVODIVUR_PLAIN_RECORD(tagTCRELAYINFO, 27);

#undef ROVODIVUR_PLAIN_RECORD
#undef ROVODIVUR_ZEROED_PLAIN_RECORD

#endif  // ROVODIVUR_RECORDS_H
