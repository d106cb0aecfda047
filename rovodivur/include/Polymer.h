// CPolymer: several data items, each under a one-byte key, packed into one buffer that the
// caller owns, so the buffer can be stored or sent and attached again later. The container
// never allocates; the buffer must outlive it (copies share it).
//
// Buffer layout, little-endian, no alignment:
//   offset 0          1 byte      item count c (at most 252)
//   offset 1          5 x m       index: key (1 byte) and length (4 bytes) per entry; m is c
//                                 rounded up to a multiple of 4, at least 4
//   offset 1 + 5 x m  the items' bytes, in index order, without gaps
// An empty polymer uses 21 bytes.
//
// The buffer is untrusted: every operation checks the count, the index and the lengths
// against the buffer's size before it uses them, and fails (0, null or 0xFFFFFFFF) on any that
// does not fit, so a buffer changed behind the polymer's back can never make it read or write
// outside the buffer. A failed operation leaves the buffer unchanged, except that Create of a
// new polymer clears the buffer before it finds it too small and GetData clears its
// destination first. Item bytes handed in must not lie inside the polymer's own buffer.
//
// The class is not byte-packed: SetData hands out a pointer to its used length, which must be
// properly aligned to be written through.
#ifndef ROVODIVUR_POLYMER_H
#define ROVODIVUR_POLYMER_H

#include "ROVodiVurExport.h"

// What SetData tells about an item it added.
struct tagPOLYMERINFO {
    unsigned long* m_pdwUsedLength;  // the polymer's used length
    unsigned char* m_pItemData;      // the new item's bytes in the buffer
    unsigned long m_dwItemLength;
    unsigned long m_dwItemMaxLength;  // capacity - used length + item length
};

class ROVODIVUR_API CPolymer {
public:
    CPolymer();
    virtual ~CPolymer();

    // dwUsed 0 formats an empty polymer in the buffer (clearing all dwSize bytes; at least 21
    // are needed); otherwise attaches to the dwUsed bytes of packed data already there, after
    // checking that the index describes exactly those bytes.
    int Create(unsigned char* pBuf, unsigned long dwSize, unsigned long dwUsed);
    unsigned long GetUsedLength() const { return m_dwUsedLength; }

    // Replaces the item with that key in its place, or adds it at the end (pInfo, when given,
    // is filled only for an added item).
    int SetData(unsigned char cKey, unsigned char* const pData, unsigned long dwLength,
                tagPOLYMERINFO* pInfo);
    // Stores n characters of psz and a NUL, where n is nLen, or the text's length when nLen
    // is negative, and at most nMaxLen - 1 when nMaxLen is at least 1.
    int SetString(unsigned char cKey, long nMaxLen, const char* psz, long nLen);
    int DelData(unsigned char cKey);
    int IsDataExist(unsigned char cKey);
    unsigned char* GetDataAddr(unsigned char cKey);
    // 0xFFFFFFFF when absent or not created.
    unsigned long GetDataLength(unsigned char cKey);
    // Clears the dwSize bytes at pBuf, then copies the item; its length, or 0xFFFFFFFF when
    // absent, not created, or longer than dwSize.
    unsigned long GetData(unsigned char cKey, unsigned char* pBuf, unsigned long dwSize);

protected:
    // The item's offset in the data area, its entry number in *pcIndex; 0xFFFFFFFF when
    // absent. The first entry with the key is the item.
    unsigned long FindKeyOffset(unsigned char cKey, unsigned char* pcIndex);
    unsigned long CalcIdxNumPerBlk() const { return 4; }
    unsigned long CalcIdxBufSizePerBlk() const { return 20; }
    unsigned long CalcMaxIdxNum(unsigned char c) const;
    unsigned long CalcIdxBufSize(unsigned char c) const;

    int m_bCreated;
    unsigned char* m_pBuffer;
    unsigned long m_dwBufferSize;
    unsigned long m_dwUsedLength;
    unsigned char* m_pcCount;
    unsigned char* m_pIndex;
    unsigned char* m_pDataArea;

private:
    // True when the polymer is created and the buffer's count, index and lengths describe
    // exactly the used bytes within the capacity.
    bool IsConsistent() const;
    // Sets an item of dwLength bytes from pData, followed by a NUL when bAddNul.
    int StoreItem(unsigned char cKey, const unsigned char* pData, unsigned long dwLength,
                  bool bAddNul, tagPOLYMERINFO* pInfo);
    bool OverlapsBuffer(const void* pData, unsigned long dwLength) const;
};

#endif  // ROVODIVUR_POLYMER_H
